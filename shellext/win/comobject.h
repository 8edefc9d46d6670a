// SPDX-License-Identifier: GPL-3.0-or-later
// The COM plumbing every object of the extension DLLs shares: reference counting, the
// server's live-object count, QueryInterface over a table the object supplies, IDispatch
// from the DLL's type library, and creation with a first interface for the caller.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <unknwn.h>

#include <new>
#include <utility>

#include "shellext/win/comserver.h"
#include "shellext/win/typeinfo.h"

namespace tessaly::shell {

// Base of a COM object that implements Identity and Others. IUnknown answers with the
// Identity base; every other interface comes from findInterface. Starts with one
// reference and is deleted by the Release that drops the last; counts as a live object
// of the server (serverCanUnload) from construction to destruction. The count itself is
// interlocked, so AddRef and Release are safe from any thread.
template <typename Identity, typename... Others>
class ComObject : public Identity, public Others... {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = IsEqualIID(iid, IID_IUnknown) ? static_cast<Identity*>(this) : findInterface(iid);
    if (*object == nullptr) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      delete this;
    }
    return left;
  }

 protected:
  ComObject() { objectCreated(); }
  virtual ~ComObject() { objectDestroyed(); }

  // The object's pointer for `iid` (cast to that interface's base), or null when it
  // does not implement it. Called for every interface but IUnknown.
  virtual void* findInterface(REFIID iid) = 0;

 private:
  LONG references_ = 1;
};

// Base of an extension object: IDispatch for its dual interface, served from the DLL's
// type library, and the interfaces Others. IDispatch and the dual interface answer with
// the IDispatch base, the object's identity; the rest comes from extensionInterface.
template <typename... Others>
class DispatchObject : public ComObject<IDispatch, Others...> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return dispatchTypeInfo(dualInterface_, index, info);
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return dispatchIdsOfNames(dualInterface_, names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    return dispatchInvoke(this, dualInterface_, member, flags, parameters, result, exception,
                          argumentError);
  }

 protected:
  explicit DispatchObject(REFIID dualInterface) : dualInterface_(dualInterface) {}

  // The object's pointer for one of Others, or null.
  virtual void* extensionInterface(REFIID iid) = 0;

 private:
  void* findInterface(REFIID iid) final {
    if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, dualInterface_)) {
      return static_cast<IDispatch*>(this);
    }
    return extensionInterface(iid);
  }

  IID dualInterface_;
};

// Creates an Object from `arguments` and asks it for `iid` into `object`; the object
// then holds only the reference handed out, and is gone again when `iid` is refused.
// E_OUTOFMEMORY when it cannot be allocated.
template <typename Object, typename... Arguments>
HRESULT createComObject(REFIID iid, void** object, Arguments&&... arguments) {
  auto* created = new (std::nothrow) Object(std::forward<Arguments>(arguments)...);
  if (created == nullptr) {
    return E_OUTOFMEMORY;
  }
  HRESULT result = created->QueryInterface(iid, object);
  created->Release();
  return result;
}

}  // namespace tessaly::shell
