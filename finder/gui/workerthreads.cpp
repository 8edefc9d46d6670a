// SPDX-License-Identifier: GPL-3.0-or-later
// Worker threads as detached std::threads with a running count; hand-over to the GUI
// thread through queued calls on the application object.
#include "finder/gui/workerthreads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <thread>

namespace tessaly {
namespace {
std::atomic<int> gRunning{0};
}  // namespace

void startWorker(std::function<void()> work) {
  gRunning.fetch_add(1);
  // Detached: a worker still running when the window closes ends with the process
  // (the program leaves without tearing down what the worker uses).
  std::thread([work = std::move(work)] {
    work();
    gRunning.fetch_sub(1);
  }).detach();
}

int runningWorkers() { return gRunning.load(); }

void runOnGuiThread(std::function<void()> task) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

}  // namespace tessaly
