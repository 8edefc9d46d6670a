// SPDX-License-Identifier: GPL-3.0-or-later
// Hands the page's window.external calls to the owning list.
#include "finder/gui/listbridge.h"

#include "finder/gui/htmllistbox.h"

namespace tessaly {

ListBridge::ListBridge(HtmlListBox* owner) : QObject(nullptr), owner_(owner) {}

void ListBridge::call(const QString& method, const QString& index) {
  owner_->externalCall(method, index);
}

}  // namespace tessaly
