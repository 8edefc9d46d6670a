// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlgWin: the finder's window on Windows, a modeless dialog from template 129. It
// shows what MainDlgLogic asks for (MainDlgView) and hands the dialog's events to it:
// buttons and the threshold box (WM_COMMAND), the panes' notifications (WM_NOTIFY), the
// search timer (WM_TIMER) and tasks posted from the workers (MSG_DB_BUILT, 9999).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "finder/listpane.h"
#include "finder/maindlglogic.h"
#include "finder/maindlgview.h"

namespace tessaly {

// What the window does outside itself; tests replace these. Empty members take the
// defaults named.
struct MainDlgWinHooks {
  // The pane that fills a pane host window (controls 1001, 1002); default createListPane.
  std::function<std::unique_ptr<ListPane>(HWND host)> makePane;
  // Shows an information box and returns when it is closed; default MessageBoxW.
  std::function<void(HWND owner, const std::wstring& caption, const std::wstring& text)>
      showMessage;
  // Asks a yes/no question, "no" the default; true for yes. Default MessageBoxW.
  std::function<bool(HWND owner, const std::wstring& caption, const std::wstring& text)>
      confirm;
  // Runs a search or a build on a thread of its own; default startWorkerThread.
  std::function<void(WorkerKind kind, std::function<void()> work)> startWorker;
  // Folder and document choosers, 8-bit paths, empty when cancelled; default the shell's
  // folder browser and the open-file dialog.
  std::function<std::string(HWND owner)> chooseFolder;
  std::function<std::string(HWND owner)> chooseDocument;
};

// Lives on the thread that runs its message loop. quit() hides the window and posts the
// quit message with the code; the window is destroyed with the object.
class MainDlgWin final : public MainDlgView {
 public:
  explicit MainDlgWin(MainDlgWinHooks hooks = {});
  ~MainDlgWin() override;
  MainDlgWin(const MainDlgWin&) = delete;
  MainDlgWin& operator=(const MainDlgWin&) = delete;

  // Creates the dialog (hidden) from template 129 of `instance`, centred on the work
  // area, with icon 128, both panes and the logic. False when it cannot be created.
  bool create(HINSTANCE instance);
  HWND window() const { return window_; }
  MainDlgLogic& logic() { return *logic_; }
  // The panes as made by hooks.makePane (not the routing wrappers the logic holds).
  ListPane& dbList() { return *dbPane_; }
  ListPane& resultList() { return *resultPane_; }

  // Dialog keys (Escape, Tab, Return on a button) for the window; true when `message`
  // was taken. Return anywhere else is taken and dropped: it never ends the window.
  bool preTranslate(MSG& message);

  // MainDlgView
  void setCaption(const std::string& text) override;
  void setDbName(const std::string& text) override;
  void setDbNameReadOnly(bool readOnly) override;
  void setPathField(const std::string& text) override;
  void setBuildButtonText(const char* source) override;
  void setBuildButtonEnabled(bool enabled) override;
  void setRemoveButtonEnabled(bool enabled) override;
  void setProgressRange(int maximum) override;
  void setProgress(int position) override;
  void setThresholdPosition(int position) override;
  int thresholdPosition() const override;
  void showMessage(const WindowText& text) override;
  bool confirm(const WindowText& text) override;
  std::string localText(const char* source) override;
  std::string localMessage(const WindowText& text) override;
  std::string latin1ToLocal(const std::string& text) override;
  void quit(int code) override;
  void startSearchTimer() override;
  void stopSearchTimer() override;
  void runOnWindowThread(std::function<void()> task) override;
  void startWorker(WorkerKind kind, std::function<void()> work) override;
  void showChooser(bool shown) override;
  std::string chooseFolder() override;
  std::string chooseDocument() override;

 private:
  class RoutedPane;

  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  void initDialog();
  bool onCommand(int id, int code);
  LRESULT onNotify(const NMHDR& header);

  MainDlgWinHooks hooks_;
  HWND window_ = nullptr;
  std::unique_ptr<ListPane> dbPane_;
  std::unique_ptr<ListPane> resultPane_;
  std::unique_ptr<RoutedPane> dbRoute_;
  std::unique_ptr<RoutedPane> resultRoute_;
  std::unique_ptr<MainDlgLogic> logic_;
  HICON largeIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
};

// The notification record a pane's WM_NOTIFY carries to the dialog.
struct HlNotifyMessage {
  NMHDR header;  // the pane host, its id, the kHln* code
  HlNotify note;
};

}  // namespace tessaly
