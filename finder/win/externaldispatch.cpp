// SPDX-License-Identifier: GPL-3.0-or-later
// window.external of the list page: name look-up, argument checks and the INDEX read.
#include "finder/win/externaldispatch.h"

#include <mshtml.h>
#include <wchar.h>

#include <cerrno>
#include <cstdlib>

namespace tessaly {
namespace {

struct MethodName {
  const wchar_t* name;
  ExternalMethod method;
  UINT argumentCount;
};

constexpr MethodName kMethods[] = {
    {L"OnClick", ExternalMethod::kOnClick, 1},
    {L"OnMouseOver", ExternalMethod::kOnMouseOver, 1},
    {L"OnMouseOut", ExternalMethod::kOnMouseOut, 1},
    {L"OnMouseMove", ExternalMethod::kOnMouseMove, 1},
    {L"OnInitialize", ExternalMethod::kOnInitialize, 0},
};

const MethodName* methodById(DISPID id) {
  for (const MethodName& entry : kMethods) {
    if (static_cast<DISPID>(entry.method) == id) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

int elementIndex(IDispatch* element) {
  if (element == nullptr) {
    return -1;
  }
  IHTMLElement* html = nullptr;
  if (FAILED(element->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&html))) ||
      html == nullptr) {
    return -1;
  }
  VARIANT value;
  VariantInit(&value);
  BSTR name = SysAllocString(L"INDEX");
  HRESULT read = html->getAttribute(name, 0, &value);
  SysFreeString(name);
  html->Release();
  int index = -1;
  // The page may hand the attribute back as text or, having parsed it, as a number:
  // both go through the text form, so "12abc" or "" are no index either way.
  if (SUCCEEDED(read) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BSTR)) &&
      value.bstrVal != nullptr && value.bstrVal[0] != L'\0') {
    wchar_t* end = nullptr;
    // long is 32 bits here and would saturate: read wider and check the range.
    errno = 0;
    long long number = wcstoll(value.bstrVal, &end, 10);
    if (*end == L'\0' && errno == 0 && number >= 0 && number <= 0x7fffffff) {
      index = static_cast<int>(number);
    }
  }
  VariantClear(&value);
  return index;
}

STDMETHODIMP ExternalDispatch::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP ExternalDispatch::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = 0;
  return S_OK;
}

STDMETHODIMP ExternalDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) {
    *info = nullptr;
  }
  return DISP_E_BADINDEX;
}

STDMETHODIMP ExternalDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount,
                                             LCID, DISPID* ids) {
  if (iid != IID_NULL) {
    return DISP_E_UNKNOWNINTERFACE;
  }
  if (names == nullptr || ids == nullptr) {
    return E_POINTER;
  }
  if (nameCount == 0) {
    return S_OK;
  }
  HRESULT outcome = S_OK;
  ids[0] = DISPID_UNKNOWN;
  for (const MethodName& entry : kMethods) {
    if (names[0] != nullptr && _wcsicmp(names[0], entry.name) == 0) {
      ids[0] = static_cast<DISPID>(entry.method);
    }
  }
  if (ids[0] == DISPID_UNKNOWN) {
    outcome = DISP_E_UNKNOWNNAME;
  }
  // Further names would be argument names; no method takes named arguments.
  for (UINT i = 1; i < nameCount; ++i) {
    ids[i] = DISPID_UNKNOWN;
    outcome = DISP_E_UNKNOWNNAME;
  }
  return outcome;
}

STDMETHODIMP ExternalDispatch::Invoke(DISPID id, REFIID iid, LCID, WORD flags,
                                      DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                      UINT* argumentError) {
  if (iid != IID_NULL) {
    return DISP_E_UNKNOWNINTERFACE;
  }
  const MethodName* method = methodById(id);
  if (method == nullptr || (flags & DISPATCH_METHOD) == 0) {
    return DISP_E_MEMBERNOTFOUND;
  }
  if (params == nullptr) {
    return E_INVALIDARG;
  }
  if (params->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  if (params->cArgs != method->argumentCount) {
    return DISP_E_BADPARAMCOUNT;
  }
  int index = -1;
  if (method->argumentCount == 1) {
    // Script engines may pass the element by reference; the conversion takes either.
    VARIANT element;
    VariantInit(&element);
    if (FAILED(VariantChangeType(&element, &params->rgvarg[0], 0, VT_DISPATCH)) ||
        element.pdispVal == nullptr) {
      VariantClear(&element);
      if (argumentError != nullptr) {
        *argumentError = 0;
      }
      return DISP_E_TYPEMISMATCH;
    }
    index = elementIndex(element.pdispVal);
    VariantClear(&element);
  }
  if (result != nullptr) {
    VariantInit(result);
  }
  if (handler_) {
    handler_(method->method, index);
  }
  return S_OK;
}

}  // namespace tessaly
