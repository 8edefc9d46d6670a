// SPDX-License-Identifier: GPL-3.0-or-later
// The browser pane's navigation events. Event arguments arrive in reverse order
// (rgvarg[0] is the last one), the out-arguments by reference.
#include "finder/win/navigationsink.h"

#include <exdisp.h>
#include <exdispid.h>
#include <wchar.h>

namespace tessaly {
namespace {

// The text of an event argument, which the control passes as a BSTR or as a reference
// to a VARIANT holding one.
std::wstring argumentText(const VARIANT& argument) {
  const VARIANT* value = &argument;
  if (value->vt == (VT_VARIANT | VT_BYREF) && value->pvarVal != nullptr) {
    value = value->pvarVal;
  }
  if (value->vt == VT_BSTR && value->bstrVal != nullptr) {
    return std::wstring(value->bstrVal, SysStringLen(value->bstrVal));
  }
  if (value->vt == (VT_BSTR | VT_BYREF) && value->pbstrVal != nullptr &&
      *value->pbstrVal != nullptr) {
    return std::wstring(*value->pbstrVal, SysStringLen(*value->pbstrVal));
  }
  return std::wstring();
}

void cancel(VARIANT& argument) {
  if (argument.vt == (VT_BOOL | VT_BYREF) && argument.pboolVal != nullptr) {
    *argument.pboolVal = VARIANT_TRUE;
  }
}

}  // namespace

bool isListPageAddress(const std::wstring& address) {
  return _wcsnicmp(address.c_str(), L"res:", 4) == 0 ||
         _wcsnicmp(address.c_str(), L"about:", 6) == 0;
}

NavigationSink::NavigationSink(LinkOpener openLink, FailureHandler loadFailed)
    : openLink_(std::move(openLink)), loadFailed_(std::move(loadFailed)) {}

void NavigationSink::detach() {
  openLink_ = nullptr;
  loadFailed_ = nullptr;
}

STDMETHODIMP NavigationSink::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) NavigationSink::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) NavigationSink::Release() {
  LONG left = InterlockedDecrement(&references_);
  if (left == 0) {
    delete this;
  }
  return left;
}

STDMETHODIMP NavigationSink::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = 0;
  return S_OK;
}

STDMETHODIMP NavigationSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) {
    *info = nullptr;
  }
  return DISP_E_BADINDEX;
}

STDMETHODIMP NavigationSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;  // events are sent by number only
}

STDMETHODIMP NavigationSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                    VARIANT*, EXCEPINFO*, UINT*) {
  if (params == nullptr) {
    return E_INVALIDARG;
  }
  switch (id) {
    case DISPID_BEFORENAVIGATE2: {
      // (browser, URL, flags, target frame, post data, headers, cancel)
      if (params->cArgs != 7) {
        return DISP_E_BADPARAMCOUNT;
      }
      std::wstring address = argumentText(params->rgvarg[5]);
      if (!isListPageAddress(address)) {
        cancel(params->rgvarg[0]);
        if (openLink_ && !address.empty()) {
          openLink_(address);
        }
      }
      return S_OK;
    }
    case DISPID_NEWWINDOW3: {
      // (new browser out, cancel, flags, opener's URL, URL)
      if (params->cArgs != 5) {
        return DISP_E_BADPARAMCOUNT;
      }
      cancel(params->rgvarg[3]);
      std::wstring address = argumentText(params->rgvarg[0]);
      if (openLink_ && !address.empty()) {
        openLink_(address);
      }
      return S_OK;
    }
    case DISPID_NAVIGATEERROR:
      if (loadFailed_) {
        loadFailed_();
      }
      return S_OK;
    default:
      return S_OK;
  }
}

}  // namespace tessaly
