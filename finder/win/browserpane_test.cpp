// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows list pane's list keeping over a recording view: positions and INDEX
// values, selection and its notifications, and the page's calls through window.external
// as the page's script makes them.
#include "finder/win/browserpane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "finder/win/testsupport/testelement.h"

namespace tessaly {
namespace {

using testing::invokeMethod;
using testing::objectArgument;
using testing::TestElement;

// Drives a pane without a browser: RecordingView takes the page's place and logs what the pane
// asks of it, while pageCalls plays the page's script through the pane's IDispatch. The fixture's
// handler logs notifications as Notes and answers with clickAnswer or selChangingAnswer, so a test
// can play a parent that refuses. Most tests begin with readyWithItems, which makes the pane ready
// and then empties the log. Comparing the log as a whole makes an extra notification fail as well
// as a missing one.
constexpr int kPaneId = 1002;

// Records what the pane asks of the page; appendItem fails while `refuseItems` is set.
class RecordingView final : public PageView {
 public:
  bool navigate(int resourceNumber) override {
    navigations.push_back(resourceNumber);
    return !refuseNavigation;
  }
  bool appendItem(const std::wstring& html) override {
    if (refuseItems) {
      return false;
    }
    items.push_back(html);
    return true;
  }
  void clearItems() override {
    items.clear();
    notice.clear();
    ++clears;
  }
  void setNotice(const std::wstring& text) override { notice = text; }
  bool setItemClass(int index, const std::wstring& className) override {
    changes.push_back(L"class " + std::to_wstring(index) + L" " + className);
    return true;
  }
  bool callItemFunction(const std::wstring& name, int index) override {
    changes.push_back(name + L" " + std::to_wstring(index));
    return true;
  }

  std::vector<int> navigations;
  std::vector<std::wstring> items;
  std::vector<std::wstring> changes;
  std::wstring notice;
  int clears = 0;
  bool refuseNavigation = false;
  bool refuseItems = false;
};

struct Note {
  int code;
  bool hasOld;
  int oldIndex;
  bool hasNew;
  int newIndex;
  bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Note& note) {
  return out << "{" << note.code << ", " << note.hasOld << ", " << note.oldIndex << ", "
             << note.hasNew << ", " << note.newIndex << "}";
}

class BrowserPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recording = std::make_unique<RecordingView>();
    // Taken before the move: the pane owns the view from then on, and this pointer is valid only
    // as long as the pane lives.
    view = recording.get();
    pane = std::make_unique<BrowserPane>(kPaneId, std::move(recording));
    pane->setNotifyHandler([this](const HlNotify& note) {
      EXPECT_EQ(note.controlId, kPaneId);
      notes.push_back({note.code, note.hasOldItem, note.oldIndex, note.hasNewItem,
                       note.newIndex});
      if (note.code == kHlnClick) {
        // A nonzero value means the parent keeps the click, and the pane selects nothing.
        return clickAnswer;
      }
      return note.code == kHlnSelChanging ? selChangingAnswer : 0;
    });
  }

  // The page calls window.external.<method>(element); OnInitialize takes no element.
  HRESULT pageCalls(const wchar_t* method, IDispatch* element = nullptr) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(method)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT found = pane->external()->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(found)) {
      // An unknown method name ends here, and the caller sees the lookup's own error code.
      return found;
    }
    return element != nullptr ? invokeMethod(pane->external(), id, {objectArgument(element)})
                              : invokeMethod(pane->external(), id, {});
  }

  // A ready pane holding `count` items, with the notifications so far forgotten.
  void readyWithItems(int count) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(pane->Attach(205));
    ASSERT_EQ(pageCalls(L"OnInitialize"), S_OK);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(pane->AddString("<B>item</B>"), i);
    }
    // Attaching and filling have logged one kHlnReady and one kHlnItemAdded per item.
    notes.clear();
  }

  RecordingView* view = nullptr;
  // Declared before notes and so destroyed after them; this works because the pane's destructor
  // drops the handler before it closes the view.
  std::unique_ptr<BrowserPane> pane;
  std::vector<Note> notes;
  int clickAnswer = 0;
  int selChangingAnswer = 0;
};

TEST_F(BrowserPaneTest, BecomesReadyWhenThePageCallsOnInitialize) {
  EXPECT_TRUE(pane->Attach(205));
  EXPECT_EQ(view->navigations, std::vector<int>{205});
  EXPECT_FALSE(pane->isReady());
  // Items before the page is there are refused and never reach the view.
  EXPECT_EQ(pane->AddString("early"), -1);
  EXPECT_TRUE(view->items.empty());

  EXPECT_EQ(pageCalls(L"oninitialize"), S_OK);
  EXPECT_TRUE(pane->isReady());
  // The two indexes of -1 that the pane passes arrive as absent items, with false and 0.
  EXPECT_EQ(notes, (std::vector<Note>{{kHlnReady, false, 0, false, 0}}));

  view->refuseNavigation = true;
  EXPECT_FALSE(pane->Attach(999));
  // The pane was ready before; Attach drops that state even when the navigation is refused.
  EXPECT_FALSE(pane->isReady());
}

TEST_F(BrowserPaneTest, HoldsBackReadyWhileDeferredUntilFinished) {
  pane->deferReady(true);
  ASSERT_TRUE(pane->Attach(205));
  ASSERT_EQ(pageCalls(L"OnInitialize"), S_OK);
  EXPECT_TRUE(pane->pageLoaded());
  EXPECT_FALSE(pane->isReady());
  EXPECT_TRUE(notes.empty());
  pane->finishDeferredReady();
  EXPECT_TRUE(pane->isReady());
  EXPECT_EQ(notes, (std::vector<Note>{{kHlnReady, false, 0, false, 0}}));
  // Once is enough.
  pane->finishDeferredReady();
  EXPECT_EQ(notes.size(), 1u);
}

TEST_F(BrowserPaneTest, AppendsWrappedItemsCountingFromZeroAgainAfterAReset) {
  readyWithItems(0);
  EXPECT_EQ(pane->AddString("<B>a</B>"), 0);
  EXPECT_EQ(pane->AddString("b"), 1);
  EXPECT_EQ(pane->AddString("c"), 2);
  EXPECT_EQ(pane->GetCount(), 3);
  EXPECT_EQ(notes, (std::vector<Note>{{kHlnItemAdded, false, 0, true, 0},
                                      {kHlnItemAdded, false, 0, true, 1},
                                      {kHlnItemAdded, false, 0, true, 2}}));
  ASSERT_EQ(view->items.size(), 3u);
  EXPECT_EQ(view->items[0],
            L"<DIV INDEX=0 onclick=\"window.external.OnClick(this)\" "
            L"onmouseover=\"window.external.OnMouseOver(this)\" "
            L"onmouseout=\"window.external.OnMouseOut(this)\"  "
            L"onmousemove=\"window.external.OnMouseMove(this)\"><B>a</B></DIV>");
  EXPECT_EQ(view->items[2].rfind(L"<DIV INDEX=2 ", 0), 0u);

  // Here -1 is the previous selection, meaning none, and not a refusal.
  ASSERT_EQ(pane->SetCurSel(1), -1);
  pane->setNotice("Keine Treffer");
  notes.clear();
  pane->ResetContent();
  // Dropping the selected item 1 sends no kHlnSelChanged, unlike SetCurSel(-1).
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(view->clears, 1);
  EXPECT_EQ(pane->GetCount(), 0);
  EXPECT_EQ(pane->GetCurSel(), -1);
  EXPECT_EQ(pane->AddString("d"), 0);
  EXPECT_EQ(view->items.back().rfind(L"<DIV INDEX=0 ", 0), 0u);
}

TEST_F(BrowserPaneTest, KeepsTheCountWhenThePageRefusesAnItem) {
  readyWithItems(1);
  view->refuseItems = true;
  EXPECT_EQ(pane->AddString("lost"), -1);
  EXPECT_EQ(pane->GetCount(), 1);
  EXPECT_TRUE(notes.empty());
  view->refuseItems = false;
  // Position 1, not 2: the refused item used up no number, so the INDEX values in the page have no
  // gap.
  EXPECT_EQ(pane->AddString("next"), 1);
}

TEST_F(BrowserPaneTest, ConvertsTheSystemsEightBitTextsForThePage) {
  readyWithItems(1);
  // The literal is split because a hex escape takes in every hex digit that follows: the e would
  // join \xdf and make a value too large for a char.
  pane->AddString("Gr\xf6\xdf" "e \xe4");
  EXPECT_NE(view->items.back().find(L"Gr\u00f6\u00dfe \u00e4"), std::wstring::npos);
  pane->setNotice("F\xfcr diese Datei gibt es keine \xe4hnlichen Dokumente.");
  EXPECT_EQ(view->notice, L"F\u00fcr diese Datei gibt es keine \u00e4hnlichen Dokumente.");
}

TEST_F(BrowserPaneTest, SelectsAfterAskingAndAlsoWhenThePositionStays) {
  readyWithItems(3);
  struct Step {
    int select;
    int refuse;  // the parent's answer to kHlnSelChanging
    int expectedResult;
    int expectedSelection;
    std::vector<Note> expectedNotes;
  } steps[] = {
      {2, 0, -1, 2,
       {{kHlnSelChanging, false, 0, true, 2}, {kHlnSelChanged, false, 0, true, 2}}},
      {2, 0, 2, 2,
       {{kHlnSelChanging, true, 2, true, 2}, {kHlnSelChanged, true, 2, true, 2}}},
      {0, 1, -1, 2, {{kHlnSelChanging, true, 2, true, 0}}},
      {-1, 0, 2, -1,
       {{kHlnSelChanging, true, 2, false, 0}, {kHlnSelChanged, true, 2, false, 0}}},
      {3, 0, -1, -1, {}},
      {-2, 0, -1, -1, {}},
  };
  // The steps build on each other. With three items, 2 is selected from nothing (result -1) and
  // then again (result 2), both times with two notifications. The refused move to 0 sends only
  // kHlnSelChanging and leaves 2 in place. Then -1 clears the selection and returns 2. The last
  // two, 3 and -2, lie outside the range -1 to 2 and are dropped before the parent is asked.
  for (const Step& step : steps) {
    notes.clear();
    selChangingAnswer = step.refuse;
    EXPECT_EQ(pane->SetCurSel(step.select), step.expectedResult) << "select " << step.select;
    EXPECT_EQ(pane->GetCurSel(), step.expectedSelection) << "select " << step.select;
    EXPECT_EQ(notes, step.expectedNotes) << "select " << step.select;
  }
}

TEST_F(BrowserPaneTest, TurnsThePagesMouseCallsIntoNotifications) {
  readyWithItems(3);
  // One INDEX is given as text and the other as a number; both kinds have to reach the pane as an
  // index.
  TestElement item1 = TestElement::withText(L"1");
  TestElement item2 = TestElement::withNumber(2);
  // With item 1 selected, the first click below meets index == selection_ and stops after
  // kHlnClick.
  ASSERT_EQ(pane->SetCurSel(1), -1);
  struct Step {
    const wchar_t* method;
    TestElement* element;
    int clickAnswer;
    std::vector<Note> expected;
  } steps[] = {
      {L"OnMouseOver", &item2, 0, {{kHlnMouseOver, false, 0, true, 2}}},
      {L"ONMOUSEMOVE", &item2, 0, {{kHlnMouseMove, false, 0, true, 2}}},
      {L"onMouseOut", &item2, 0, {{kHlnMouseOut, false, 0, true, 2}}},
      // A click on the selected item selects nothing anew.
      {L"OnClick", &item1, 0, {{kHlnClick, false, 0, true, 1}}},
      // A click the parent keeps for itself selects nothing.
      {L"OnClick", &item2, 1, {{kHlnClick, false, 0, true, 2}}},
      {L"OnClick", &item2, 0,
       {{kHlnClick, false, 0, true, 2},
        {kHlnSelChanging, true, 1, true, 2},
        {kHlnSelChanged, true, 1, true, 2}}},
  };
  // The click answered with 1 leaves item 1 selected, which is why the last click still reports 1
  // as the old item.
  for (const Step& step : steps) {
    notes.clear();
    clickAnswer = step.clickAnswer;
    EXPECT_EQ(pageCalls(step.method, step.element), S_OK) << testing::narrow(step.method);
    EXPECT_EQ(notes, step.expected) << testing::narrow(step.method);
  }
  EXPECT_EQ(pane->GetCurSel(), 2);
}

TEST_F(BrowserPaneTest, IgnoresCallsForElementsThatAreNoCurrentItem) {
  readyWithItems(2);
  VARIANT null;
  VariantInit(&null);
  null.vt = VT_NULL;
  TestElement withoutIndex(null);
  // With two items the valid positions are 0 and 1, so 2 is the first one past the end.
  TestElement removed = TestElement::withText(L"2");
  TestElement garbled = TestElement::withText(L"1x");
  for (TestElement* element : {&withoutIndex, &removed, &garbled}) {
    // The call itself succeeds: the script gets no error for an event the pane ignores.
    EXPECT_EQ(pageCalls(L"OnClick", element), S_OK);
    EXPECT_EQ(pageCalls(L"OnMouseOver", element), S_OK);
  }
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(pane->GetCurSel(), -1);
  // After a reset the old items' events find nothing either.
  TestElement first = TestElement::withText(L"0");
  // Position 0 was valid until here; with the count at 0 no index passes the range check.
  pane->ResetContent();
  EXPECT_EQ(pageCalls(L"OnClick", &first), S_OK);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(pageCalls(L"OnDoubleClick", &first), DISP_E_UNKNOWNNAME);
}

TEST_F(BrowserPaneTest, PassesClassesAndItemFunctionsForExistingItemsOnly) {
  readyWithItems(2);
  pane->setItemClass(1, "ITEMSEL");
  pane->callItemFunction("OnItemExpanding", 0);
  // 2 equals the count, and the -1 below is negative; the pane stops both, so four calls leave two
  // changes in the view.
  pane->setItemClass(2, "ITEMSEL");
  pane->callItemFunction("OnItemCollapsing", -1);
  EXPECT_EQ(view->changes,
            (std::vector<std::wstring>{L"class 1 ITEMSEL", L"OnItemExpanding 0"}));
}

}  // namespace
}  // namespace tessaly
