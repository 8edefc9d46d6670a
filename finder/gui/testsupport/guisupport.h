// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the finder's GUI tests: the test main with the web engine set up, waiting
// for page scripts, and mouse clicks on pane items.
#pragma once

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QVariant>
#include <QWebEngineView>

#include "finder/gui/htmllistbox.h"
#include "finder/gui/webengineenv.h"

namespace tessaly::testing {

inline constexpr int kPageTimeoutMs = 30000;

// Runs `script` in the pane's page after all changes sent before it and gives its
// result; an invalid QVariant when the page did not answer in time.
inline QVariant evaluateNow(HtmlListBox& list, const QString& script) {
  bool done = false;
  QVariant result;
  list.evaluate(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  (void)QTest::qWaitFor([&] { return done; }, kPageTimeoutMs);
  return result;
}

// The centre of the first line of item `index`, in view coordinates; (-1,-1) when the
// item is not laid out.
inline QPoint itemPoint(HtmlListBox& list, int index) {
  QVariant r = evaluateNow(
      list, QString("(function(){var el=document.getElementById('inner').children[%1];"
                    "if(!el) return [-1,-1]; var r=el.children[1].getBoundingClientRect();"
                    "return [Math.round(r.left+r.width/2), Math.round(r.top+r.height/2)];})()")
                .arg(index));
  QVariantList xy = r.toList();
  if (xy.size() != 2) {
    return {-1, -1};
  }
  return {xy[0].toInt(), xy[1].toInt()};
}

// The widget of the view that receives input events.
inline QWidget* inputWidget(HtmlListBox& list) {
  QWidget* proxy = list.view()->focusProxy();
  return proxy != nullptr ? proxy : list.view();
}

}  // namespace tessaly::testing

// A QtTest main that prepares the web engine before the application exists.
#define TESSALY_GUI_TEST_MAIN(TestObject)                 \
  int main(int argc, char** argv) {                       \
    tessaly::prepareWebEngine();                          \
    QApplication app(argc, argv);                         \
    TestObject test;                                      \
    return QTest::qExec(&test, argc, argv);               \
  }
