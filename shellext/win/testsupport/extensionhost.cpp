// SPDX-License-Identifier: GPL-3.0-or-later
// The shared fixture of the extension test hosts: one scratch install per suite, the
// registration done by the DLL itself before every test.
#include "shellext/win/testsupport/extensionhost.h"

namespace tessaly::shell::testing {

// Runs an extension DLL through its real registration and COM activation. The suite copies and
// loads the DLL once and keeps the install, exports and class ID in these statics, because gtest
// makes a new fixture object for each test. Before a test the DLL registers itself, and only then
// can menuFor create the class through the registry. The suite ends by unregistering first and
// deleting the files afterwards.
ScratchInstall* ExtensionHost::install_ = nullptr;
ExtensionExports ExtensionHost::exports_;
CLSID ExtensionHost::classId_ = {};

void expectClassRegistration(const ExpectedClass& expected, const std::string& dllPath,
                             const std::vector<ExpectedValue>& handlers) {
  const std::string classKey = "CLSID\\" + expected.classIdText;
  // A null value name means the key's default value, as in ExpectedValue.
  std::vector<ExpectedValue> values = {
      {expected.versionedProgId, nullptr, expected.classHelp},
      {expected.versionedProgId + "\\CLSID", nullptr, expected.classIdText},
      {expected.independentProgId, nullptr, expected.classHelp},
      {expected.independentProgId + "\\CLSID", nullptr, expected.classIdText},
      {expected.independentProgId + "\\CurVer", nullptr, expected.curVer},
      {classKey, nullptr, expected.classHelp},
      {classKey + "\\ProgID", nullptr, expected.progIdInClass},
      {classKey + "\\VersionIndependentProgID", nullptr, expected.independentInClass},
      {classKey + "\\InprocServer32", nullptr, dllPath},
      {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {classKey + "\\TypeLib", nullptr, expected.typeLibInClass},
  };
  values.insert(values.end(), handlers.begin(), handlers.end());
  for (const ExpectedValue& entry : values) {
    // readString gives nullopt for a missing value, which never equals a string, so absence fails
    // here too. EXPECT lets the loop report every mismatch in one run.
    EXPECT_EQ(readString(HKEY_CLASSES_ROOT, entry.key, entry.value), entry.data)
        << entry.key << " " << (entry.value ? entry.value : "(default)");
  }
  // Programmable carries no value, so its existence is all there is to check.
  EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, classKey + "\\Programmable"));
  EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kApproved, expected.classIdText.c_str()),
            expected.approvedText);
  EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "TypeLib\\" + expected.libraryIdText + "\\1.0"));
}

void ExtensionHost::openSuite(const std::string& name, const std::string& builtDll,
                              REFCLSID classId) {
  install_ = new ScratchInstall(name, builtDll);
  // Loads the copy, not the built file, so the module path the DLL registers lies inside the
  // scratch install.
  exports_ = loadExports(install_->dllPath());
  classId_ = classId;
}

void ExtensionHost::TearDownTestSuite() {
  // The pointer is null if the DLL did not load; the suite still has its files to remove.
  if (exports_.unregisterServer != nullptr) exports_.unregisterServer();
  delete install_;
  install_ = nullptr;
}

void ExtensionHost::SetUp() {
  // Has to come first: without a module there is no registerServer to call, and ASSERT leaves
  // SetUp at once.
  ASSERT_NE(exports_.module, nullptr) << install_->dllPath();
  ASSERT_EQ(exports_.registerServer(), S_OK);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void ExtensionHost::TearDown() { CoUninitialize(); }

IContextMenu* ExtensionHost::menuFor(const std::vector<std::string>& paths) {
  IShellExtInit* init = nullptr;
  // COM finds the DLL through the InprocServer32 value, so this also exercises the registration
  // made in SetUp.
  EXPECT_EQ(CoCreateInstance(classId_, nullptr, CLSCTX_INPROC_SERVER, IID_IShellExtInit,
                             reinterpret_cast<void**>(&init)),
            S_OK);
  if (init == nullptr) return nullptr;
  IDataObject* data = newDropDataObject(paths);
  EXPECT_EQ(init->Initialize(nullptr, data, nullptr), S_OK);
  // Drops this function's own reference; an extension that wants the data later must have taken
  // its own.
  data->Release();
  IContextMenu* menu = nullptr;
  // The menu holds its own reference to the object, so init can be released. The caller must
  // release the returned menu.
  init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu));
  init->Release();
  return menu;
}

}  // namespace tessaly::shell::testing
