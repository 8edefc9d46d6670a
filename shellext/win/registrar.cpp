// SPDX-License-Identifier: GPL-3.0-or-later
// Applying the registration tables: the same effect as a registrar script, written as
// plain registry calls.
#include "shellext/win/registrar.h"

#include <oleauto.h>

namespace tessaly::shell {
namespace {

// Turns nested key tables into registry calls. Writing goes parent first and stops at the first
// failure, while removal goes children first and carries on past errors, since a parent can be
// judged empty only once its subkeys are processed. The removal rule in each entry decides what
// both directions may delete. Separate functions maintain the approved list and the type library,
// which are not part of the tables.
HRESULT fromError(LONG error) { return HRESULT_FROM_WIN32(static_cast<DWORD>(error)); }

// A null name sets the key's default value. The size counts the terminator, as REG_SZ requires:
// "Apartment" is written as 10 bytes.
LONG setString(HKEY key, const char* name, const std::string& data) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>(data.size() + 1));
}

HRESULT writeKey(HKEY parent, const RegistryKey& entry) {
  if (entry.removal == Removal::kForceRemove) {
    RegDeleteTreeA(parent, entry.name.c_str());  // gone already is fine
  }
  HKEY key = nullptr;
  // Opens the key if it exists and creates it otherwise, so shared NoRemove keys keep what others
  // stored in them. A failure comes back as an HRESULT, for example error 5 (access denied) as
  // 0x80070005.
  LONG result = RegCreateKeyExA(parent, entry.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) {
    return fromError(result);
  }
  HRESULT outcome = S_OK;
  if (entry.defaultValue) {
    result = setString(key, nullptr, *entry.defaultValue);
    if (result != ERROR_SUCCESS) outcome = fromError(result);
  }
  for (const RegistryValue& value : entry.values) {
    // After a failure the remaining values and subkeys are skipped rather than returned from, so
    // that the key is closed in one place below.
    if (SUCCEEDED(outcome)) {
      result = setString(key, value.name.c_str(), value.data);
      if (result != ERROR_SUCCESS) outcome = fromError(result);
    }
  }
  for (const RegistryKey& subkey : entry.subkeys) {
    if (SUCCEEDED(outcome)) outcome = writeKey(key, subkey);
  }
  RegCloseKey(key);
  return outcome;
}

// A failed query counts as no subkeys.
bool hasSubkeys(HKEY key) {
  DWORD count = 0;
  return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         count > 0;
}

void removeKey(HKEY parent, const RegistryKey& entry) {
  if (entry.removal == Removal::kForceRemove) {
    RegDeleteTreeA(parent, entry.name.c_str());
    // Covers a key that is still there after its contents were deleted; the result is ignored
    // because it may be gone already.
    RegDeleteKeyA(parent, entry.name.c_str());
    return;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExA(parent, entry.name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return;
  }
  // Subkeys go first: the check for remaining subkeys below must see only what this table did not
  // remove.
  for (const RegistryKey& subkey : entry.subkeys) {
    removeKey(key, subkey);
  }
  const bool keep = entry.removal == Removal::kNoRemove;
  if (keep) {
    // A kept key loses the named values this table gave it, not its default value,
    // which other registrations may share.
    for (const RegistryValue& value : entry.values) {
      RegDeleteValueA(key, value.name.c_str());
    }
  }
  const bool shared = hasSubkeys(key);  // subkeys of other registrations stay
  RegCloseKey(key);
  // For example, a ProgID key whose CLSID and CurVer subkeys were just removed is deleted here,
  // but it stays if another program added a subkey to it.
  if (!keep && !shared) {
    RegDeleteKeyA(parent, entry.name.c_str());
  }
}

}  // namespace

HRESULT applyRegistration(HKEY root, const std::vector<RegistryKey>& keys) {
  for (const RegistryKey& entry : keys) {
    HRESULT outcome = writeKey(root, entry);
    // Entries written before the failure stay in the registry.
    if (FAILED(outcome)) {
      return outcome;
    }
  }
  return S_OK;
}

void applyRemoval(HKEY root, const std::vector<RegistryKey>& keys) {
  for (const RegistryKey& entry : keys) {
    removeKey(root, entry);
  }
}

HRESULT approveExtension(const std::string& classIdText, const std::string& text) {
  HKEY key = nullptr;
  // Asks for KEY_SET_VALUE alone, the one right that writing the value needs.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kApprovedListKey, 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return E_ACCESSDENIED;
  }
  LONG result = setString(key, classIdText.c_str(), text);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? S_OK : E_ACCESSDENIED;
}

void withdrawApproval(const std::string& classIdText) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kApprovedListKey, 0, KEY_SET_VALUE, &key) ==
      ERROR_SUCCESS) {
    RegDeleteValueA(key, classIdText.c_str());
    RegCloseKey(key);
  }
}

HRESULT registerOwnTypeLibrary(const std::string& modulePath) {
  wchar_t widePath[MAX_PATH] = {};
  // The buffer holds 259 UTF-16 units and the terminator; a longer path makes the conversion
  // return 0 and ends here.
  if (MultiByteToWideChar(CP_ACP, 0, modulePath.c_str(), -1, widePath, MAX_PATH) == 0) {
    return E_FAIL;
  }
  ITypeLib* library = nullptr;
  // REGKIND_NONE loads the library without registering it, which leaves registration to the
  // explicit call below and its result to the caller.
  HRESULT outcome = LoadTypeLibEx(widePath, REGKIND_NONE, &library);
  if (FAILED(outcome)) {
    return outcome;
  }
  outcome = RegisterTypeLib(library, widePath, nullptr);
  library->Release();
  return outcome;
}

void unregisterTypeLibrary(REFGUID libraryId) {
  using Unregister = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);
  HMODULE automation = LoadLibraryA("oleaut32.dll");
  if (automation == nullptr) {
    return;
  }
  auto unregister = reinterpret_cast<Unregister>(
      reinterpret_cast<void*>(GetProcAddress(automation, "UnRegisterTypeLib")));
  if (unregister != nullptr) {
    // The system kind follows the pointer size of this build, so a 64-bit DLL removes the win64
    // entry and a 32-bit DLL the win32 one. The call has to come before FreeLibrary, which may
    // unload the code behind the pointer.
    unregister(libraryId, 1, 0, 0x0409, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
  }
  FreeLibrary(automation);
}

}  // namespace tessaly::shell
