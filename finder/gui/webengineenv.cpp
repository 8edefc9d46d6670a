// SPDX-License-Identifier: GPL-3.0-or-later
// Web engine set-up at process start.
#include "finder/gui/webengineenv.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "finder/gui/listpagescheme.h"
#include "platform/desktop.h"

// The page resources live in a static library; its resources must be registered by hand.
static void initListPageResources() { Q_INIT_RESOURCE(finder_gui); }

namespace tessaly {

void prepareWebEngine() {
  initListPageResources();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Chromium's sandbox cannot run for root; without this the engine aborts at start.
  if (platform::runningAsSuperuser() && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  registerListPageScheme();
}

}  // namespace tessaly
