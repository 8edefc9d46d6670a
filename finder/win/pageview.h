// SPDX-License-Identifier: GPL-3.0-or-later
// PageView: the page operations the finder's browser pane needs of the view that shows
// its list page, so that the pane's list keeping does not depend on the browser control.
#pragma once

#include <string>

namespace tessaly {

// Texts are UTF-16. Every call runs on the window's thread. A view whose page is not
// loaded (or lacks the element) gives false and changes nothing.
class PageView {
 public:
  virtual ~PageView() = default;

  // Starts loading page resource `resourceNumber` of the program; false when the
  // program has no such page or the load cannot be started.
  virtual bool navigate(int resourceNumber) = 0;
  // Inserts `html` at the end of the page's #inner element.
  virtual bool appendItem(const std::wstring& html) = 0;
  // Empties #inner and the notice line.
  virtual void clearItems() = 0;
  // Sets the text of the notice line below the items (an empty text hides it).
  virtual void setNotice(const std::wstring& text) = 0;
  // Sets the class name of child `index` of #inner.
  virtual bool setItemClass(int index, const std::wstring& className) = 0;
  // Calls the function stored as property `name` of the page's document with child
  // `index` of #inner as its one argument.
  virtual bool callItemFunction(const std::wstring& name, int index) = 0;
};

}  // namespace tessaly
