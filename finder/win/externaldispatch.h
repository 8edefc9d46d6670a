// SPDX-License-Identifier: GPL-3.0-or-later
// The page's window.external in the finder's browser pane: an IDispatch that answers the
// page's five host calls by name and hands each one to the pane with the item's INDEX.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>

namespace tessaly {

// The host calls the list page makes, numbered as the page's name look-ups give them.
enum class ExternalMethod : DISPID {
  kOnClick = 1,
  kOnMouseOver = 2,
  kOnMouseOut = 3,
  kOnMouseMove = 4,
  kOnInitialize = 5,
};

// The INDEX attribute of a page element (an IHTMLElement behind `element`), read as text
// and taken as a decimal number; -1 when the element has none or it is not a number.
int elementIndex(IDispatch* element);

// Answers GetIDsOfNames for OnClick, OnMouseOver, OnMouseOut, OnMouseMove and
// OnInitialize without regard to letter case, and Invoke for their numbers: each valid
// call reaches the handler with the method and the INDEX of its element argument (-1
// for OnInitialize or an element without a readable INDEX). Calls with named
// arguments, the wrong number of arguments or an argument that is no object are refused
// with the matching DISP_E_* error and do not reach the handler.
// The object answers for IUnknown and IDispatch only and offers no type information.
// It is not reference-counted: it belongs to the pane that owns it, which outlives every
// reference the browser holds (the browser is closed first). GUI thread only.
class ExternalDispatch final : public IDispatch {
 public:
  using Handler = std::function<void(ExternalMethod method, int index)>;

  explicit ExternalDispatch(Handler handler) : handler_(std::move(handler)) {}
  ExternalDispatch(const ExternalDispatch&) = delete;
  ExternalDispatch& operator=(const ExternalDispatch&) = delete;
  virtual ~ExternalDispatch() = default;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

 private:
  Handler handler_;
};

}  // namespace tessaly
