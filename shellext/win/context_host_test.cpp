// SPDX-License-Identifier: GPL-3.0-or-later
// Test host of TessalyC under Windows or Wine: registration read back, the summarize item
// on a real popup menu and the viewer start in <root>\java\bin.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>

#include "shellext/win/testsupport/extensionhost.h"
#include "shellext/win/testsupport/testhost.h"

namespace tessaly::shell::testing {
namespace {

// Drives the built extension DLL through the registry, COM and a real popup menu. The fixture
// hands the DLL and its class ID to openSuite, and the tests work through the inherited install_,
// exports_ and menuFor. Registration is compared with expected keys and values, then repeated and
// undone. The menu test checks what is inserted for each name, and the invoke test puts a
// recording program where the viewer's launcher belongs and reads back the command line and folder
// it was started with.
constexpr CLSID kClassId = {0x4A8E2B74, 0x3C5D, 0x11d6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
constexpr IID kDualInterface = {0x4A8E2B76, 0x3C5D, 0x11D6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
// Has to spell the same GUID as kClassId: COM calls use the binary form, the registry checks this
// text.
const std::string kClassIdText = "{4A8E2B74-3C5D-11d6-9F12-6B7C8D9E0101}";
const std::string kClassKey = "CLSID\\" + kClassIdText;
const std::string kLibraryKey = "TypeLib\\{4A8E2B75-3C5D-11D6-9F12-6B7C8D9E0101}";
const std::vector<std::string> kHandlerTypes = {"txtfile", ".txt", ".pdf", "PFE32", "*"};

class ContextHost : public ExtensionHost {
 protected:
  // GoogleTest calls this once, before the first test of the fixture.
  static void SetUpTestSuite() { openSuite("context", TESSALY_EXTENSION_DLL, kClassId); }
};

TEST_F(ContextHost, RegistrationWritesEveryKeyAndValue) {
  std::vector<ExpectedValue> handlers;
  for (const std::string& type : kHandlerTypes) {
    handlers.push_back(
        {type + "\\ShellEx\\ContextMenuHandlers\\TESContextShlExt", nullptr, kClassIdText});
  }
  // These fields are filled by position, so their order must follow the struct's declaration.
  expectClassRegistration({kClassIdText, "TESContextShlExt Class",
                           "TESContextExt.TESContextShlExt.1", "TESContextExt.TESContextShlExt",
                           "TESContextExt.TESContextShlExt.1", "TESContextExt.TESContextShlExt.1",
                           "TESContextExt.TESContextShlExt",
                           "{4A8E2B75-3C5D-11D6-9F12-6B7C8D9E0101}", "TESContextShlExt extension",
                           "{4A8E2B75-3C5D-11D6-9F12-6B7C8D9E0101}"},
                          install_->dllPath(), handlers);
}

TEST_F(ContextHost, RegisteringTwiceEqualsOnceAndUnregisteringKeepsNoRemoveKeys) {
  auto snapshot = [] {
    std::string text = dumpTree(HKEY_CLASSES_ROOT, "TESContextExt.TESContextShlExt.1") +
                       dumpTree(HKEY_CLASSES_ROOT, "TESContextExt.TESContextShlExt") +
                       dumpTree(HKEY_CLASSES_ROOT, kClassKey);
    for (const std::string& type : kHandlerTypes) text += dumpTree(HKEY_CLASSES_ROOT, type + "\\ShellEx");
    return text;
  };
  // Taken before this test calls registerServer, so it shows the state the fixture left.
  const std::string once = snapshot();
  ASSERT_EQ(exports_.registerServer(), S_OK);
  EXPECT_EQ(snapshot(), once);
  ASSERT_EQ(exports_.unregisterServer(), S_OK);
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, kClassKey));
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "TESContextExt.TESContextShlExt.1"));
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "TESContextExt.TESContextShlExt"));
  for (const std::string& type : kHandlerTypes) {
    // The parent key must survive, because other extensions register their handlers beneath it;
    // only this extension's own subkey may go.
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, type + "\\ShellEx\\ContextMenuHandlers")) << type;
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT,
                           type + "\\ShellEx\\ContextMenuHandlers\\TESContextShlExt")) << type;
  }
  EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, kApproved, kClassIdText.c_str()).has_value());
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, kLibraryKey));
}

TEST_F(ContextHost, SummarizeItemForFiveTypesJudgedByName) {
  setInstallPath("Software\\Tessaly\\Glimpse", install_->root());
  // Written before any menu is built, as the loop below expects the inserted item to carry a
  // bitmap.
  install_->writeFile("DeskLore\\TessalyC.bmp", smallBitmapFile());
  struct Case {
    std::string path;
    std::vector<std::string> entries;
  };
  const std::string docs = install_->root() + "\\Docs\\";
  const Case cases[] = {
      {docs + "Readme.Txt", {"-", "Tessaly Summarize", "-", "Open"}},
      {docs + "Site.htm", {"-", "Tessaly Summarize", "-", "Open"}},  // need not exist
      {docs + "Budget.XLS", {"Open"}},
      {docs + "Notes", {"Open"}},
  };
  for (const Case& c : cases) {
    IContextMenu* menu = menuFor({c.path});
    ASSERT_NE(menu, nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "Open");
    // Inserts at position 0 with command IDs 40 to 50, hence ahead of "Open". The code part of the
    // result is 1 even for Budget.XLS, where nothing is added.
    EXPECT_EQ(menu->QueryContextMenu(popup, 0, 40, 50, CMF_NORMAL), MAKE_HRESULT(0, 0, 1));
    EXPECT_EQ(menuEntries(popup), c.entries) << c.path;
    // Four entries mean the item was inserted. It sits at position 1, after the leading separator,
    // and TRUE below selects by position instead of command ID.
    if (c.entries.size() == 4) {
      MENUITEMINFOA item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_CHECKMARKS;
      GetMenuItemInfoA(popup, 1, TRUE, &item);
      EXPECT_NE(item.hbmpUnchecked, nullptr) << c.path;
    }
    // With CMF_DEFAULTONLY the extension must claim no command IDs, so the code part is 0.
    EXPECT_EQ(menu->QueryContextMenu(popup, 0, 40, 50, CMF_DEFAULTONLY), MAKE_HRESULT(0, 0, 0));
    DestroyMenu(popup);
    char help[100] = {};
    EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTA, nullptr, help, sizeof help), S_OK);
    EXPECT_STREQ(help, "This is the TESContext shell extension's help");
    menu->Release();
  }
  IDispatch* dispatch = nullptr;
  // A dual interface derives from IDispatch, so the returned pointer can be used as one.
  EXPECT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, kDualInterface,
                             reinterpret_cast<void**>(&dispatch)), S_OK);
  if (dispatch != nullptr) {
    ITypeInfo* info = nullptr;
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &info), S_OK);
    BSTR name = nullptr;
    // MEMBERID_NIL asks for the name of the interface itself, not of a member. The caller owns the
    // returned BSTR.
    info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
    EXPECT_STREQ(name, L"ITESContextShlExt");
    SysFreeString(name);
    info->Release();
    dispatch->Release();
  }
}

TEST_F(ContextHost, InvokeStartsTheViewerInJavaBinWithTheWholePath) {
  const std::string bin = install_->root() + "\\java\\bin";
  std::filesystem::create_directories(bin);
  // The command line says just "jrew", so the recorder takes that name in the folder the viewer
  // starts in.
  std::filesystem::copy_file(TESSALY_RECORDER_EXE, bin + "\\jrew.exe",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string record = install_->root() + "\\tmp\\viewer.txt";
  // Set before InvokeCommand, so that the started process can inherit it.
  _putenv_s("TESSALY_RECORD_FILE", record.c_str());
  const std::string first = install_->writeFile("My Documents\\a b.htm", "<p>x</p>");
  const std::string second = install_->writeFile("My Documents\\c.txt", "x");
  // Two files are selected, yet only the first is expected in the command line. Its blanks test
  // the quoting.
  IContextMenu* menu = menuFor({first, second});
  ASSERT_NE(menu, nullptr);
  CMINVOKECOMMANDINFO byName{};
  byName.cbSize = sizeof byName;
  byName.lpVerb = "open";
  // A verb given as a string is refused, even "open".
  EXPECT_EQ(menu->InvokeCommand(&byName), E_INVALIDARG);
  CMINVOKECOMMANDINFO ours{};
  ours.cbSize = sizeof ours;
  // A verb with a zero high word is an offset from the first command ID; 0 is the extension's only
  // item.
  ours.lpVerb = MAKEINTRESOURCEA(0);
  EXPECT_EQ(menu->InvokeCommand(&ours), S_OK);
  // The viewer is a separate process, so its record may appear some time after InvokeCommand
  // returns.
  std::optional<std::string> recorded = waitForFile(record, 30);
  ASSERT_TRUE(recorded.has_value()) << "the viewer was not started";
  const std::string root = install_->root();
  EXPECT_EQ(recorded->substr(0, recorded->find('\n')),
            "jrew -DFILE=\"" + first + "\" -classpath \"" + root + "\\DeskLore\\VorSmall.jar;" +
                root + "\\java\\lib\\rt.jar;" + root + "\\java\\lib\\SWINGALL.jar;\" VorFrame");
  // The first line holds the raw command line; this bracketed argument shows that the path with
  // blanks arrived in one piece, its quotes removed.
  EXPECT_NE(recorded->find("[-DFILE=" + first + "]"), std::string::npos) << *recorded;
  EXPECT_NE(recorded->find("\ncwd=" + bin), std::string::npos) << *recorded;
  menu->Release();
  // An empty value makes _putenv_s remove the variable.
  _putenv_s("TESSALY_RECORD_FILE", "");
}

TEST_F(ContextHost, ResourcesNameTheProjectAndMarkTheDllSelfRegistering) {
  EXPECT_EQ(resourceString(exports_.module, 100), "TESContextExt");
  EXPECT_EQ(versionString(install_->dllPath(), "FileDescription"), "TESContextExt Module");
  EXPECT_EQ(versionString(install_->dllPath(), "FileVersion"), "1, 0, 0, 1");
  // Only the entry's presence is tested, not its value.
  EXPECT_TRUE(versionString(install_->dllPath(), "OLESelfRegister").has_value());
}

}  // namespace
}  // namespace tessaly::shell::testing
