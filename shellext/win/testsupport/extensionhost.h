// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the extension test hosts: the DLL under test in a scratch install for
// the whole suite, registered before each test, with COM initialized per test.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "shellext/win/testsupport/testhost.h"

namespace tessaly::shell::testing {

// The list of approved shell extensions below HKEY_LOCAL_MACHINE.
inline constexpr const char* kApproved =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

// One registry value a host expects below HKEY_CLASSES_ROOT.
struct ExpectedValue {
  std::string key;
  const char* value;  // null: the default value
  std::string data;
};

// The names of one COM class as its registration must write them.
struct ExpectedClass {
  std::string classIdText;         // "{...}" as the DLL writes it
  std::string classHelp;           // default value of the ProgID and CLSID keys
  std::string versionedProgId;     // e.g. "KinSeek.KinSeekShl.1"
  std::string independentProgId;   // e.g. "KinSeek.KinSeekShl"
  std::string curVer;              // CurVer below the independent ProgID
  std::string progIdInClass;       // ProgID below CLSID\{...}
  std::string independentInClass;  // VersionIndependentProgID below CLSID\{...}
  std::string typeLibInClass;      // TypeLib below CLSID\{...}
  std::string approvedText;        // the class's entry in the approved list
  std::string libraryIdText;       // the type library registered as TypeLib\{...}\1.0
};

// Expects the ProgID and CLSID keys of `expected` with the DLL at dllPath as its
// in-process server, every value of `handlers`, the Programmable key, the approved-list
// entry and the registered type library.
void expectClassRegistration(const ExpectedClass& expected, const std::string& dllPath,
                             const std::vector<ExpectedValue>& handlers);

// A host's fixture derives from this and defines SetUpTestSuite as one call of
// openSuite with its own names. The suite's registration lives in the shared classes
// root: the hosts run one at a time (their tests hold one ctest resource lock).
class ExtensionHost : public ::testing::Test {
 protected:
  // Copies `builtDll` into a scratch install named after `name` and loads its exports;
  // classId is the class that menuFor creates.
  static void openSuite(const std::string& name, const std::string& builtDll, REFCLSID classId);
  // Unregisters the DLL and removes the scratch install.
  static void TearDownTestSuite();

  // Fails the test unless the DLL loaded and registers; then initializes COM for it.
  void SetUp() override;
  void TearDown() override;

  // A new object of the suite's class, initialized with `paths` as the Explorer's
  // selection, asked for IContextMenu; null (with a failure recorded) when it cannot be.
  IContextMenu* menuFor(const std::vector<std::string>& paths);

  static ScratchInstall* install_;
  static ExtensionExports exports_;
  static CLSID classId_;
};

}  // namespace tessaly::shell::testing
