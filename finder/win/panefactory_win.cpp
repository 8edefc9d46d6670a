// SPDX-License-Identifier: GPL-3.0-or-later
// Pane choice: the browser control when it shows the page in time, else the plain list.
#include "finder/win/panefactory_win.h"

#include <string>

#include "finder/win/browserpane.h"
#include "finder/win/kinfoldres.h"
#include "finder/win/plainpane_win.h"

namespace tessaly {

std::unique_ptr<ListPane> createListPane(HWND host) {
  BrowserPaneOptions options;
  options.parent = host;
  options.controlId = GetDlgCtrlID(host);
  GetClientRect(host, &options.bounds);
  options.resourceNumber = IDR_LISTPAGE;
  std::string reason;
  if (std::unique_ptr<BrowserPane> browser = createBrowserPane(options, &reason)) {
    return browser;
  }
  // No HTML engine (a system without one, or Wine without Gecko): the window stays
  // usable with one line per item.
  OutputDebugStringA(("Kinfold: plain list instead of the browser control: " + reason + "\n").c_str());
  return std::make_unique<PlainPane>(host);
}

}  // namespace tessaly
