// Module state and class factory of the extension DLLs. The counts are process-wide and
// touched from any Explorer thread, hence the interlocked operations.
#include "shellext/win/comserver.h"

namespace tessaly::shell {
namespace {

HMODULE module = nullptr;
LONG liveObjects = 0;
LONG serverLocks = 0;

}  // namespace

void setServerModule(HMODULE handle) { module = handle; }
HMODULE serverModule() { return module; }

std::string serverModulePath() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return std::string();
  }
  return std::string(path, length);
}

void objectCreated() { InterlockedIncrement(&liveObjects); }
void objectDestroyed() { InterlockedDecrement(&liveObjects); }
void lockServer(bool lock) {
  if (lock) {
    InterlockedIncrement(&serverLocks);
  } else {
    InterlockedDecrement(&serverLocks);
  }
}
bool serverCanUnload() {
  return InterlockedCompareExchange(&liveObjects, 0, 0) == 0 &&
         InterlockedCompareExchange(&serverLocks, 0, 0) == 0;
}

// The factory itself counts as a live object, so the DLL stays while one is held.
ClassFactory::ClassFactory(ObjectCreator creator) : creator_(creator) { objectCreated(); }
ClassFactory::~ClassFactory() { objectDestroyed(); }

STDMETHODIMP ClassFactory::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) ClassFactory::Release() {
  LONG left = InterlockedDecrement(&references_);
  if (left == 0) {
    delete this;
  }
  return left;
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
