// SPDX-License-Identifier: GPL-3.0-or-later
// For tests: a page element that carries an INDEX attribute, and a plain object that is
// no element, to hand to window.external as the page's script does.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <mshtml.h>

#include <initializer_list>
#include <string>

namespace tessaly::testing {

// Answers QueryInterface for IHTMLElement with a table whose first entries are those of
// IHTMLElement (IDispatch's, then setAttribute and getAttribute); the code under test
// reads attributes only, so the element's other eighty-odd methods are left out.
// getAttribute("INDEX") gives `index` as given (any VARIANT, e.g. text or a number), or
// fails with `readFailure` when that is set. Lives on the stack; not reference-counted.
class TestElement final : public IDispatch {
 public:
  explicit TestElement(VARIANT index, HRESULT readFailure = S_OK)
      : index_(index), readFailure_(readFailure) {}

  static TestElement withText(const wchar_t* text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return TestElement(value);
  }
  static TestElement withNumber(LONG number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return TestElement(value);
  }
  TestElement(const TestElement& other) : readFailure_(other.readFailure_) {
    VariantInit(&index_);
    VariantCopy(&index_, const_cast<VARIANT*>(&other.index_));
  }
  TestElement& operator=(const TestElement&) = delete;
  // Not virtual: a destructor entry would sit before setAttribute in the table.
  ~TestElement() { VariantClear(&index_); }

  // How often the INDEX attribute was asked for.
  int reads() const { return reads_; }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLElement) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return E_NOTIMPL;
  }
  // The two IHTMLElement entries that follow IDispatch's, in its order.
  virtual HRESULT STDMETHODCALLTYPE setAttribute(BSTR, VARIANT, LONG) { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, LONG, VARIANT* value) {
    ++reads_;
    if (readFailure_ != S_OK) {
      return readFailure_;
    }
    VariantInit(value);
    if (name == nullptr || _wcsicmp(name, L"INDEX") != 0) {
      value->vt = VT_NULL;
      return S_OK;
    }
    return VariantCopy(value, &index_);
  }

 private:
  VARIANT index_;
  HRESULT readFailure_;
  int reads_ = 0;
};

// An object the page could pass that is not an element at all.
class PlainObject final : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return E_NOTIMPL;
  }
};

// Calls method `id` of `target` the way a script calls a method with arguments
// `arguments` (given first to last; stored last to first as IDispatch expects).
inline HRESULT invokeMethod(IDispatch* target, DISPID id, std::initializer_list<VARIANT> arguments,
                            UINT* argumentError = nullptr, WORD flags = DISPATCH_METHOD) {
  VARIANT reversed[4];
  UINT count = 0;
  for (auto it = arguments.end(); it != arguments.begin() && count < 4;) {
    reversed[count++] = *--it;
  }
  DISPPARAMS params{count != 0 ? reversed : nullptr, nullptr, count, 0};
  VARIANT result;
  VariantInit(&result);
  HRESULT outcome = target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result,
                                   nullptr, argumentError);
  VariantClear(&result);
  return outcome;
}

// A short UTF-16 text in ASCII, for test messages.
inline std::string narrow(const wchar_t* text) {
  std::string ascii;
  for (; *text != L'\0'; ++text) {
    ascii.push_back(*text < 128 ? static_cast<char>(*text) : '?');
  }
  return ascii;
}

inline VARIANT objectArgument(IDispatch* object) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = object;
  return value;
}

}  // namespace tessaly::testing
