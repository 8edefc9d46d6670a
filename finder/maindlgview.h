// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlgView: everything of the finder window that MainDlgLogic changes or asks for,
// apart from the two list panes: fields, buttons, progress bar, threshold box, message
// boxes, timer, threads and the chooser. The Qt dialog and the Win32 dialog implement it.
#pragma once

#include <functional>
#include <string>

#include "finder/kinfoldtexts.h"

namespace tessaly {

// Control ids of the dialog template.
inline constexpr int kIdQuit = 1;           // "&Beenden", the default button
inline constexpr int kIdCancel = 2;         // Escape key and close box
inline constexpr int kIdDbList = 1001;
inline constexpr int kIdResultList = 1002;
inline constexpr int kIdThreshold = 1003;
inline constexpr int kIdDbName = 1004;
inline constexpr int kIdRemoveDb = 1005;
inline constexpr int kIdBuildDb = 1007;
inline constexpr int kIdPathField = 1008;
inline constexpr int kIdProgress = 1009;
// The number of the window message that carries the build-finished event (and any other
// task runOnWindowThread hands over) where the toolkit is one of window messages.
inline constexpr int kMsgDbBuilt = 9999;
// The interval of the search timer; each tick calls MainDlgLogic::onSearchTimer.
inline constexpr int kSearchTimerMs = 200;
// The threshold box lists "100%", "90%" .. "0%"; position 4 ("60%") is the start.
inline constexpr int kThresholdPositions = 11;
inline constexpr int kStartThresholdPosition = 4;

enum class ChoiceKind { kFolder, kDocument };
// What a worker thread does: search a DB or build one.
enum class WorkerKind { kSearch, kBuild };

// Every call comes on the window's thread, except runOnWindowThread. Texts of fields and
// the caption are in the system's 8-bit encoding; messages and labels are WindowTexts or
// source texts that the view translates.
class MainDlgView {
 public:
  virtual ~MainDlgView() = default;

  // The window's title.
  virtual void setCaption(const std::string& text) = 0;
  // The DB name field (id 1004): its text, with nothing selected, and whether the user
  // may edit it.
  virtual void setDbName(const std::string& text) = 0;
  virtual void setDbNameReadOnly(bool readOnly) = 0;
  // The read-only path field on top (id 1008).
  virtual void setPathField(const std::string& text) = 0;
  // The build button (id 1007): its label (a source text) and whether it can be pressed.
  virtual void setBuildButtonText(const char* source) = 0;
  virtual void setBuildButtonEnabled(bool enabled) = 0;
  // Whether "DB &löschen" (id 1005) can be pressed.
  virtual void setRemoveButtonEnabled(bool enabled) = 0;
  // The progress bar (id 1009): its range 0..maximum and its position.
  virtual void setProgressRange(int maximum) = 0;
  virtual void setProgress(int position) = 0;
  // The threshold box (id 1003): shows position 0..10 without reporting a change, and
  // gives the selected position. The user's changes call onThresholdChanged.
  virtual void setThresholdPosition(int position) = 0;
  virtual int thresholdPosition() const = 0;

  // Shows an information box captioned kMessageCaption and returns once the user has
  // closed it.
  virtual void showMessage(const WindowText& text) = 0;
  // Asks `text` as a yes/no question captioned kMessageCaption, "no" the default; true
  // when the user answered yes.
  virtual bool confirm(const WindowText& text) = 0;
  // `source` in the user's language and the system's 8-bit encoding, as a pane takes
  // it (the result list's notice).
  virtual std::string localText(const char* source) = 0;
  // The message `text` as the user reads it, in the system's 8-bit encoding (a pane's
  // notice).
  virtual std::string localMessage(const WindowText& text) = 0;
  // `text` (ISO-8859-1, as the engine writes summaries) in the system's 8-bit encoding.
  virtual std::string latin1ToLocal(const std::string& text) = 0;

  // Hides the window and ends the program's event loop with `code` once it is gone.
  virtual void quit(int code) = 0;

  // Starts (restarts) and stops the repeating kSearchTimerMs timer.
  virtual void startSearchTimer() = 0;
  virtual void stopSearchTimer() = 0;

  // Runs `task` on the window's thread after the events already queued there; never
  // before returning, also when called on the window's thread (the caller may hold a
  // lock that the task takes). Safe for concurrent use from any thread while the view
  // exists (MainDlgLogic calls it from its workers only while the logic exists, and the
  // view outlives the logic).
  virtual void runOnWindowThread(std::function<void()> task) = 0;
  // Runs `work` (a search or a build, `kind`) on a new thread and returns at once; the
  // thread may outlive the window.
  virtual void startWorker(WorkerKind kind, std::function<void()> work) = 0;

  // The panel that covers the result list and offers the two choose buttons.
  virtual void showChooser(bool shown) = 0;
  // Lets the user choose a folder (to build its DB) or a document (to find similar
  // ones); the path in the system's 8-bit encoding, empty when the user cancelled.
  virtual std::string chooseFolder() = 0;
  virtual std::string chooseDocument() = 0;
};

}  // namespace tessaly
