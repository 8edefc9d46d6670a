// SPDX-License-Identifier: GPL-3.0-or-later
// What the extension test hosts share: a scratch install root holding a copy of the DLL,
// the DLL's exports, registry reads, a CF_HDROP data object and menu inspection.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::shell::testing {

// A fresh install root in the temp folder: <root>\DeskLore holds a copy of the DLL,
// <root>\tmp exists. Removed when destroyed (after the DLL is unloaded).
class ScratchInstall {
 public:
  ScratchInstall(const std::string& name, const std::string& builtDll);
  ~ScratchInstall();
  ScratchInstall(const ScratchInstall&) = delete;
  ScratchInstall& operator=(const ScratchInstall&) = delete;

  const std::string& root() const { return root_; }
  const std::string& dllPath() const { return dllPath_; }
  // Writes a file below the root (creating its folders); returns its full path.
  std::string writeFile(const std::string& relativePath, const std::string& contents) const;

 private:
  std::string root_;
  std::string dllPath_;
};

// The DLL's four exports, loaded from `path`.
struct ExtensionExports {
  HMODULE module = nullptr;
  HRESULT(WINAPI* registerServer)() = nullptr;
  HRESULT(WINAPI* unregisterServer)() = nullptr;
  HRESULT(WINAPI* canUnloadNow)() = nullptr;
  HRESULT(WINAPI* getClassObject)(REFCLSID, REFIID, void**) = nullptr;
};
ExtensionExports loadExports(const std::string& path);

// Registry reads below `root`; none when the key or value is missing.
std::optional<std::string> readString(HKEY root, const std::string& key,
                                      const char* valueName = nullptr);
bool keyExists(HKEY root, const std::string& key);
// Every key, value name and data below `key` as sorted text lines ("" when missing).
std::string dumpTree(HKEY root, const std::string& key);
// Sets or deletes HKLM\<productKey> "Path".
void setInstallPath(const std::string& productKey, const std::optional<std::string>& path);

// A data object that offers exactly CF_HDROP (narrow paths), as the Explorer hands one
// to IShellExtInit::Initialize. Reference counted; starts with one reference.
IDataObject* newDropDataObject(const std::vector<std::string>& paths);

// The text of each menu entry by position: "-" for a separator.
std::vector<std::string> menuEntries(HMENU menu);

// A valid 2 x 2 bitmap file.
std::string smallBitmapFile();

// Waits up to `seconds` for `path` to exist and returns its contents.
std::optional<std::string> waitForFile(const std::string& path, int seconds);

// A string of the DLL's version block (StringFileInfo 040904B0), or none.
std::optional<std::string> versionString(const std::string& path, const std::string& name);
// String resource `id` of `module`, or none.
std::optional<std::string> resourceString(HMODULE module, UINT id);

// The CLSID text of `id`, upper-case as StringFromGUID2 writes it.
std::string guidText(REFGUID id);

}  // namespace tessaly::shell::testing
