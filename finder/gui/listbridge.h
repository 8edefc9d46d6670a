// SPDX-License-Identifier: GPL-3.0-or-later
// The program side of a list page's window.external: the web channel object the page's
// bridge script calls with a method name and the item's INDEX text.
#pragma once

#include <QObject>
#include <QString>

namespace tessaly {

class HtmlListBox;

class ListBridge : public QObject {
  Q_OBJECT

 public:
  explicit ListBridge(HtmlListBox* owner);

  // Called by the page (through the channel, on the GUI thread): method is one of
  // OnClick, OnMouseOver, OnMouseOut, OnMouseMove, OnInitialize; index is the item's
  // INDEX attribute as text ("" for OnInitialize or an element without one).
  Q_INVOKABLE void call(const QString& method, const QString& index);

 private:
  HtmlListBox* owner_;
};

}  // namespace tessaly
