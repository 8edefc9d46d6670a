// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of list pane for a pane host window: the system's browser control when it
// can show the page, else the plain list.
#pragma once

#include <windows.h>

#include <memory>

#include "finder/listpane.h"

namespace tessaly {

// A pane filling `host` (a KINFOLD_PANE_HOST_CLASS window). Never null.
std::unique_ptr<ListPane> createListPane(HWND host);

}  // namespace tessaly
