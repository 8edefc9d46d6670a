// SPDX-License-Identifier: GPL-3.0-or-later
// The context-menu extension object shared by TessalyDFR and TessalyC: the selected path
// from the Explorer, one item with a bitmap at the top of the menu, its help text and
// the program start. Narrow ANSI strings throughout.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "shellext/menulogic.h"

namespace tessaly::shell {

// What distinguishes the two context-menu extensions.
struct ContextMenuSettings {
  IID dualInterface;         // answered besides IDispatch, IShellExtInit and IContextMenu
  const char* productKey;    // below HKEY_LOCAL_MACHINE; its "Path" finds the menu bitmap
  const char* helpText;      // GetCommandString's text for the one command
  const MenuRules* rules;    // which item a selected path gets
  bool startsViewer;         // true: the document viewer; false: the finder program
};

// Creates a context-menu object with `settings` (which must outlive it) and asks it for
// `iid`. Apartment-threaded: each object is used by the thread that created it.
HRESULT createContextMenuExtension(const ContextMenuSettings& settings, REFIID iid,
                                   void** object);

}  // namespace tessaly::shell
