// SPDX-License-Identifier: GPL-3.0-or-later
// The plain list pane in a real host window: page check, items, notice, selection and
// clicks with the notifications the window's logic relies on.
#include "finder/win/plainpane_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "finder/win/kinfoldres.h"

namespace tessaly {
namespace {

// Drives a PlainPane inside a real host window and checks the notes it sends back. The fixture's
// handler records each note in notes_ and answers it from refuseChange_ or keepClick_, so a test
// sets those before the call it examines. Readiness arrives as a posted message: items can be
// added only after Attach has succeeded and pumpMessages has dispatched that message, which
// makeReady does before clearing the notes. The tests then compare the pane's own answers, the
// list box's rows and selection, and the order of the notes.
void pumpMessages() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A hidden top-level window with one pane host (id 1002) and a pane in it that records
// its notifications; `answer` is what the parent answers to each code.
class PlainPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(registerPaneHostClass(instance));
    parent_ = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPED, 0, 0, 400, 300, nullptr,
                              nullptr, instance, nullptr);
    ASSERT_NE(parent_, nullptr);
    // For a child window the menu argument is its control id; the pane reads it back from the host
    // and puts it in its notes.
    host_ = CreateWindowExA(0, KINFOLD_PANE_HOST_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 300,
                            200, parent_, reinterpret_cast<HMENU>(INT_PTR{IDC_RESULTLIST}),
                            instance, nullptr);
    ASSERT_NE(host_, nullptr);
    pane_ = std::make_unique<PlainPane>(host_);
    pane_->setNotifyHandler([this](const HlNotify& note) {
      notes_.push_back(note);
      // A nonzero answer to kHlnSelChanging refuses the change, and one to kHlnClick stops the
      // click from selecting.
      return note.code == kHlnSelChanging ? refuseChange_ : note.code == kHlnClick ? keepClick_ : 0;
    });
  }
  void TearDown() override {
    // The pane goes first, because its destructor still uses the host to clear the client pointer;
    // destroying the parent then destroys the host with it.
    pane_.reset();
    if (parent_ != nullptr) DestroyWindow(parent_);
  }
  void makeReady() {
    ASSERT_TRUE(pane_->Attach(IDR_LISTPAGE));
    pumpMessages();
    ASSERT_TRUE(pane_->isReady());
    notes_.clear();
  }
  std::vector<int> codes() const {
    std::vector<int> result;
    for (const HlNotify& note : notes_) result.push_back(note.code);
    return result;
  }
  // What the list box does when the user clicks row `row`.
  void clickRow(int row) {
    // LB_SETCURSEL moves the selection without sending LBN_SELCHANGE, so the command follows by
    // hand, with the pane's list id 1. Both are sent, not posted, so the notes are complete on
    // return.
    SendMessageA(pane_->listWindow(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageA(host_, WM_COMMAND, MAKEWPARAM(1, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(pane_->listWindow()));
  }
  int shownSelection() const {
    return static_cast<int>(SendMessageA(pane_->listWindow(), LB_GETCURSEL, 0, 0));
  }

  HWND parent_ = nullptr;
  HWND host_ = nullptr;
  std::unique_ptr<PlainPane> pane_;
  std::vector<HlNotify> notes_;
  int refuseChange_ = 0;
  int keepClick_ = 0;
};

TEST_F(PlainPaneTest, ReportsReadyFromTheLoopOnceThePageResourceExists) {
  EXPECT_FALSE(pane_->Attach(4711));  // no such page in the program
  EXPECT_EQ(pane_->AddString("<SPAN>early</SPAN>"), -1);
  ASSERT_TRUE(pane_->Attach(IDR_LISTPAGE));
  EXPECT_FALSE(pane_->isReady());  // not from inside Attach
  EXPECT_TRUE(notes_.empty());
  pumpMessages();
  EXPECT_TRUE(pane_->isReady());
  // One note only: the failed Attach posted nothing.
  ASSERT_EQ(notes_.size(), 1u);
  EXPECT_EQ(notes_[0].code, kHlnReady);
  EXPECT_EQ(notes_[0].controlId, IDC_RESULTLIST);
  EXPECT_EQ(pane_->controlId(), IDC_RESULTLIST);
}

TEST_F(PlainPaneTest, AppendsItemsAsTheirFirstLineAndStartsOverAfterReset) {
  makeReady();
  EXPECT_EQ(pane_->AddString("<SPAN>&nbsp;first</SPAN><DIV>hidden</DIV>"), 0);
  EXPECT_EQ(pane_->AddString("<SPAN> [80%] second</SPAN>"), 1);
  EXPECT_EQ(pane_->AddString("third"), 2);
  ASSERT_EQ(notes_.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(notes_[i].code, kHlnItemAdded);
    EXPECT_TRUE(notes_[i].hasNewItem);
    EXPECT_EQ(notes_[i].newIndex, i);
  }
  EXPECT_EQ(pane_->GetCount(), 3);
  EXPECT_EQ(pane_->shownLine(0), "first");
  EXPECT_EQ(pane_->shownLine(1), "[80%] second");
  EXPECT_EQ(pane_->shownLine(2), "third");

  pane_->SetCurSel(1);
  pane_->ResetContent();
  EXPECT_EQ(pane_->GetCurSel(), -1);
  EXPECT_EQ(pane_->GetCount(), 0);
  // The row is gone, so LB_GETTEXTLEN answers LB_ERR, which shownLine turns into an empty string.
  EXPECT_EQ(pane_->shownLine(0), "");
  EXPECT_EQ(pane_->AddString("again"), 0);
}

TEST_F(PlainPaneTest, KeepsTheNoticeBelowTheItemsWithoutCountingIt) {
  makeReady();
  pane_->AddString("one");
  pane_->setNotice("Keine Treffer");
  // With one item present the new one is inserted at row 1, which pushes the notice from row 1 to
  // row 2.
  EXPECT_EQ(pane_->AddString("two"), 1);
  EXPECT_EQ(pane_->GetCount(), 2);
  EXPECT_EQ(pane_->shownLine(1), "two");
  EXPECT_EQ(pane_->shownLine(2), "Keine Treffer");
  // A click on the notice selects nothing.
  notes_.clear();
  // Row 2 equals GetCount(), so the pane sends no kHlnClick and just restores the list box to no
  // selection.
  clickRow(2);
  EXPECT_TRUE(notes_.empty());
  EXPECT_EQ(pane_->GetCurSel(), -1);
  pane_->setNotice("");
  EXPECT_EQ(pane_->shownLine(2), "");
  EXPECT_EQ(SendMessageA(pane_->listWindow(), LB_GETCOUNT, 0, 0), 2);
}

TEST_F(PlainPaneTest, SelectsWithBothNotificationsUnlessRefused) {
  makeReady();
  for (const char* item : {"a", "b", "c"}) pane_->AddString(item);
  notes_.clear();

  // The result is the previous selection, and -1 also stands for a refusal or a bad index; the
  // notes tell these apart.
  EXPECT_EQ(pane_->SetCurSel(2), -1);  // nothing was selected before
  ASSERT_EQ(codes(), (std::vector<int>{kHlnSelChanging, kHlnSelChanged}));
  EXPECT_FALSE(notes_[1].hasOldItem);
  EXPECT_TRUE(notes_[1].hasNewItem);
  EXPECT_EQ(notes_[1].newIndex, 2);
  EXPECT_EQ(shownSelection(), 2);

  notes_.clear();
  // SetCurSel does not compare the new position with the old one; only the click path skips a row
  // already selected.
  EXPECT_EQ(pane_->SetCurSel(2), 2);  // the same position notifies again
  EXPECT_EQ(codes(), (std::vector<int>{kHlnSelChanging, kHlnSelChanged}));
  EXPECT_EQ(notes_[1].oldIndex, 2);

  notes_.clear();
  refuseChange_ = 1;
  // The refusal returns before selection_ or the list box is touched, so both stay at 2 and no
  // kHlnSelChanged follows.
  EXPECT_EQ(pane_->SetCurSel(0), -1);
  EXPECT_EQ(codes(), (std::vector<int>{kHlnSelChanging}));
  EXPECT_EQ(pane_->GetCurSel(), 2);
  EXPECT_EQ(shownSelection(), 2);

  refuseChange_ = 0;
  notes_.clear();
  // With three items the accepted range is -1 to 2, where -1 clears the selection.
  EXPECT_EQ(pane_->SetCurSel(3), -1);  // out of range: nothing happens
  EXPECT_EQ(pane_->SetCurSel(-2), -1);
  EXPECT_TRUE(notes_.empty());
  EXPECT_EQ(pane_->SetCurSel(-1), 2);
  EXPECT_EQ(pane_->GetCurSel(), -1);
  EXPECT_FALSE(notes_.back().hasNewItem);
}

TEST_F(PlainPaneTest, ClickSelectsUnlessTheParentKeepsIt) {
  makeReady();
  for (const char* item : {"a", "b", "c"}) pane_->AddString(item);
  pane_->SetCurSel(0);
  notes_.clear();

  clickRow(1);
  ASSERT_EQ(codes(), (std::vector<int>{kHlnClick, kHlnSelChanging, kHlnSelChanged}));
  EXPECT_EQ(notes_[0].newIndex, 1);
  EXPECT_EQ(notes_[2].oldIndex, 0);
  EXPECT_EQ(notes_[2].newIndex, 1);
  EXPECT_EQ(pane_->GetCurSel(), 1);

  notes_.clear();
  keepClick_ = 1;
  clickRow(2);
  // The list box had already moved to row 2; the pane ends each click by writing selection_ back,
  // which returns it to row 1.
  EXPECT_EQ(codes(), (std::vector<int>{kHlnClick}));
  EXPECT_EQ(pane_->GetCurSel(), 1);
  EXPECT_EQ(shownSelection(), 1);  // the list box shows the pane's selection again
}

TEST_F(PlainPaneTest, KeepsItemClassesForTheirItemsOnly) {
  makeReady();
  pane_->AddString("a");
  pane_->AddString("b");
  pane_->setItemClass(1, "ITEMSEL");
  pane_->setItemClass(5, "ITEMSEL");  // no such item
  EXPECT_EQ(pane_->itemClass(0), "");
  EXPECT_EQ(pane_->itemClass(1), "ITEMSEL");
  EXPECT_EQ(pane_->itemClass(5), "");
}

}  // namespace
}  // namespace tessaly
