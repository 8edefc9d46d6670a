// SPDX-License-Identifier: GPL-3.0-or-later
// CUrlLabel on plain Win32: the static control is subclassed for the mouse and cursor
// messages, and the dialog reflects the colour and click notifications to it.
#include "readerlink/win/urllabel_win.h"

#include <commctrl.h>

#include "readerlink/linkopen.h"

namespace tessaly {
namespace {

// Subclasses a static control so that it acts as a link. attach prepares the control, stores this
// object's address as a window property and swaps the window procedure; from then on
// subclassProcedure finds the object through that property and passes it the control's messages.
// Colour requests and clicks come by another way, from the dialog through reflect. The hover and
// visited flags choose the colour, and redrawNow makes the parent repaint so that the new one
// shows. The property holds a bare pointer, so the object must outlive the control.
constexpr const char* kLabelProperty = "TessalyUrlLabel";
// Together with the control's handle this number identifies the tool, so adding it and updating
// its text must use the same one.
constexpr UINT_PTR kToolId = 1;

// The hand cursor of the Windows help program, copied so that it outlives the program's
// module; the system's own hand cursor where that program or cursor is missing.
HCURSOR loadHandCursor() {
  char folder[MAX_PATH] = {};
  if (GetWindowsDirectoryA(folder, MAX_PATH) > 0) {
    std::string helpProgram = std::string(folder) + "\\winhlp32.exe";
    // As a data file the module only lends its resources and none of its code runs. A missing file
    // gives null and leads to the system cursor.
    if (HMODULE module = LoadLibraryExA(helpProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
      HCURSOR cursor = LoadCursorA(module, MAKEINTRESOURCEA(106));
      HCURSOR copy = cursor != nullptr ? CopyCursor(cursor) : nullptr;
      FreeLibrary(module);
      if (copy != nullptr) {
        return copy;
      }
    }
  }
  return LoadCursor(nullptr, IDC_HAND);
}

std::string windowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  // One more character for the terminator that GetWindowTextA writes, cut off again below: a text
  // of 4 uses a buffer of 5.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

CUrlLabel::~CUrlLabel() {
  // A control does not take ownership of a font it gets through WM_SETFONT, so the underlined copy
  // is freed here.
  if (font_ != nullptr) DeleteObject(font_);
  if (handCursor_ != nullptr) DestroyCursor(handCursor_);
}

void CUrlLabel::attach(HWND control) {
  control_ = control;
  colours_.hover = GetSysColor(COLOR_HIGHLIGHT);
  // Without SS_NOTIFY a static control sends its parent no STN_CLICKED and lets mouse input pass
  // through to the window beneath.
  SetWindowLongPtrA(control, GWL_STYLE, GetWindowLongPtrA(control, GWL_STYLE) | SS_NOTIFY);

  std::string text = windowText(control);
  if (target_.empty()) {
    target_ = text;
  }
  if (text.empty()) {
    SetWindowTextA(control, target_.c_str());
  }

  HFONT current = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  LOGFONTA description{};
  // A null font means that the control draws in the system font; there is then nothing to copy,
  // and the text stays without underline.
  if (current != nullptr && GetObjectA(current, sizeof description, &description) != 0) {
    description.lfUnderline = underline_ ? TRUE : FALSE;
    font_ = CreateFontIndirectA(&description);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  // The fit follows the font change, because it measures with the control's current font, and
  // precedes the tooltip, whose area is read from the fitted client rectangle.
  fitToText();

  if (handCursor_ == nullptr) {
    handCursor_ = loadHandCursor();
  }

  tooltip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             control, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (tooltip_ != nullptr) {
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = control;
    tool.uId = kToolId;
    GetClientRect(control, &tool.rect);
    tool.lpszText = target_.data();
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }

  // The property has to be in place before the procedure is swapped, since subclassProcedure can
  // find this object only through it.
  SetPropA(control, kLabelProperty, this);
  staticProcedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CUrlLabel::subclassProcedure)));
}

void CUrlLabel::setTarget(const std::string& target) {
  target_ = target;
  // The target is kept even without a window; a later attach then uses it instead of the control's
  // text.
  if (control_ == nullptr || !IsWindow(control_)) {
    return;
  }
  fitToText();
  if (tooltip_ != nullptr) {
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = control_;
    tool.uId = kToolId;
    tool.lpszText = target_.data();
    SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

bool CUrlLabel::reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // A command from a menu has an lParam of 0 and would match a control_ that is still null.
  if (control_ == nullptr) {
    return false;
  }
  if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == control_) {
    HDC context = reinterpret_cast<HDC>(wParam);
    SetTextColor(context, linkTextColour(over_, visited_, colours_));
    SetBkMode(context, TRANSPARENT);
    // The hollow brush leaves the parent's background in place. It is a stock object, so nobody
    // has to delete it.
    result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return true;
  }
  if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == control_ &&
      HIWORD(wParam) == STN_CLICKED) {
    open();
    result = 0;
    return true;
  }
  return false;
}

LRESULT CALLBACK CUrlLabel::subclassProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* label = static_cast<CUrlLabel*>(GetPropA(window, kLabelProperty));
  if (label == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return label->handle(message, wParam, lParam);
}

LRESULT CUrlLabel::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message passes the tooltip first, so that it can appear.
  if (tooltip_ != nullptr && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    MSG relayed{control_, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageA(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  switch (message) {
    case WM_MOUSEMOVE: {
      if (!over_) {
        over_ = true;
        redrawNow();
        SetCapture(control_);  // to see the mouse leave
      } else {
        RECT client{};
        GetClientRect(control_, &client);
        // While the mouse is captured the coordinates can be negative, so each half is read as
        // signed: 0xFFFB is -5 and not 65531.
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!PtInRect(&client, point)) {
          over_ = false;
          ReleaseCapture();
          redrawNow();
        }
      }
      break;
    }
    case WM_SETCURSOR:
      if (handCursor_ != nullptr) {
        SetCursor(handCursor_);
        // TRUE ends the handling here; the default handling would set the cursor of the window
        // class again.
        return TRUE;
      }
      break;
    // This is the last message a window gets. The handle and procedure are kept in locals because
    // control_ is cleared before the final call, and the null makes reflect and fitToText do
    // nothing from then on.
    case WM_NCDESTROY: {
      // The control goes away: hand it back to the static procedure for good.
      HWND window = control_;
      WNDPROC original = staticProcedure_;
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      RemovePropA(window, kLabelProperty);
      control_ = nullptr;
      return CallWindowProcA(original, window, message, wParam, lParam);
    }
    default:
      break;
  }
  return CallWindowProcA(staticProcedure_, control_, message, wParam, lParam);
}

void CUrlLabel::fitToText() {
  if (!fit_ || control_ == nullptr) {
    return;
  }
  RECT window{};
  GetWindowRect(control_, &window);
  HWND parent = GetParent(control_);
  // GetWindowRect answers in screen coordinates, while SetWindowPos expects a child's place in its
  // parent's. The rectangle is converted as two points, its corners.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);

  std::string text = windowText(control_);
  HDC context = GetDC(control_);
  // A fresh device context holds the system font, so the control's font is selected for measuring
  // and the old one is put back before the release.
  HGDIOBJ previous = SelectObject(context, reinterpret_cast<HGDIOBJ>(
                                               SendMessageA(control_, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(context, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(context, previous);
  ReleaseDC(control_, context);

  const LONG_PTR style = GetWindowLongPtrA(control_, GWL_STYLE);
  LinkAlignment alignment;
  alignment.centerImage = (style & SS_CENTERIMAGE) != 0;
  // The type bits hold a number, not flags: SS_CENTER is 1, SS_RIGHT is 2 and SS_ICON is 3, so
  // testing single bits would take an icon for both.
  alignment.center = (style & SS_TYPEMASK) == SS_CENTER;
  alignment.right = (style & SS_TYPEMASK) == SS_RIGHT;
  LinkRect fitted = fitLinkRect({window.left, window.top, window.right, window.bottom},
                                extent.cx, extent.cy, alignment);
  SetWindowPos(control_, nullptr, fitted.left, fitted.top, fitted.right - fitted.left,
               fitted.bottom - fitted.top, SWP_NOZORDER);
}

void CUrlLabel::redrawNow() {
  // The static control is transparent: the parent must paint the background anew.
  RECT area{};
  GetWindowRect(control_, &area);
  HWND parent = GetParent(control_);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
  InvalidateRect(parent, &area, TRUE);
  // Paints at once instead of when the message queue runs empty, so the new colour is there before
  // a message box opens.
  UpdateWindow(parent);
}

void CUrlLabel::open() {
  int outcome = openLinkTarget(target_, platformLinkOpenOperations());
  if (outcome > 32) {
    visited_ = true;
    redrawNow();
    return;
  }
  // A failure also undoes an earlier success, and the redraw comes before MessageBoxA, which does
  // not return until the box is closed.
  visited_ = false;
  redrawNow();
  MessageBeep(MB_ICONEXCLAMATION);
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string caption = captionFromProgramPath(program);
  MessageBoxA(GetParent(control_), openErrorMessage(outcome).c_str(), caption.c_str(),
              MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace tessaly
