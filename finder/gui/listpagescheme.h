// SPDX-License-Identifier: GPL-3.0-or-later
// The URL scheme from which the list panes load their page, and its handler. Pages of
// this scheme may load local files (the list icons) and their link clicks reach the
// program, which a page from the resource scheme cannot offer.
#pragma once

#include <QString>
#include <QUrl>

class QWebEngineProfile;

namespace tessaly {

inline constexpr const char* kListPageScheme = "kinfold";

// Registers the scheme with the web engine. REQUIRES: called once, before the
// QApplication is created.
void registerListPageScheme();

// Installs the handler that serves the page resources on `profile` (idempotent).
// REQUIRES: GUI thread.
void installListPageHandler(QWebEngineProfile* profile);

// The address of page resource `resourceNumber` (205 for the list panes).
QUrl listPageUrl(int resourceNumber);

// The text of page resource `resourceNumber`, or an empty string when there is none.
QByteArray listPageResource(int resourceNumber);

}  // namespace tessaly
