// SPDX-License-Identifier: GPL-3.0-or-later
// Registration tables of the extensions and the code that applies them: nested keys with
// default and named string values, and the NoRemove and ForceRemove rules of removal.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tessaly::shell {

enum class Removal {
  kRemove,       // created at registration; removed at unregistration when no subkey is left
  kNoRemove,     // created if missing; unregistration leaves it (its subkeys are processed)
  kForceRemove,  // deleted with all subkeys and created anew; removed with all subkeys
};

struct RegistryValue {
  std::string name;
  std::string data;  // REG_SZ
};

struct RegistryKey {
  std::string name;  // one level, no backslash
  Removal removal = Removal::kRemove;
  std::optional<std::string> defaultValue;
  std::vector<RegistryValue> values;
  std::vector<RegistryKey> subkeys;
};

// Writes `keys` below `root`. Returns S_OK or the first failure as an HRESULT.
HRESULT applyRegistration(HKEY root, const std::vector<RegistryKey>& keys);

// Removes `keys` below `root` by their rules; a missing key is not an error.
void applyRemoval(HKEY root, const std::vector<RegistryKey>& keys);

// The approved-extension list below HKEY_LOCAL_MACHINE.
inline constexpr const char* kApprovedListKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

// Writes the value `classIdText` = `text` into the approved list; E_ACCESSDENIED when the
// key cannot be opened for setting values or the value cannot be written.
HRESULT approveExtension(const std::string& classIdText, const std::string& text);
// Deletes that value; failures are ignored.
void withdrawApproval(const std::string& classIdText);

// Registers the type library in the DLL at `modulePath` (its TYPELIB resource).
HRESULT registerOwnTypeLibrary(const std::string& modulePath);
// Unregisters a type library of version 1.0, locale 0x0409, through UnRegisterTypeLib
// looked up at run time; failures are ignored.
void unregisterTypeLibrary(REFGUID libraryId);

}  // namespace tessaly::shell
