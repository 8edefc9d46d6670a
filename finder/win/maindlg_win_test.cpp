// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 finder window from template 129 with plain panes: its controls as the
// template places them, the exit codes, the no-DB message, and a build and a search
// through the real dialog, its workers and its message loop.
#include "finder/win/maindlg_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "dbservices/catalogue.h"
#include "dbservices/dbname.h"
#include "finder/kinfoldtexts.h"
#include "dbservices/resultfile.h"
#include "dbservices/startup.h"
#include "finder/win/kinfoldres.h"
#include "finder/win/plainpane_win.h"
#include "finder/win/wintext_win.h"
#include "platform/testsupport/scratchfolder.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// One control of the template, in template order; id -1 for the group boxes.
struct TemplateControl {
  int id;
  const char* windowClass;
  const char* text;
  int x, y, width, height;
};

constexpr TemplateControl kTemplate[] = {
    {IDOK, "Button", "&Beenden", 398, 222, 50, 14},
    {-1, "Button", "", 5, 19, 130, 169},
    {IDC_DBLIST, KINFOLD_PANE_HOST_CLASS, "{8856F961-340A-11D0-A96B-00C04FD705A2}", 6, 24, 128, 163},
    {-1, "Button", "", 139, 19, 309, 202},
    {IDC_RESULTLIST, KINFOLD_PANE_HOST_CLASS, "{8856F961-340A-11D0-A96B-00C04FD705A2}", 140, 24, 308, 195},
    {IDC_DBNAME, "Edit", "", 7, 191, 126, 12},
    {IDC_REMOVEDB, "Button", "DB &l\xF6schen", 7, 205, 50, 14},
    {-1, "Button", "", 5, 186, 130, 35},
    {IDC_BUILDDB, "Button", "DB &aktualisieren", 59, 205, 73, 14},
    {IDC_PATHFIELD, "Edit", "", 5, 8, 407, 12},
    {IDC_PROGRESS, "msctls_progress32", "", 5, 224, 389, 11},
    {IDC_THRESHOLD, "ComboBox", "", 416, 8, 32, 116},
};

std::string windowText(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string windowClass(HWND window) {
  char name[128] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

struct ShownMessage {
  std::wstring caption;
  std::wstring text;
};

// A scratch install root with the German sample documents below Texte/de, and a window
// whose panes are plain lists and whose message boxes are recorded, not shown.
class MainDlgWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "DeskLore");
    fs::create_directories(root_.path() / "tmp");
    fs::create_directories(documents_);
    fs::copy(fs::path(TESSALY_SOURCE_DIR) / "samples" / "docs" / "de", documents_,
             fs::copy_options::recursive);
  }

  std::unique_ptr<MainDlgWin> makeWindow() {
    MainDlgWinHooks hooks;
    hooks.makePane = [this](HWND host) {
      auto pane = std::make_unique<PlainPane>(host);
      panes_.push_back(pane.get());
      return pane;
    };
    hooks.chooseFolder = [this](HWND) { return chosenFolder_; };
    hooks.showMessage = [this](HWND, const std::wstring& caption, const std::wstring& text) {
      messages_.push_back({caption, text});
    };
    hooks.confirm = [this](HWND, const std::wstring&, const std::wstring& text) {
      questions_.push_back(text);
      return false;
    };
    panes_.clear();
    auto window = std::make_unique<MainDlgWin>(std::move(hooks));
    EXPECT_TRUE(window->create(GetModuleHandleA(nullptr)));
    return window;
  }

  // The window started with -x"`path`" -t"<root>", as the Explorer extension starts it.
  std::unique_ptr<MainDlgWin> start(const fs::path& path) {
    auto window = makeWindow();
    const std::string line = "-x\"" + path.string() + "\" -t\"" + root_.path().string() + "\"";
    window->logic().initFromCommandLine(parseWindowsCommandLine(line));
    return window;
  }

  // Runs the thread's messages through the window until `done` or the quit message;
  // false after two minutes.
  bool runUntil(MainDlgWin& window, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG message{};
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          quitCode_ = static_cast<int>(message.wParam);
          continue;
        }
        if (!window.preTranslate(message)) {
          TranslateMessage(&message);
          DispatchMessageA(&message);
        }
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool runUntilQuit(MainDlgWin& window) {
    return runUntil(window, [this] { return quitCode_ >= 0; });
  }
  bool settle(MainDlgWin& window) {
    return runUntil(window, [&] {
      return window.logic().searchIdle() && window.logic().indexIdle() &&
             !window.logic().searchTimerActive();
    });
  }
  PlainPane& pane(int which) { return *panes_.at(static_cast<std::size_t>(which)); }

  testing::ScratchFolder root_{"maindlgwin"};
  fs::path documents_ = root_.path() / "Texte" / "de";
  std::vector<PlainPane*> panes_;  // DB list, result list
  std::vector<ShownMessage> messages_;
  std::vector<std::wstring> questions_;  // what confirm() asked; every answer is "no"
  std::string chosenFolder_;  // what the folder chooser gives
  int quitCode_ = -1;
};

TEST_F(MainDlgWinTest, TemplateCreatesEveryControlWhereItsDialogUnitsPutIt) {
  auto window = makeWindow();
  HWND dialog = window->window();
  EXPECT_EQ(windowText(dialog), "Tessaly Rummager");
  const LONG style = GetWindowLongA(dialog, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);  // fixed size
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(IsWindowVisible(dialog));  // shown by the program, after start-up
  EXPECT_NE(SendMessageA(dialog, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0), 0);

  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, "Tahoma");

  RECT client{};
  GetClientRect(dialog, &client);
  RECT size{0, 0, 454, 242};
  MapDialogRect(dialog, &size);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);

  // The dialog's own children in creation order: the template's order. The panes' list
  // boxes are children of the hosts, not of the dialog.
  HWND child = GetWindow(dialog, GW_CHILD);
  for (const TemplateControl& expected : kTemplate) {
    ASSERT_NE(child, nullptr) << "missing control " << expected.id;
    SCOPED_TRACE("control " + std::to_string(expected.id) + " at " + std::to_string(expected.x) +
                 "," + std::to_string(expected.y));
    EXPECT_EQ(GetDlgCtrlID(child), expected.id);
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, windowClass(child).c_str(), -1,
                             expected.windowClass, -1),
              CSTR_EQUAL)
        << windowClass(child);
    if (expected.id != IDC_THRESHOLD) {
      EXPECT_EQ(windowText(child), expected.text);
    }
    RECT placed{};
    GetWindowRect(child, &placed);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
    // Position and size are converted each on its own, as the dialog manager does.
    RECT units{expected.x, expected.y, expected.width, expected.height};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(placed.left, units.left);
    EXPECT_EQ(placed.top, units.top);
    EXPECT_EQ(placed.right - placed.left, units.right);
    // A drop-down list is as high as its closed field; its 116 units are the open list.
    if (expected.id != IDC_THRESHOLD) {
      EXPECT_EQ(placed.bottom - placed.top, units.bottom);
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "a control the template does not have";

  const LONG buttonStyle = GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE);
  // "&Beenden" is no default button: Return must not end the window.
  EXPECT_EQ(buttonStyle & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_BUILDDB)));
  EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, IDC_PROGRESS), GWL_STYLE) & PBS_SMOOTH);
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDC_THRESHOLD), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
}

TEST_F(MainDlgWinTest, StartUpInIndexModeFillsTheControlsAndTheDbList) {
  auto window = start(documents_);
  HWND dialog = window->window();
  EXPECT_EQ(windowText(dialog), "Tessaly - Kinfold");
  EXPECT_EQ(windowText(GetDlgItem(dialog, IDC_PATHFIELD)), documents_.string());
  EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, IDC_PATHFIELD), GWL_STYLE) & ES_READONLY);
  const std::string dbName = makeDbName(documents_.string());
  EXPECT_EQ(windowText(GetDlgItem(dialog, IDC_DBNAME)), dbName);
  EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, IDC_DBNAME), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(windowText(GetDlgItem(dialog, IDC_BUILDDB)), "DB erstellen");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_BUILDDB)));

  HWND threshold = GetDlgItem(dialog, IDC_THRESHOLD);
  ASSERT_EQ(SendMessageA(threshold, CB_GETCOUNT, 0, 0), 11);
  char item[16] = {};
  SendMessageA(threshold, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, "100%");
  SendMessageA(threshold, CB_GETLBTEXT, 10, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, "0%");
  EXPECT_EQ(windowText(threshold), "60%");
  EXPECT_EQ(SendMessageA(GetDlgItem(dialog, IDC_PROGRESS), PBM_GETRANGE, FALSE, 0), 1000);

  // The panes report ready from the loop; the DB list then shows the new DB, selected.
  ASSERT_TRUE(runUntil(*window, [&] { return pane(0).GetCount() == 1; }));
  EXPECT_EQ(pane(0).shownLine(0), dbName);
  EXPECT_EQ(pane(0).GetCurSel(), 0);
  EXPECT_EQ(pane(0).itemClass(0), "ITEMSEL");
  // The folder given is built at once; its message is the only one.
  ASSERT_TRUE(runUntil(*window, [&] { return !messages_.empty(); }));
  ASSERT_TRUE(settle(*window));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text.rfind(L"DB erstellt.", 0), 0u);
}

TEST_F(MainDlgWinTest, ClosingEndsTheLoopWithTheCommandsCode) {
  struct CloseCase {
    const char* how;
    UINT message;
    WPARAM wParam;
    int focus;  // the control a key goes to (the loop hands it to the dialog first), or 0
    int code;   // the exit code, -1: the window stays
  };
  const CloseCase cases[] = {
      {"Beenden clicked", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0, 1},
      {"Return in the path field", WM_KEYDOWN, VK_RETURN, IDC_PATHFIELD, -1},
      {"Return in the DB name field", WM_KEYDOWN, VK_RETURN, IDC_DBNAME, -1},
      {"Return on the closed threshold box", WM_KEYDOWN, VK_RETURN, IDC_THRESHOLD, -1},
      {"Return on the focused Beenden button", WM_KEYDOWN, VK_RETURN, IDOK, 1},
      {"Escape key", WM_KEYDOWN, VK_ESCAPE, IDC_PATHFIELD, 2},
      {"close box", WM_CLOSE, 0, 0, 2},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.how);
    quitCode_ = -1;
    auto window = start(documents_);
    ShowWindow(window->window(), SW_SHOWNORMAL);
    ASSERT_TRUE(settle(*window));
    if (c.focus != 0) {
      HWND control = GetDlgItem(window->window(), c.focus);
      SetFocus(control);
      MSG key{control, c.message, c.wParam, 0, 0, {}};
      EXPECT_TRUE(window->preTranslate(key));
    } else {
      SendMessageA(window->window(), c.message, c.wParam, 0);
    }
    if (c.code < 0) {
      // Every message the key caused has been handled once the queue is empty.
      ASSERT_TRUE(runUntil(*window, [] { return true; }));
      EXPECT_EQ(quitCode_, -1);
      EXPECT_TRUE(IsWindowVisible(window->window()));
      EXPECT_FALSE(window->logic().closed());
      SendMessageA(window->window(), WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(runUntilQuit(*window));
    EXPECT_EQ(quitCode_, c.code < 0 ? 2 : c.code);
    EXPECT_FALSE(IsWindowVisible(window->window()));
  }
}

TEST_F(MainDlgWinTest, FindModeWithoutAnyDbSaysSoAndEndsWithCodeZero) {
  auto window = start(documents_ / "fahrradreparatur.txt");
  ASSERT_TRUE(runUntilQuit(*window));
  EXPECT_EQ(quitCode_, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].caption, L"Tessaly Kinfold");
  EXPECT_EQ(messages_[0].text, utf8ToWide(kNoDbText));
  EXPECT_EQ(messages_[0].text.rfind(L"Keine Datenbank angelegt!\n\nBitte legen Sie", 0), 0u);
}

// A drop of one file as the shell hands it to a window: a DROPFILES block.
HDROP dropOf(const std::string& path) {
  const std::size_t size = sizeof(DROPFILES) + path.size() + 2;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = FALSE;
  std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.c_str(), path.size());
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(MainDlgWinTest, StartedWithoutDocumentTakesAChosenOrDroppedFolder) {
  constexpr int kChooseFolderButton = 1102;
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped" : "chosen");
    chosenFolder_ = documents_.string();
    auto window = makeWindow();
    window->logic().initFromCommandLine(parseWindowsCommandLine(""));
    HWND dialog = window->window();
    ASSERT_TRUE(window->logic().choosing());
    HWND button = GetDlgItem(dialog, kChooseFolderButton);
    ASSERT_NE(button, nullptr);
    // Shown in the result list's place (the dialog itself is not shown yet).
    EXPECT_TRUE(GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(dialog, IDC_RESULTLIST), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(windowText(button), wideToLocal(utf8ToWide(kChooseFolderText)));
    // A drop while a DB is being chosen is the only way in besides the button.
    if (drop) {
      SendMessageA(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(documents_.string())), 0);
    } else {
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kChooseFolderButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
    }
    EXPECT_FALSE(window->logic().choosing());
    EXPECT_FALSE(GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, IDC_RESULTLIST), GWL_STYLE) & WS_VISIBLE);
    ASSERT_TRUE(runUntil(*window, [&] { return pane(0).GetCount() == 1; }));
    EXPECT_EQ(pane(0).shownLine(0), makeDbName(documents_.string()));
    EXPECT_EQ(windowText(GetDlgItem(dialog, IDC_PATHFIELD)), documents_.string());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_BUILDDB)));
    // The chosen folder is built at once.
    ASSERT_TRUE(runUntil(*window, [&] { return !messages_.empty(); }));
    EXPECT_EQ(messages_.back().text.rfind(L"DB erstellt.", 0), 0u);
    messages_.clear();
    ASSERT_TRUE(settle(*window));
  }
}

TEST_F(MainDlgWinTest, BuildsTheDbAndFindsSimilarDocumentsInVoteOrder) {
  {
    // A folder given is built as soon as its DB is listed.
    auto window = start(documents_);
    ASSERT_TRUE(runUntil(*window, [&] { return !messages_.empty(); }));
    EXPECT_EQ(messages_[0].text.rfind(L"DB erstellt.\n\n", 0), 0u);
    EXPECT_NE(messages_[0].text.find(L" Dokumente aufgenommen, davon 0 "), std::wstring::npos);
    ASSERT_TRUE(settle(*window));
  }
  const fs::path index = documents_ / makeDbName(documents_.string());
  ASSERT_TRUE(fs::is_directory(index));
  messages_.clear();

  // The build wrote the catalogue: a document of the folder now finds its DB at once.
  auto window = start(documents_ / "fahrradreparatur.txt");
  ASSERT_TRUE(runUntil(*window, [&] { return pane(1).GetCount() > 0; }));
  ASSERT_TRUE(settle(*window));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(windowText(GetDlgItem(window->window(), IDC_DBNAME)), makeDbName(documents_.string()));

  // The list shows the result file's hits, in its order, which falls by vote.
  const FinderPaths paths = deriveFinderPaths(root_.path().string());
  const std::vector<RankEntry> hits =
      readResultFile(paths.tempFolder + "\\RankOutput.xml", paths.tempFolder);
  ASSERT_EQ(pane(1).GetCount(), static_cast<int>(hits.size()));
  int previousVote = 101;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const std::size_t separator = hits[i].link.find_last_of("\\/");
    const std::string name = hits[i].link.substr(separator + 1);
    const std::string folder = hits[i].link.substr(0, separator);
    EXPECT_EQ(pane(1).shownLine(static_cast<int>(i)),
              "[" + hits[i].vote + "%] " + name + " (" + folder + ")");
    const int vote = std::stoi(hits[i].vote);
    EXPECT_LE(vote, previousVote);
    EXPECT_GE(vote, 60);  // the start threshold
    previousVote = vote;
  }
  // The document itself is the best hit of its own folder.
  EXPECT_EQ(pane(1).shownLine(0).substr(pane(1).shownLine(0).find("] ") + 2),
            "fahrradreparatur.txt (" + documents_.string() + ")");

  // "DB löschen" asks first; "no" keeps the DB.
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(window->window(), IDC_REMOVEDB)));
  SendMessageA(window->window(), WM_COMMAND, MAKEWPARAM(IDC_REMOVEDB, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window->window(), IDC_REMOVEDB)));
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].rfind(utf8ToWide("Die DB " + makeDbName(documents_.string())), 0), 0u);
  EXPECT_EQ(readCatalogue(paths.cataloguePath, paths.tempFolder).size(), 1u);
}

}  // namespace
}  // namespace tessaly
