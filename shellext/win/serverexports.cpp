// SPDX-License-Identifier: GPL-3.0-or-later
// The four exported functions of an extension DLL and its entry point; the DLL's own
// definition (thisServer) supplies the class, its creator and its tables.
#include <windows.h>
#include <olectl.h>

#include "shellext/win/classfactory.h"
#include "shellext/win/comobject.h"
#include "shellext/win/serverdefinition.h"

using tessaly::shell::thisServer;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    tessaly::shell::setServerModule(instance);
    DisableThreadLibraryCalls(instance);  // no per-thread state to set up
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() { return tessaly::shell::serverCanUnload() ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, LPVOID* object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (!IsEqualCLSID(classId, thisServer().classId)) {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return tessaly::shell::createComObject<tessaly::shell::ClassFactory>(
      iid, object, thisServer().createObject);
}

STDAPI DllRegisterServer() {
  const tessaly::shell::ServerDefinition& server = thisServer();
  // GetVersion's high bit is clear on the NT family, which alone has the approved list;
  // a refused approval registers nothing else.
  if ((GetVersion() & 0x80000000u) == 0) {
    HRESULT approved = tessaly::shell::approveExtension(server.classIdText, server.approvedText);
    if (FAILED(approved)) {
      return approved;
    }
  }
  const std::string modulePath = tessaly::shell::serverModulePath();
  HRESULT outcome =
      tessaly::shell::applyRegistration(HKEY_CLASSES_ROOT, server.classesKeys(modulePath));
  if (FAILED(outcome)) {
    return outcome;
  }
  return tessaly::shell::registerOwnTypeLibrary(modulePath);
}

STDAPI DllUnregisterServer() {
  const tessaly::shell::ServerDefinition& server = thisServer();
  if ((GetVersion() & 0x80000000u) == 0) {
    tessaly::shell::withdrawApproval(server.classIdText);
  }
  tessaly::shell::applyRemoval(HKEY_CLASSES_ROOT,
                               server.classesKeys(tessaly::shell::serverModulePath()));
  tessaly::shell::unregisterTypeLibrary(server.libraryId);
  return S_OK;
}
