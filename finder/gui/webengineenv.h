// SPDX-License-Identifier: GPL-3.0-or-later
// Process set-up the web engine needs before the application object exists.
#pragma once

namespace tessaly {

// Shares OpenGL contexts, registers the list page scheme and, when the program runs as
// the superuser (where Chromium refuses its sandbox), turns the sandbox off.
// REQUIRES: called once, before the QApplication is created.
void prepareWebEngine();

}  // namespace tessaly
