// SPDX-License-Identifier: GPL-3.0-or-later
// What every Explorer extension DLL shares as an in-process COM server: its module
// handle and path, the count of live objects and server locks, and how its one class
// is created.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <string>

namespace tessaly::shell {

// The DLL's module handle, set by DllMain at process attach.
void setServerModule(HMODULE module);
HMODULE serverModule();

// The DLL's own full path (GetModuleFileName), empty when the system cannot tell.
std::string serverModulePath();

// Live objects and LockServer locks; interlocked, safe from any thread.
void objectCreated();
void objectDestroyed();
void lockServer(bool lock);
// True when no object is alive and no lock is held (DllCanUnloadNow's S_OK).
bool serverCanUnload();

// Creates one object of the DLL's class and asks it for `iid`.
using ObjectCreator = HRESULT (*)(REFIID iid, void** object);

}  // namespace tessaly::shell
