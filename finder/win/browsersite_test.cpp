// SPDX-License-Identifier: GPL-3.0-or-later
// The container site: its interface table and counting, what it tells the browser about
// the host, and the external object it hands to the page.
#include "finder/win/browsersite.h"

#include <gtest/gtest.h>

#include "finder/win/externaldispatch.h"

namespace tessaly {
namespace {

// An external object that counts its references, to see the site hand one out.
class CountedDispatch final : public IDispatch {
 public:
  // Starts at 1 for the test's own hold. The object lives on the stack, so the count is only read
  // and never triggers a deletion.
  LONG references = 1;
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return E_NOTIMPL;
  }
};

// Queries one site for a table of interfaces, offered and refused, and reads the shared count from
// the return values of Release. Between cases the count must be back at 1, or every later figure
// shifts.
TEST(BrowserSite, AnswersForTheContainerInterfacesWithOneIdentityAndOneCount) {
  BrowserSite* site = new BrowserSite(nullptr, nullptr);
  struct Case {
    const char* name;
    const IID* iid;
    bool offered;
  } cases[] = {
      {"IUnknown", &IID_IUnknown, true},
      {"IOleClientSite", &IID_IOleClientSite, true},
      {"IOleWindow", &IID_IOleWindow, true},
      {"IOleInPlaceSite", &IID_IOleInPlaceSite, true},
      {"IOleInPlaceUIWindow", &IID_IOleInPlaceUIWindow, true},
      {"IOleInPlaceFrame", &IID_IOleInPlaceFrame, true},
      {"IDocHostUIHandler", &IID_IDocHostUIHandler, true},
      {"IDispatch", &IID_IDispatch, false},
      {"IOleInPlaceSiteEx", &IID_IOleInPlaceSiteEx, false},
      {"IOleContainer", &IID_IOleContainer, false},
  };
  IUnknown* identity = nullptr;
  ASSERT_EQ(site->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  // The query raised the count from 1 to 2 and this Release returns it to 1. The pointer stays
  // valid for the comparisons below because the creator's reference is still held.
  EXPECT_EQ(identity->Release(), 1u);
  for (const Case& c : cases) {
    // A non-null filler, so that a refused query is seen to write null instead of leaving the
    // pointer as it was.
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    HRESULT outcome = site->QueryInterface(*c.iid, reinterpret_cast<void**>(&object));
    if (!c.offered) {
      EXPECT_EQ(outcome, E_NOINTERFACE) << c.name;
      EXPECT_EQ(object, nullptr) << c.name;
      continue;
    }
    ASSERT_EQ(outcome, S_OK) << c.name;
    // Each interface leads back to the same object and adds to the same count.
    IUnknown* back = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, identity) << c.name;
    // The count goes from 1 to 2 with `object` and to 3 with `back`; the two releases then report
    // 2 and 1.
    EXPECT_EQ(back->Release(), 2u) << c.name;
    EXPECT_EQ(object->Release(), 1u) << c.name;
  }
  // The last release deletes the site, whose private destructor rules out a plain delete or a
  // stack object here.
  EXPECT_EQ(site->Release(), 0u);
}

TEST(BrowserSite, TellsTheBrowserAboutTheHost) {
  // A made-up handle is enough here: the calls in this test only store it and hand it back, and
  // none passes it to a window function.
  HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  BrowserSite* site = new BrowserSite(window, nullptr);

  DOCHOSTUIINFO info{};
  info.cbSize = sizeof info;
  ASSERT_EQ(site->GetHostInfo(&info), S_OK);
  // Dialog behaviour, no help menu, no 3-D border: the list pages' host flags 7.
  EXPECT_EQ(info.dwFlags, 7u);
  // The number pins the value the browser receives, 1 + 2 + 4 = 7, while this line ties it to the
  // shared constant.
  EXPECT_EQ(info.dwFlags, kListPageHostFlags);
  // S_OK: the host has shown the context menu, which is none.
  POINT point{5, 5};
  EXPECT_EQ(site->ShowContextMenu(CONTEXT_MENU_DEFAULT, &point, nullptr, nullptr), S_OK);
  // The browser handles its own keys.
  MSG message{};
  // The site has two overloads of this name, the frame's with two arguments and the document
  // host's with three; the cast selects the host's interface.
  EXPECT_EQ(static_cast<IDocHostUIHandler*>(site)->TranslateAccelerator(&message, nullptr, 0),
            S_FALSE);

  HWND reported = nullptr;
  EXPECT_EQ(static_cast<IOleInPlaceSite*>(site)->GetWindow(&reported), S_OK);
  EXPECT_EQ(reported, window);
  EXPECT_EQ(site->CanInPlaceActivate(), S_OK);
  IOleContainer* container = reinterpret_cast<IOleContainer*>(1);
  EXPECT_EQ(site->GetContainer(&container), E_NOINTERFACE);
  EXPECT_EQ(container, nullptr);
  EXPECT_EQ(site->Release(), 0u);
}

// Follows the external object's count through a handout, a replacement and a removal. GetExternal
// adds a reference for the caller, whereas setExternal only swaps the pointer and leaves both
// counts alone.
TEST(BrowserSite, GivesThePageItsExternalObjectWithAReference) {
  CountedDispatch external;
  BrowserSite* site = new BrowserSite(nullptr, &external);
  IDispatch* given = nullptr;
  ASSERT_EQ(site->GetExternal(&given), S_OK);
  EXPECT_EQ(given, &external);
  // One from the start plus one added by GetExternal; the release that follows brings it back to
  // 1.
  EXPECT_EQ(external.references, 2);
  given->Release();

  ExternalDispatch pageExternal{nullptr};
  site->setExternal(&pageExternal);
  ASSERT_EQ(site->GetExternal(&given), S_OK);
  EXPECT_EQ(given, static_cast<IDispatch*>(&pageExternal));

  site->setExternal(nullptr);
  given = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(site->GetExternal(&given), S_FALSE);
  EXPECT_EQ(given, nullptr);
  // Still 1 after two replacements: the site owns no reference to the external object, so it has
  // none to give back.
  EXPECT_EQ(external.references, 1);
  site->Release();
}

// Needs a real window, because GetWindowContext takes the control's rectangle from the window's
// client area.
TEST(BrowserSite, PlacesTheControlOverTheWholeWindow) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 300, 200, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) {
    GTEST_SKIP() << "no window can be created: the system has no display driver";
  }
  BrowserSite* site = new BrowserSite(window, nullptr);
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
  RECT position{};
  RECT clip{};
  OLEINPLACEFRAMEINFO frameInfo{};
  frameInfo.cb = sizeof frameInfo;
  ASSERT_EQ(site->GetWindowContext(&frame, &document, &position, &clip, &frameInfo), S_OK);
  // The expected area is read from the window, since 300 by 200 is the outer size and a frame can
  // make the client area smaller.
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_TRUE(EqualRect(&position, &client));
  EXPECT_TRUE(EqualRect(&clip, &client));
  EXPECT_EQ(frameInfo.hwndFrame, window);
  EXPECT_EQ(frameInfo.cAccelEntries, 0u);
  EXPECT_EQ(document, nullptr);
  ASSERT_NE(frame, nullptr);
  // The frame is the site itself and was handed out with a reference.
  EXPECT_EQ(frame->Release(), 1u);
  EXPECT_EQ(site->Release(), 0u);
  DestroyWindow(window);
}

}  // namespace
}  // namespace tessaly
