// Pane choice: only the plain list so far.
#include "finder/win/panefactory_win.h"

#include "finder/win/plainpane_win.h"

namespace tessaly {

std::unique_ptr<ListPane> createListPane(HWND host) { return std::make_unique<PlainPane>(host); }

}  // namespace tessaly
