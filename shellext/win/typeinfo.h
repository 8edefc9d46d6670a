// SPDX-License-Identifier: GPL-3.0-or-later
// IDispatch of the extensions' dual interfaces, served from the type library that the
// DLL carries as its resource TYPELIB 1.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace tessaly::shell {

// The type information of `dualInterface` from the DLL's own type library, with a
// reference for the caller; null when the library cannot be loaded.
ITypeInfo* loadOwnTypeInfo(REFIID dualInterface);

// The four IDispatch methods for an object whose dual interface has no methods of its
// own: one type information, names and calls resolved through it.
HRESULT dispatchTypeInfo(REFIID dualInterface, UINT index, ITypeInfo** info);
HRESULT dispatchIdsOfNames(REFIID dualInterface, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT dispatchInvoke(IDispatch* self, REFIID dualInterface, DISPID member, WORD flags,
                       DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                       UINT* argumentError);

}  // namespace tessaly::shell
