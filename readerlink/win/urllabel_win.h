// SPDX-License-Identifier: GPL-3.0-or-later
// CUrlLabel: a static text control of a dialog that draws itself as a web link (colours,
// underline, hand cursor, tooltip) and opens its target when clicked.
#pragma once

#include <windows.h>

#include <string>

#include "readerlink/win/linklayout.h"

namespace tessaly {

class CUrlLabel {
 public:
  CUrlLabel() = default;
  CUrlLabel(const CUrlLabel&) = delete;
  CUrlLabel& operator=(const CUrlLabel&) = delete;
  ~CUrlLabel();

  // Takes over the existing static control: notify style, target or text from each
  // other, an underlined copy of its font, the fitted size, the hand cursor and the
  // tooltip. The control is subclassed for mouse moves and cursor requests.
  void attach(HWND control);

  // Stores the target; with the window present, fits it again and updates the tooltip.
  void setTarget(const std::string& target);
  const std::string& target() const { return target_; }

  // The messages a static control sends its parent, answered by the control itself:
  // WM_CTLCOLORSTATIC (colours, transparent, hollow brush) and WM_COMMAND with
  // STN_CLICKED (opens the target). True when `message` was one of them for this control.
  bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  static LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void fitToText();
  void redrawNow();
  void open();

  HWND control_ = nullptr;
  WNDPROC staticProcedure_ = nullptr;
  LinkColours colours_;
  bool over_ = false;
  bool visited_ = false;
  bool underline_ = true;
  bool fit_ = true;
  std::string target_;
  HFONT font_ = nullptr;
  HCURSOR handCursor_ = nullptr;
  HWND tooltip_ = nullptr;
};

}  // namespace tessaly
