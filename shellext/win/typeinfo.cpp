// SPDX-License-Identifier: GPL-3.0-or-later
// Type information from the DLL's own resource, loaded per call: the extensions keep no
// state between calls, and the Explorer rarely asks.
#include "shellext/win/typeinfo.h"

#include <oleauto.h>

#include <string>

#include "shellext/win/comserver.h"

namespace tessaly::shell {

// Answers the IDispatch calls of a dual interface from the type library inside the module's own
// file. The three dispatch functions all start at loadOwnTypeInfo, which hands over one reference
// or null. The name lookup and the invocation release that reference after use, while
// dispatchTypeInfo passes it on to its caller.
ITypeInfo* loadOwnTypeInfo(REFIID dualInterface) {
  std::string path = serverModulePath();
  if (path.empty()) {
    return nullptr;
  }
  wchar_t widePath[MAX_PATH] = {};
  // The path is taken as ANSI text. The length -1 converts the terminating null too, so a path
  // that does not fit into MAX_PATH wide characters gives 0.
  if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH) == 0) {
    return nullptr;
  }
  ITypeLib* library = nullptr;
  // REGKIND_NONE loads the library without registering it.
  if (FAILED(LoadTypeLibEx(widePath, REGKIND_NONE, &library))) {
    return nullptr;
  }
  ITypeInfo* info = nullptr;
  HRESULT found = library->GetTypeInfoOfGuid(dualInterface, &info);
  library->Release();
  return SUCCEEDED(found) ? info : nullptr;
}

HRESULT dispatchTypeInfo(REFIID dualInterface, UINT index, ITypeInfo** info) {
  if (info == nullptr) {
    return E_POINTER;
  }
  *info = nullptr;
  // One type information means index 0 only; *info is already null here.
  if (index != 0) {
    return DISP_E_BADINDEX;
  }
  *info = loadOwnTypeInfo(dualInterface);
  return *info != nullptr ? S_OK : TYPE_E_CANTLOADLIBRARY;
}

HRESULT dispatchIdsOfNames(REFIID dualInterface, LPOLESTR* names, UINT count, DISPID* ids) {
  ITypeInfo* info = loadOwnTypeInfo(dualInterface);
  if (info == nullptr) {
    return TYPE_E_CANTLOADLIBRARY;
  }
  HRESULT result = DispGetIDsOfNames(info, names, count, ids);
  info->Release();
  return result;
}

HRESULT dispatchInvoke(IDispatch* self, REFIID dualInterface, DISPID member, WORD flags,
                       DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                       UINT* argumentError) {
  ITypeInfo* info = loadOwnTypeInfo(dualInterface);
  if (info == nullptr) {
    return TYPE_E_CANTLOADLIBRARY;
  }
  HRESULT outcome =
      DispInvoke(self, info, member, flags, parameters, result, exception, argumentError);
  info->Release();
  return outcome;
}

}  // namespace tessaly::shell
