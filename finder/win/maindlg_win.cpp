// SPDX-License-Identifier: GPL-3.0-or-later
// MainDlgWin: the dialog procedure, the view's controls, and the hand-over of worker
// tasks through the window's message queue.
#include "finder/win/maindlg_win.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include "finder/searchcheck.h"
#include "finder/win/kinfoldres.h"
#include "finder/win/panefactory_win.h"
#include "finder/win/panehost_win.h"
#include "finder/win/wintext_win.h"
#include "finder/win/workerthreads_win.h"

namespace tessaly {
namespace {

// Runs the finder's dialog window: it turns window messages into calls on the logic object, and
// the logic's view calls into operations on the dialog's controls. CreateDialogParamA sends
// WM_INITDIALOG before create() returns, and initDialog then builds the panes, their routes and
// last the logic, each needing the one before; the destructor takes them down in reverse. A pane's
// notification travels as WM_NOTIFY through the dialog and back to the logic's handler, its result
// returning the same way. Work from other threads comes in as heap-allocated tasks posted to the
// window, so the logic and the controls are touched on the window's own thread.
constexpr UINT_PTR kSearchTimerId = 1;
// A task for the window's thread, the build-finished event among them (MSG_DB_BUILT);
// lParam owns a heap std::function<void()>.
constexpr UINT kRunTaskMessage = kMsgDbBuilt;
// The chooser panel's controls, shown over the result list.
constexpr int kIdChooserPrompt = 1101;
constexpr int kIdChooseFolder = 1102;
constexpr int kIdChooseDocument = 1103;

// Adds the area's left and top because a taskbar there moves the work area's origin. A 600 by 400
// window in an area from (0, 40) to (1920, 1080) lands at (660, 360).
void centreOnWorkArea(HWND window) {
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Whether Return in `focus` is the focused control's own: a push button is pressed by
// it, an open drop-down list takes its choice with it. Anywhere else the dialog manager
// would turn it into IDOK, the command of "&Beenden".
bool returnBelongsTo(HWND focus) {
  char name[32] = {};
  GetClassNameA(focus, name, sizeof name);
  if (lstrcmpiA(name, "Button") == 0) {
    // Check boxes, radio buttons and group boxes share the class "Button", so the type bits must
    // be compared as a whole; they are a number, not separate flags.
    const LONG type = GetWindowLongA(focus, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
  }
  if (lstrcmpiA(name, "ComboBox") == 0) {
    // A closed list gives false, so Return there is dropped by preTranslate.
    return SendMessageA(focus, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  }
  return false;
}

// The open-file dialog's filter: the document types the finder reads, as
// "Dokumente (*.htm;...)\0*.htm;...\0\0"; no "all files".
std::string documentFilter() {
  // Blanks between patterns become semicolons, the separator the open-file dialog expects: "*.htm
  // *.txt" turns into "*.htm;*.txt".
  std::string patterns = documentPatterns();
  for (char& c : patterns) {
    if (c == ' ') c = ';';
  }
  std::string filter = wideToLocal(utf8ToWide(kDocumentFilterText)) + " (" + patterns + ")";
  // The NULs are appended as single characters, since a string literal would end at its first one.
  // One ends the label, one the patterns, and the last closes the list.
  filter += '\0';
  filter += patterns;
  filter += '\0';
  filter += '\0';
  return filter;
}

}  // namespace

// The pane as the logic sees it: every call goes to the real pane, but the pane's
// notifications reach the logic as WM_NOTIFY of the dialog, so the dialog's event map
// sees them as it sees every other event.
class MainDlgWin::RoutedPane final : public ListPane {
 public:
  // Claims the real pane's notify handler. The lambda captures the two window handles and not this
  // wrapper. SendMessageA returns after the dialog has handled the message, so the record may live
  // on the stack and the handler's result can go back to the pane.
  RoutedPane(ListPane& pane, HWND dialog, HWND host) : pane_(pane) {
    pane_.setNotifyHandler([dialog, host](const HlNotify& note) {
      HlNotifyMessage message{};
      message.header.hwndFrom = host;
      message.header.idFrom = static_cast<UINT_PTR>(note.controlId);
      message.header.code = static_cast<UINT>(note.code);
      message.note = note;
      return static_cast<int>(SendMessageA(dialog, WM_NOTIFY, static_cast<WPARAM>(note.controlId),
                                           reinterpret_cast<LPARAM>(&message)));
    });
  }
  // The logic's handler, called from the dialog's WM_NOTIFY.
  int deliver(const HlNotify& note) { return handler_ ? handler_(note) : 0; }

  int controlId() const override { return pane_.controlId(); }
  // Kept here and not passed on: handing it to the pane would replace the route set up in the
  // constructor, and notifications would bypass the dialog.
  void setNotifyHandler(NotifyHandler handler) override { handler_ = std::move(handler); }
  bool Attach(int resourceNumber) override { return pane_.Attach(resourceNumber); }
  bool isReady() const override { return pane_.isReady(); }
  int AddString(const std::string& html) override { return pane_.AddString(html); }
  void ResetContent() override { pane_.ResetContent(); }
  void setNotice(const std::string& text) override { pane_.setNotice(text); }
  int GetCount() const override { return pane_.GetCount(); }
  int GetCurSel() const override { return pane_.GetCurSel(); }
  int SetCurSel(int select) override { return pane_.SetCurSel(select); }
  void setItemClass(int index, const std::string& className) override {
    pane_.setItemClass(index, className);
  }
  void callItemFunction(const std::string& name, int index) override {
    pane_.callItemFunction(name, index);
  }

 private:
  // Not owned; the pane must outlive this wrapper, which the destructor of MainDlgWin ensures by
  // its reset order.
  ListPane& pane_;
  NotifyHandler handler_;
};

// Fills just the empty hooks, so a test can replace one and keep the other defaults. After this
// each hook can be called without a check.
MainDlgWin::MainDlgWin(MainDlgWinHooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.makePane) hooks_.makePane = &createListPane;
  if (!hooks_.showMessage) {
    hooks_.showMessage = [](HWND owner, const std::wstring& caption, const std::wstring& text) {
      MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
    };
  }
  if (!hooks_.confirm) {
    hooks_.confirm = [](HWND owner, const std::wstring& caption, const std::wstring& text) {
      // Anything but IDYES counts as no, including a box that could not be shown.
      return MessageBoxW(owner, text.c_str(), caption.c_str(),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    };
  }
  if (!hooks_.startWorker) {
    hooks_.startWorker = [](WorkerKind, std::function<void()> work) {
      startWorkerThread(std::move(work));
    };
  }
  if (!hooks_.chooseFolder) {
    hooks_.chooseFolder = [](HWND owner) {
      char path[MAX_PATH] = {};
      BROWSEINFOA browse{};
      browse.hwndOwner = owner;
      browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
      PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&browse);
      if (chosen == nullptr) return std::string();
      // The shell allocates the returned item list and the caller frees it, so the path is copied
      // out first. A chosen item without a file system path gives an empty string, like a
      // cancelled dialog.
      const bool found = SHGetPathFromIDListA(chosen, path) != FALSE;
      CoTaskMemFree(chosen);
      return found ? std::string(path) : std::string();
    };
  }
  if (!hooks_.chooseDocument) {
    hooks_.chooseDocument = [](HWND owner) {
      char path[MAX_PATH] = {};
      // A named local, because the structure keeps just a pointer to the text and it must stay
      // alive until GetOpenFileNameA returns.
      const std::string filter = documentFilter();
      OPENFILENAMEA open{};
      open.lStructSize = sizeof open;
      open.hwndOwner = owner;
      open.lpstrFilter = filter.c_str();
      open.nFilterIndex = 1;
      // The buffer is input as well as output: its leading zero tells the dialog that there is no
      // initial file name.
      open.lpstrFile = path;
      open.nMaxFile = MAX_PATH;
      open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
      return GetOpenFileNameA(&open) ? std::string(path) : std::string();
    };
  }
}

MainDlgWin::~MainDlgWin() {
  // The logic first (it talks to the panes), the panes before their host windows.
  logic_.reset();
  // The routes hold references to the panes, so they go first.
  dbRoute_.reset();
  resultRoute_.reset();
  dbPane_.reset();
  resultPane_.reset();
  if (window_ != nullptr && IsWindow(window_)) {
    // Destroying the window sends it more messages. With the pointer cleared, procedure() finds no
    // object and leaves them to the default handling instead of calling into one that is half torn
    // down.
    SetWindowLongPtrA(window_, DWLP_USER, 0);
    DestroyWindow(window_);
  }
  // LoadImageA without LR_SHARED makes icons the caller owns; they are freed after the window that
  // displays them.
  if (largeIcon_ != nullptr) DestroyIcon(largeIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
}

bool MainDlgWin::create(HINSTANCE instance) {
  if (!registerPaneHostClass(instance)) return false;
  window_ = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_KINFOLD), nullptr,
                               &MainDlgWin::procedure, reinterpret_cast<LPARAM>(this));
  // The logic exists only if initDialog got both panes, so a window without them counts as failure
  // too. That window is left for the destructor to remove.
  return window_ != nullptr && logic_ != nullptr;
}

// Messages such as WM_SETFONT arrive before WM_INITDIALOG, while no object is stored yet, and get
// FALSE. window_ is set here because initDialog needs it before CreateDialogParamA has returned
// the handle.
INT_PTR CALLBACK MainDlgWin::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    reinterpret_cast<MainDlgWin*>(lParam)->window_ = dialog;
  }
  auto* self = reinterpret_cast<MainDlgWin*>(GetWindowLongPtrA(dialog, DWLP_USER));
  return self != nullptr ? self->handle(message, wParam, lParam) : FALSE;
}

INT_PTR MainDlgWin::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog();
      return TRUE;
    case WM_COMMAND:
      return onCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_NOTIFY:
      // A dialog procedure's return value just says whether the message was handled; the real
      // result goes into DWLP_MSGRESULT. It is stored after onNotify has finished, so messages
      // nested inside that call cannot overwrite it.
      SetWindowLongPtrA(window_, DWLP_MSGRESULT,
                        onNotify(*reinterpret_cast<const NMHDR*>(lParam)));
      return TRUE;
    case WM_TIMER:
      if (wParam == kSearchTimerId && logic_ != nullptr) {
        logic_->onSearchTimer();
        return TRUE;
      }
      return FALSE;
    case WM_DROPFILES: {
      // While the chooser is shown, a folder or document dropped on the window is taken
      // as if chosen; otherwise drops are ignored.
      HDROP drop = reinterpret_cast<HDROP>(wParam);
      char path[MAX_PATH] = {};
      // Index 0 takes the first file when several are dropped together.
      if (logic_ != nullptr && logic_->choosing() && DragQueryFileA(drop, 0, path, MAX_PATH) > 0) {
        logic_->startWith(path);
      }
      DragFinish(drop);
      return TRUE;
    }
    case kRunTaskMessage: {
      // Takes ownership before the call, so the task is freed even if it throws. This is the
      // counterpart of the new in runOnWindowThread.
      std::unique_ptr<std::function<void()>> task(
          reinterpret_cast<std::function<void()>*>(lParam));
      (*task)();
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void MainDlgWin::initDialog() {
  centreOnWorkArea(window_);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
  largeIcon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_KINFOLD), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), 0));
  smallIcon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_KINFOLD), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

  HWND dbHost = GetDlgItem(window_, IDC_DBLIST);
  HWND resultHost = GetDlgItem(window_, IDC_RESULTLIST);
  dbPane_ = hooks_.makePane(dbHost);
  resultPane_ = hooks_.makePane(resultHost);
  // Leaves logic_ null, which create() tests; the message handlers check for that as well.
  if (dbPane_ == nullptr || resultPane_ == nullptr) return;  // create() reports failure
  // Each route hooks its pane before the logic is built, and the logic is given the routes, never
  // the bare panes.
  dbRoute_ = std::make_unique<RoutedPane>(*dbPane_, window_, dbHost);
  resultRoute_ = std::make_unique<RoutedPane>(*resultPane_, window_, resultHost);
  logic_ = std::make_unique<MainDlgLogic>(*this, *dbRoute_, *resultRoute_);
  DragAcceptFiles(window_, TRUE);
}

// For a known control the result is true even when the notification code is one that needs no
// action; unknown ids are left to the dialog manager.
bool MainDlgWin::onCommand(int id, int code) {
  if (logic_ == nullptr) return false;
  switch (id) {
    case IDOK:  // "&Beenden" (Return elsewhere never gets here: preTranslate)
      logic_->closeWith(kIdQuit);
      return true;
    case IDCANCEL:  // the Escape key and the close box
      logic_->closeWith(kIdCancel);
      return true;
    case IDC_REMOVEDB:
      if (code == BN_CLICKED) logic_->onRemoveDb();
      return true;
    case IDC_BUILDDB:
      if (code == BN_CLICKED) logic_->onBuildDb();
      return true;
    case IDC_THRESHOLD:
      // Only the user's choice sends CBN_SELCHANGE; setThresholdPosition does not.
      if (code == CBN_SELCHANGE) logic_->onThresholdChanged();
      return true;
    case kIdChooseFolder:
      if (code == BN_CLICKED) logic_->choose(ChoiceKind::kFolder);
      return true;
    case kIdChooseDocument:
      if (code == BN_CLICKED) logic_->choose(ChoiceKind::kDocument);
      return true;
    default:
      return false;
  }
}

LRESULT MainDlgWin::onNotify(const NMHDR& header) {
  // The cast relies on the header being the first member of HlNotifyMessage. The note behind it is
  // read only once idFrom has matched one of the two panes.
  const auto& message = reinterpret_cast<const HlNotifyMessage&>(header);
  if (header.idFrom == IDC_DBLIST && dbRoute_ != nullptr) return dbRoute_->deliver(message.note);
  if (header.idFrom == IDC_RESULTLIST && resultRoute_ != nullptr) {
    return resultRoute_->deliver(message.note);
  }
  return 0;
}

bool MainDlgWin::preTranslate(MSG& message) {
  if (window_ == nullptr) return false;
  // Both the key press and its character are caught, for the dialog and windows at any depth below
  // it. Return in the DB name field is dropped here, while on a push button it goes on to
  // IsDialogMessageA.
  if ((message.message == WM_KEYDOWN || message.message == WM_CHAR) &&
      message.wParam == VK_RETURN &&
      (message.hwnd == window_ || IsChild(window_, message.hwnd)) &&
      !returnBelongsTo(message.hwnd)) {
    return true;  // dropped: the dialog manager would make it "&Beenden"
  }
  // IsDialogMessageA dispatches what it accepts, so after true the caller must not dispatch the
  // message again.
  return IsDialogMessageA(window_, &message) != FALSE;
}

void MainDlgWin::setCaption(const std::string& text) { SetWindowTextA(window_, text.c_str()); }

void MainDlgWin::setDbName(const std::string& text) {
  HWND field = GetDlgItem(window_, IDC_DBNAME);
  // A start of -1 removes any selection in the field before its text is replaced.
  SendMessageA(field, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  SetWindowTextA(field, text.c_str());
}

void MainDlgWin::setDbNameReadOnly(bool readOnly) {
  SendMessageA(GetDlgItem(window_, IDC_DBNAME), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void MainDlgWin::setPathField(const std::string& text) {
  HWND field = GetDlgItem(window_, IDC_PATHFIELD);
  SetWindowTextA(field, text.c_str());
  SendMessageA(field, EM_SETREADONLY, TRUE, 0);
}

void MainDlgWin::setBuildButtonText(const char* source) {
  SetWindowTextW(GetDlgItem(window_, IDC_BUILDDB), utf8ToWide(source).c_str());
}

void MainDlgWin::setBuildButtonEnabled(bool enabled) {
  EnableWindow(GetDlgItem(window_, IDC_BUILDDB), enabled ? TRUE : FALSE);
}

void MainDlgWin::setRemoveButtonEnabled(bool enabled) {
  EnableWindow(GetDlgItem(window_, IDC_REMOVEDB), enabled ? TRUE : FALSE);
}

void MainDlgWin::setProgressRange(int maximum) {
  SendMessageA(GetDlgItem(window_, IDC_PROGRESS), PBM_SETRANGE32, 0, maximum);
}

void MainDlgWin::setProgress(int position) {
  SendMessageA(GetDlgItem(window_, IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// The position is an index counted from the top, not a percentage: in the order filled below, 0 is
// "100%", 3 is "70%" and 10 is "0%".
void MainDlgWin::setThresholdPosition(int position) {
  HWND box = GetDlgItem(window_, IDC_THRESHOLD);
  // The box is filled on first use: "100%" down to "0%" in steps of ten.
  if (SendMessageA(box, CB_GETCOUNT, 0, 0) == 0) {
    for (int percent = 100; percent >= 0; percent -= 10) {
      const std::string item = std::to_string(percent) + "%";
      SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
  }
  SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

// Gives CB_ERR, which is -1, while nothing is selected, for instance before the box has been
// filled.
int MainDlgWin::thresholdPosition() const {
  return static_cast<int>(SendMessageA(GetDlgItem(window_, IDC_THRESHOLD), CB_GETCURSEL, 0, 0));
}

void MainDlgWin::showMessage(const WindowText& text) {
  hooks_.showMessage(window_, utf8ToWide(kMessageCaption), renderWindowText(text));
}

bool MainDlgWin::confirm(const WindowText& text) {
  return hooks_.confirm(window_, utf8ToWide(kMessageCaption), renderWindowText(text));
}

std::string MainDlgWin::localText(const char* source) {
  return wideToLocal(utf8ToWide(source));
}

std::string MainDlgWin::localMessage(const WindowText& text) {
  return wideToLocal(renderWindowText(text));
}

std::string MainDlgWin::latin1ToLocal(const std::string& text) {
  std::wstring wide;
  // Latin-1 bytes equal their Unicode code points, so widening is the whole conversion. The step
  // through unsigned char matters where char is signed: 0xE4 would otherwise become 0xFFE4 instead
  // of 0x00E4.
  for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wideToLocal(wide);
}

void MainDlgWin::quit(int code) {
  // Hidden now, destroyed with this object after the loop has ended: the handler that
  // called quit still runs inside the dialog's own messages.
  ShowWindow(window_, SW_HIDE);
  // The quit message goes to the calling thread's queue, so this must run on the window's thread;
  // the code arrives as the wParam that ends the message loop.
  PostQuitMessage(code);
}

// Starting it while it runs replaces the timer with the same id and begins the interval anew; no
// second one is added.
void MainDlgWin::startSearchTimer() { SetTimer(window_, kSearchTimerId, kSearchTimerMs, nullptr); }

void MainDlgWin::stopSearchTimer() { KillTimer(window_, kSearchTimerId); }

// Returns without waiting for the task. Once posted, the message owns the heap copy and the
// kRunTaskMessage case frees it; if posting fails, ownership stays here.
void MainDlgWin::runOnWindowThread(std::function<void()> task) {
  auto* queued = new std::function<void()>(std::move(task));
  if (!PostMessageA(window_, kRunTaskMessage, 0, reinterpret_cast<LPARAM>(queued))) {
    delete queued;  // the window is gone: nobody is left to run it
  }
}

void MainDlgWin::startWorker(WorkerKind kind, std::function<void()> work) {
  hooks_.startWorker(kind, std::move(work));
}

// The panel's controls are created at the first showing and afterwards just shown or hidden.
// Hiding it before then creates nothing and simply makes the result list visible.
void MainDlgWin::showChooser(bool shown) {
  HWND prompt = GetDlgItem(window_, kIdChooserPrompt);
  if (shown && prompt == nullptr) {
    // Over the result list: the prompt and the two choose buttons below it.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window_, WM_GETFONT, 0, 0));
    auto make = [&](const wchar_t* className, const std::wstring& text, DWORD style, int id,
                    RECT units) {
      // The rectangles are in dialog units, which scale with the dialog's font, and become pixels
      // here. units is a by-value parameter, so the conversion changes a private copy.
      MapDialogRect(window_, &units);
      HWND control = CreateWindowExW(0, className, text.c_str(), WS_CHILD | style, units.left,
                                     units.top, units.right - units.left,
                                     units.bottom - units.top, window_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                     nullptr);
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    };
    make(L"STATIC", utf8ToWide(kChoosePromptText), SS_CENTER, kIdChooserPrompt,
         RECT{150, 70, 438, 120});
    // Both buttons are 110 units wide with a gap of 8. Together they span 180 to 408, centred on
    // 294 like the prompt, which spans 150 to 438.
    make(L"BUTTON", utf8ToWide(kChooseFolderText), BS_PUSHBUTTON | WS_TABSTOP, kIdChooseFolder,
         RECT{180, 125, 290, 140});
    make(L"BUTTON", utf8ToWide(kChooseDocumentText), BS_PUSHBUTTON | WS_TABSTOP,
         kIdChooseDocument, RECT{298, 125, 408, 140});
  }
  for (int id : {kIdChooserPrompt, kIdChooseFolder, kIdChooseDocument}) {
    // The handle is null for controls not created yet. New ones lack WS_VISIBLE, so this loop is
    // also what first makes them appear.
    if (HWND control = GetDlgItem(window_, id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
  }
  // The panel occupies the list's place, so one is hidden whenever the other is shown.
  ShowWindow(GetDlgItem(window_, IDC_RESULTLIST), shown ? SW_HIDE : SW_SHOW);
}

std::string MainDlgWin::chooseFolder() { return hooks_.chooseFolder(window_); }
std::string MainDlgWin::chooseDocument() { return hooks_.chooseDocument(window_); }

}  // namespace tessaly
