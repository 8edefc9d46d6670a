// SPDX-License-Identifier: GPL-3.0-or-later
// window.external of the list page: interfaces, name look-up, calls and their refusals,
// and reading an element's INDEX.
#include "finder/win/externaldispatch.h"

#include <gtest/gtest.h>

#include <ocidl.h>

#include <vector>

#include "finder/win/testsupport/testelement.h"

namespace tessaly {
namespace {

using testing::invokeMethod;
using testing::objectArgument;
using testing::PlainObject;
using testing::TestElement;

// One handler call as the fixture records it. The defaulted equality compares method and index, so
// comparing whole vectors also catches a missing, extra or reordered call.
struct Call {
  ExternalMethod method;
  int index;
  bool operator==(const Call&) const = default;
};

// Each test gets a fresh dispatch object whose handler appends to `calls`. The handler runs inside
// Invoke, before it returns, so a test can check `calls` straight after without pumping messages.
// `calls` is declared before `external` so that it is built first and destroyed last, and the
// handler never has a dead vector to write to.
class ExternalDispatchTest : public ::testing::Test {
 protected:
  std::vector<Call> calls;
  ExternalDispatch external{[this](ExternalMethod method, int index) {
    calls.push_back({method, index});
  }};
};

TEST_F(ExternalDispatchTest, AnswersForUnknownAndDispatchOnlyAndIsNotCounted) {
  struct Case {
    const IID* iid;
    HRESULT expected;
  } cases[] = {
      {&IID_IUnknown, S_OK},
      {&IID_IDispatch, S_OK},
      {&IID_IConnectionPointContainer, E_NOINTERFACE},
      {&IID_IHTMLElement, E_NOINTERFACE},
      {&IID_IOleClientSite, E_NOINTERFACE},
      {&IID_IProvideClassInfo, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // A non-null start value, so that a refusal has to write null itself to pass.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(external.QueryInterface(*c.iid, &object), c.expected);
    EXPECT_EQ(object, c.expected == S_OK ? static_cast<IDispatch*>(&external) : nullptr);
  }
  // Owned by the pane: releasing more often than it was referenced must not destroy it.
  for (int i = 0; i < 3; ++i) {
    // The object is a fixture member, not a heap allocation, so a Release that deleted it would
    // corrupt the test. The fixed non-zero result tells callers it is still alive.
    EXPECT_NE(external.Release(), 0u);
  }
  UINT typeInfos = 7;
  EXPECT_EQ(external.GetTypeInfoCount(&typeInfos), S_OK);
  EXPECT_EQ(typeInfos, 0u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  // With a type info count of 0 no index is valid, so even index 0 fails, and the out pointer is
  // still cleared.
  EXPECT_TRUE(FAILED(external.GetTypeInfo(0, 0, &info)));
  EXPECT_EQ(info, nullptr);
}

// The whole name must match apart from case: "OnClicked" and "Click" each share text with
// "OnClick" and are still unknown.
TEST_F(ExternalDispatchTest, LooksUpTheFiveNamesWithoutRegardToCase) {
  struct Case {
    const wchar_t* name;
    DISPID expected;
  } cases[] = {
      {L"OnClick", 1},        {L"onclick", 1},       {L"ONMOUSEOVER", 2},
      {L"onMouseOut", 3},     {L"OnMouseMove", 4},   {L"oninitialize", 5},
      {L"OnClicked", DISPID_UNKNOWN}, {L"Click", DISPID_UNKNOWN},
      {L"", DISPID_UNKNOWN},  {L"OnItemExpanding", DISPID_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::narrow(c.name));
    // The COM signature wants non-const strings; the cast holds because the look-up only reads
    // them.
    LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
    // 42 is neither a method number nor DISPID_UNKNOWN, so an id left unwritten fails both kinds
    // of case.
    DISPID id = 42;
    HRESULT outcome = external.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    EXPECT_EQ(outcome, c.expected == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK);
    EXPECT_EQ(id, c.expected);
  }
}

TEST_F(ExternalDispatchTest, RefusesArgumentNamesAndOtherInterfaceIds) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"OnClick"), const_cast<LPOLESTR>(L"element")};
  DISPID ids[2] = {42, 42};
  // The method name still resolves to 1 although the call as a whole fails: the second name stands
  // for an argument, and its slot gets DISPID_UNKNOWN.
  EXPECT_EQ(external.GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids),
            DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  EXPECT_EQ(external.GetIDsOfNames(IID_IDispatch, names, 1, LOCALE_USER_DEFAULT, ids),
            DISP_E_UNKNOWNINTERFACE);
}

// Text and numeric attributes must give the same kind of index: "12" parses to 12, while the
// number 3 is first converted to the text "3" and then parsed. OnInitialize takes no element, so
// its index stays at the initial -1.
TEST_F(ExternalDispatchTest, HandsEachCallOnWithTheElementsIndex) {
  TestElement first = TestElement::withText(L"0");
  TestElement twelfth = TestElement::withText(L"12");
  TestElement numbered = TestElement::withNumber(3);
  struct Case {
    DISPID id;
    IDispatch* element;  // null: no argument
    Call expected;
  } cases[] = {
      {1, &twelfth, {ExternalMethod::kOnClick, 12}},
      {2, &first, {ExternalMethod::kOnMouseOver, 0}},
      {3, &numbered, {ExternalMethod::kOnMouseOut, 3}},
      {4, &twelfth, {ExternalMethod::kOnMouseMove, 12}},
      {5, nullptr, {ExternalMethod::kOnInitialize, -1}},
  };
  for (const Case& c : cases) {
    calls.clear();
    HRESULT outcome = c.element != nullptr
                          ? invokeMethod(&external, c.id, {objectArgument(c.element)})
                          : invokeMethod(&external, c.id, {});
    EXPECT_EQ(outcome, S_OK) << "method " << c.id;
    EXPECT_EQ(calls, std::vector<Call>{c.expected}) << "method " << c.id;
  }
}

TEST_F(ExternalDispatchTest, TakesAnElementPassedByReference) {
  TestElement element = TestElement::withText(L"5");
  IDispatch* pointer = &element;
  VARIANT argument;
  VariantInit(&argument);
  // The variant holds the address of `pointer`, not the object itself; Invoke's conversion to
  // VT_DISPATCH follows it. `pointer` must therefore live until the call returns.
  argument.vt = VT_DISPATCH | VT_BYREF;
  argument.ppdispVal = &pointer;
  EXPECT_EQ(invokeMethod(&external, 1, {argument}), S_OK);
  EXPECT_EQ(calls, (std::vector<Call>{{ExternalMethod::kOnClick, 5}}));
}

// Each case breaks one rule and is otherwise valid, because Invoke stops at its first failed
// check: interface id, method and flags, named arguments, argument count, then argument type.
// Numbers 0 and 6 lie just outside the valid 1 to 5.
TEST_F(ExternalDispatchTest, RefusesBadCallsWithoutPassingThemOn) {
  TestElement element = TestElement::withText(L"1");
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 1;
  VARIANT nothing;
  VariantInit(&nothing);
  VARIANT nullObject = objectArgument(nullptr);
  VARIANT anElement = objectArgument(&element);

  struct Case {
    const char* what;
    DISPID id;
    std::vector<VARIANT> arguments;
    WORD flags;
    HRESULT expected;
  } cases[] = {
      {"number 0", 0, {anElement}, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND},
      {"number 6", 6, {anElement}, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND},
      {"property read", 1, {anElement}, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND},
      {"click without element", 1, {}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT},
      {"click with two", 1, {anElement, anElement}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT},
      {"initialize with one", 5, {anElement}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT},
      {"number for element", 2, {number}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH},
      {"nothing for element", 3, {nothing}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH},
      {"null object", 4, {nullObject}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    // DISPPARAMS holds arguments last to first; reversing here lets the cases list them in call
    // order.
    std::vector<VARIANT> reversed(c.arguments.rbegin(), c.arguments.rend());
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<UINT>(reversed.size()), 0};
    // 99 is no valid position, so a type mismatch must overwrite it with 0, the place of the sole
    // argument. The other refusals return without setting it, hence the condition below.
    UINT argumentError = 99;
    EXPECT_EQ(external.Invoke(c.id, IID_NULL, LOCALE_USER_DEFAULT, c.flags, &params, nullptr,
                              nullptr, &argumentError),
              c.expected)
        << c.what;
    if (c.expected == DISP_E_TYPEMISMATCH) {
      EXPECT_EQ(argumentError, 0u) << c.what;
    }
  }
  // Named arguments and a foreign interface id.
  DISPID named = 7;
  VARIANT one[] = {anElement};
  // The count of 1 is right for OnClick, so only the named argument can cause the refusal.
  DISPPARAMS withName{one, &named, 1, 1};
  EXPECT_EQ(external.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &withName, nullptr, nullptr,
                            nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS plain{one, nullptr, 1, 0};
  EXPECT_EQ(external.Invoke(1, IID_IDispatch, 0, DISPATCH_METHOD, &plain, nullptr, nullptr,
                            nullptr),
            DISP_E_UNKNOWNINTERFACE);
  // Nothing clears `calls` in this test, so one check at the end covers every refusal above.
  EXPECT_TRUE(calls.empty());
}

// The entire text must be a number from 0 to 0x7fffffff. "3a" fails because parsing stops at the
// "a"; 99999999999 fits the 64-bit parse but exceeds the range, so it gives -1 instead of a
// truncated index.
TEST(ElementIndex, ReadsTheIndexAttributeAsADecimalNumber) {
  VARIANT null;
  VariantInit(&null);
  null.vt = VT_NULL;
  struct Case {
    const char* what;
    TestElement element;
    int expected;
  } cases[] = {
      {"text", TestElement::withText(L"7"), 7},
      {"number", TestElement::withNumber(41), 41},
      {"large", TestElement::withText(L"123456"), 123456},
      {"empty text", TestElement::withText(L""), -1},
      {"not a number", TestElement::withText(L"x1"), -1},
      {"trailing letters", TestElement::withText(L"3a"), -1},
      {"negative", TestElement::withText(L"-4"), -1},
      {"too large", TestElement::withText(L"99999999999"), -1},
      {"no attribute", TestElement(null), -1},
      {"read fails", TestElement(null, E_FAIL), -1},
  };
  for (Case& c : cases) {
    EXPECT_EQ(elementIndex(&c.element), c.expected) << c.what;
    // Expected for failing cases too: their -1 has to come from judging the attribute, not from
    // giving up before reading it.
    EXPECT_EQ(c.element.reads(), 1) << c.what;
  }
  // These two are turned away earlier, one for lacking IHTMLElement and the other by the null
  // check.
  PlainObject notAnElement;
  EXPECT_EQ(elementIndex(&notAnElement), -1);
  EXPECT_EQ(elementIndex(nullptr), -1);
}

}  // namespace
}  // namespace tessaly
