// SPDX-License-Identifier: GPL-3.0-or-later
// The class factory of an extension DLL's one class, handed out by DllGetClassObject.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "shellext/win/comobject.h"
#include "shellext/win/comserver.h"

namespace tessaly::shell {

// CreateInstance refuses aggregation (CLASS_E_NOAGGREGATION) and calls the creator;
// LockServer counts server locks. The factory itself counts as a live object, so the
// DLL stays loaded while one is held. Reference counted like any object.
class ClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(ObjectCreator creator) : creator_(creator) {}

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  ~ClassFactory() override = default;
  void* findInterface(REFIID iid) override;

  ObjectCreator creator_;
};

}  // namespace tessaly::shell
