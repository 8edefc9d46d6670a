// SPDX-License-Identifier: GPL-3.0-or-later
// The class factory: creation without aggregation and the server lock count.
#include "shellext/win/classfactory.h"

namespace tessaly::shell {

void* ClassFactory::findInterface(REFIID iid) {
  return IsEqualIID(iid, IID_IClassFactory) ? static_cast<IClassFactory*>(this) : nullptr;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (outer != nullptr) {
    return CLASS_E_NOAGGREGATION;
  }
  return creator_(iid, object);
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
  lockServer(lock != FALSE);
  return S_OK;
}

}  // namespace tessaly::shell
