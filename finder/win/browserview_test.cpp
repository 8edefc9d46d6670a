// SPDX-License-Identifier: GPL-3.0-or-later
// The system's browser control in a pane window: hosting and sizing, the failure report
// the dialog falls back on, and, where the system has an HTML engine, the list page.
#include "finder/win/browserview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finder/win/browserpane.h"

namespace tessaly {
namespace {

constexpr int kPaneId = 1002;
constexpr RECT kBounds{10, 10, 410, 310};

// Whether the system has an HTML engine to load pages with (Wine without Gecko, or with
// mshtml turned off, has none).
bool htmlEngineAvailable() {
  CLSID htmlDocument;
  if (FAILED(CLSIDFromProgID(L"htmlfile", &htmlDocument))) {
    return false;
  }
  IUnknown* document = nullptr;
  if (FAILED(CoCreateInstance(htmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(&document)))) {
    return false;
  }
  document->Release();
  return true;
}

// Dispatches the thread's messages until `done`; false when a minute passes first, a
// bound no busy machine reaches (the test waits for the event, not for a speed).
template <typename Done>
bool pumpUntil(Done done) {
  const ULONGLONG end = GetTickCount64() + 60000;
  while (!done()) {
    if (GetTickCount64() >= end) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
  return true;
}

BOOL CALLBACK collectChild(HWND window, LPARAM children) {
  reinterpret_cast<std::vector<HWND>*>(children)->push_back(window);
  return TRUE;
}

class BrowserViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    parent_ = CreateWindowExW(0, L"STATIC", L"Kinfold", WS_OVERLAPPEDWINDOW, 0, 0, 420, 320,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (parent_ == nullptr) {
      GTEST_SKIP() << "no window can be created: the system has no display driver "
                      "(Wine needs its null or X11 driver)";
    }
    IUnknown* browser = nullptr;
    HRESULT outcome = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IUnknown, reinterpret_cast<void**>(&browser));
    if (outcome == REGDB_E_CLASSNOTREG) {
      GTEST_SKIP() << "the browser control's class is not registered on this system";
    }
    ASSERT_TRUE(SUCCEEDED(outcome)) << std::hex << outcome;
    browser->Release();
  }
  void TearDown() override {
    if (parent_ != nullptr) {
      DestroyWindow(parent_);
    }
    OleUninitialize();
  }

  BrowserPaneOptions options(int resourceNumber, DWORD timeoutMs) const {
    BrowserPaneOptions made;
    made.parent = parent_;
    made.controlId = kPaneId;
    made.bounds = kBounds;
    made.resourceNumber = resourceNumber;
    made.readyTimeoutMs = timeoutMs;
    return made;
  }

  HWND parent_ = nullptr;
};

TEST_F(BrowserViewTest, HostsTheControlInPlaceOverThePaneWindow) {
  std::string error;
  std::unique_ptr<BrowserView> view = BrowserView::create(parent_, kPaneId, kBounds, &error);
  ASSERT_NE(view, nullptr) << error;
  HWND pane = view->window();
  EXPECT_EQ(GetParent(pane), parent_);
  EXPECT_EQ(GetDlgItem(parent_, kPaneId), pane);
  RECT area{};
  GetClientRect(pane, &area);
  EXPECT_EQ(area.right, kBounds.right - kBounds.left);
  EXPECT_EQ(area.bottom, kBounds.bottom - kBounds.top);

  // In-place activation gave the control a window of its own inside the pane's, and
  // that window follows the pane's size.
  std::vector<HWND> children;
  EnumChildWindows(pane, &collectChild, reinterpret_cast<LPARAM>(&children));
  ASSERT_FALSE(children.empty());
  HWND control = nullptr;
  for (HWND child : children) {
    if (GetParent(child) == pane) {
      control = child;
    }
  }
  ASSERT_NE(control, nullptr);
  MoveWindow(pane, 0, 0, 250, 120, TRUE);
  RECT controlArea{};
  GetWindowRect(control, &controlArea);
  EXPECT_EQ(controlArea.right - controlArea.left, 250);
  EXPECT_EQ(controlArea.bottom - controlArea.top, 120);

  // Loading starts only for a page the program holds.
  EXPECT_FALSE(view->navigate(999));
  EXPECT_TRUE(view->navigate(205));

  view.reset();
  EXPECT_EQ(GetDlgItem(parent_, kPaneId), nullptr);
}

TEST_F(BrowserViewTest, ReportsAPageThatCannotBeLoadedAndLeavesNoWindow) {
  struct Case {
    const char* what;
    int resourceNumber;
    DWORD timeoutMs;
    bool timesOut;  // whether the time limit, not a load error, ends the wait
  } cases[] = {
      // A limit no busy machine reaches: the load error has to end the wait, and the
      // reason says which of the two ended it; no clock is read.
      {"no such page", 999, 120000, false},
      {"no time to load", 205, 0, true},
  };
  for (const Case& c : cases) {
    std::string error;
    std::unique_ptr<BrowserPane> pane = createBrowserPane(options(c.resourceNumber, c.timeoutMs),
                                                          &error);
    EXPECT_EQ(pane, nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    if (!c.timesOut) {
      EXPECT_EQ(error.find("in time"), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_EQ(GetDlgItem(parent_, kPaneId), nullptr) << c.what;
  }
}

TEST_F(BrowserViewTest, ShowsTheListPageAndReportsItsMouseEvents) {
  if (!htmlEngineAvailable()) {
    GTEST_SKIP() << "the system has no HTML engine (Wine without Gecko, or mshtml off)";
  }
  std::string error;
  std::unique_ptr<BrowserPane> pane = createBrowserPane(options(205, 20000), &error);
  ASSERT_NE(pane, nullptr) << error;
  std::vector<int> codes;
  pane->setNotifyHandler([&](const HlNotify& note) {
    codes.push_back(note.code);
    return 0;
  });
  // The ready notification is posted: it arrives through the message loop.
  ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
  ASSERT_TRUE(pane->isReady());
  EXPECT_EQ(codes, std::vector<int>{kHlnReady});

  ASSERT_EQ(pane->AddString("<B>eins</B><DIV></DIV><DIV CLASS=INFODIV STYLE=\"display:none\">"
                            "x</DIV>"),
            0);
  ASSERT_EQ(pane->AddString("zwei"), 1);
  auto& view = static_cast<BrowserView&>(pane->view());
  Microsoft::WRL::ComPtr<IHTMLElement> second = view.item(1);
  ASSERT_NE(second, nullptr);
  VARIANT index;
  VariantInit(&index);
  BSTR name = SysAllocString(L"INDEX");
  ASSERT_EQ(second->getAttribute(name, 0, &index), S_OK);
  SysFreeString(name);
  ASSERT_EQ(VariantChangeType(&index, &index, 0, VT_BSTR), S_OK);
  EXPECT_EQ(std::wstring(index.bstrVal), L"1");
  VariantClear(&index);

  pane->setItemClass(1, "ITEMSEL");
  BSTR className = nullptr;
  ASSERT_EQ(second->get_className(&className), S_OK);
  EXPECT_EQ(std::wstring(className), L"ITEMSEL");
  SysFreeString(className);

  // A click in the page selects the item through window.external.
  codes.clear();
  ASSERT_EQ(second->click(), S_OK);
  EXPECT_EQ(codes, (std::vector<int>{kHlnClick, kHlnSelChanging, kHlnSelChanged}));
  EXPECT_EQ(pane->GetCurSel(), 1);
}

}  // namespace
}  // namespace tessaly
