// SPDX-License-Identifier: GPL-3.0-or-later
// The navigation watch: the list page stays, every other address goes to the opener,
// and a failed load is reported.
#include "finder/win/navigationsink.h"

#include <gtest/gtest.h>

#include <exdispid.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// Drives a NavigationSink by calling Invoke directly with hand-built event arguments, so no
// browser control is needed. The sink's two callbacks write into the fixture, and the tests
// compare these records with Invoke's result and the cancel flag it sets by reference. Each test
// gets a new fixture, hence a new sink, an empty list and a zero count.
class NavigationSinkTest : public ::testing::Test {
 protected:
  // Gives back the creator's reference, the only one held here, so the sink deletes itself while
  // the members its callbacks write to still exist. Its private destructor rules out a plain
  // delete.
  void TearDown() override { sink->Release(); }

  // Sends BeforeNavigate2 for `address` as the control does; gives whether it was
  // cancelled.
  bool beforeNavigate(const wchar_t* address) {
    VARIANT_BOOL cancelled = VARIANT_FALSE;
    VARIANT url;
    VariantInit(&url);
    url.vt = VT_BSTR;
    url.bstrVal = SysAllocString(address);
    VARIANT arguments[7];
    for (VARIANT& argument : arguments) {
      VariantInit(&argument);
    }
    // Arguments lie in reverse: the URL is the second of seven, so its index is 7 - 2 = 5, and
    // cancel, the seventh, is at 0.
    arguments[5].vt = VT_VARIANT | VT_BYREF;  // the URL, by reference
    arguments[5].pvarVal = &url;
    arguments[0].vt = VT_BOOL | VT_BYREF;  // cancel
    arguments[0].pboolVal = &cancelled;
    DISPPARAMS params{arguments, nullptr, 7, 0};
    EXPECT_EQ(sink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &params,
                           nullptr, nullptr, nullptr),
              S_OK);
    // Frees the string once; arguments[5] only points at url and owns nothing.
    VariantClear(&url);
    return cancelled == VARIANT_TRUE;
  }

  std::vector<std::wstring> opened;
  int failures = 0;
  NavigationSink* sink = new NavigationSink(
      [this](const std::wstring& address) { opened.push_back(address); },
      [this] { ++failures; });
};

TEST_F(NavigationSinkTest, KeepsTheListPageAndHandsOtherAddressesToTheOpener) {
  struct Case {
    const wchar_t* address;
    // True means both that the navigation is cancelled and that the opener gets the address.
    bool leaves;
  } cases[] = {
      {L"res://C:\\Programme\\DeskLore\\Kinfold.exe/205", false},
      {L"RES://c:\\kinfold.exe/23/205", false},
      {L"about:blank", false},
      {L"file:///C:/Dokumente/Bericht.pdf", true},
      {L"file:///C:/Dokumente/", true},
      {L"http://example.org/", true},
  };
  for (const Case& c : cases) {
    // All cases share one sink and one list, so an earlier address would spoil the next
    // comparison.
    opened.clear();
    EXPECT_EQ(beforeNavigate(c.address), c.leaves);
    EXPECT_EQ(opened, c.leaves ? std::vector<std::wstring>{c.address}
                               : std::vector<std::wstring>{});
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(NavigationSinkTest, OpensANewWindowsAddressInsteadOfTheWindow) {
  VARIANT_BOOL cancelled = VARIANT_FALSE;
  IDispatch* newBrowser = nullptr;
  VARIANT arguments[5];
  for (VARIANT& argument : arguments) {
    VariantInit(&argument);
  }
  // Of five reversed arguments, the new browser is at 4, cancel at 3 and the URL at 0. The
  // opener's URL at 1 stays empty because the sink does not read it.
  arguments[4].vt = VT_DISPATCH | VT_BYREF;
  arguments[4].ppdispVal = &newBrowser;
  arguments[3].vt = VT_BOOL | VT_BYREF;
  arguments[3].pboolVal = &cancelled;
  arguments[0].vt = VT_BSTR;
  arguments[0].bstrVal = SysAllocString(L"file:///C:/a.txt");
  DISPPARAMS params{arguments, nullptr, 5, 0};
  EXPECT_EQ(sink->Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                         nullptr, nullptr),
            S_OK);
  // The sink has already copied the text into a wstring, so the entry in opened outlives this
  // string.
  VariantClear(&arguments[0]);
  EXPECT_EQ(cancelled, VARIANT_TRUE);
  EXPECT_EQ(opened, std::vector<std::wstring>{L"file:///C:/a.txt"});
}

TEST_F(NavigationSinkTest, ReportsAFailedLoadAndIgnoresOtherEvents) {
  VARIANT arguments[5];
  for (VARIANT& argument : arguments) {
    VariantInit(&argument);
  }
  DISPPARAMS params{arguments, nullptr, 5, 0};
  EXPECT_EQ(sink->Invoke(DISPID_NAVIGATEERROR, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                         nullptr, nullptr),
            S_OK);
  EXPECT_EQ(failures, 1);
  // The block itself is not null, so Invoke gets past its E_INVALIDARG check and, for
  // BeforeNavigate2, stops at the argument count before touching the null array.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(sink->Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr,
                         nullptr, nullptr),
            S_OK);
  // A malformed BeforeNavigate2 neither cancels nor opens anything.
  EXPECT_EQ(sink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr,
                         nullptr, nullptr),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(opened.empty());
}

TEST_F(NavigationSinkTest, ReachesNobodyOnceDetachedButStillKeepsThePage) {
  sink->detach();
  // Still cancelled, because Invoke sets the flag before it tests whether an opener is left.
  EXPECT_TRUE(beforeNavigate(L"file:///C:/x.pdf"));
  VARIANT arguments[5];
  for (VARIANT& argument : arguments) {
    VariantInit(&argument);
  }
  DISPPARAMS params{arguments, nullptr, 5, 0};
  sink->Invoke(DISPID_NAVIGATEERROR, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
               nullptr);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tessaly
