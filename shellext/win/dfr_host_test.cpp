// SPDX-License-Identifier: GPL-3.0-or-later
// Test host of TessalyDFR under Windows or Wine: registration read back key by key, the
// object through CoCreateInstance, the menu on a real popup menu and the finder start.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>

#include "shellext/win/testsupport/extensionhost.h"
#include "shellext/win/testsupport/testhost.h"

namespace tessaly::shell::testing {
namespace {

// The IDs are repeated here as literals instead of being shared with dfr_server.cpp, so changing
// one on the server side alone makes these tests fail.
constexpr CLSID kClassId = {0x93E4B2C8, 0x1A6F, 0x4d52, {0x8B, 0x07, 0xE5, 0xD1, 0xC3, 0xF4, 0x9A, 0x26}};
constexpr IID kDualInterface = {0x6D2F9C14, 0x81B3, 0x4E7A, {0xB5, 0xC9, 0x0F, 0x3E, 0x2A, 0x7D, 0x6C, 0x58}};
const std::string kClassIdText = "{93E4B2C8-1A6F-4d52-8B07-E5D1C3F49A26}";
const std::string kClassKey = "CLSID\\" + kClassIdText;
// dfr_server.cpp also lists "file". Registry key names ignore case, so that is the same key as
// "File" and needs no entry of its own here.
const std::vector<std::string> kHandlerTypes = {
    "txtfile", "Word.Document.8", "htmlfile", "pdffile", ".c",        ".cpp",   ".h",    ".hpp",
    ".xls",    ".ppt",            ".pdf",     "*",       "Directory", "Folder", "File"};

class DfrHost : public ExtensionHost {
 protected:
  // GoogleTest runs this once before the first test of the suite, so the tests share whatever
  // openSuite prepares.
  static void SetUpTestSuite() { openSuite("dfr", TESSALY_EXTENSION_DLL, kClassId); }
};

// Compares the registry with strings written out by hand. The first eight follow the order of
// ClassKeyNames in dfr_server.cpp; after them come the extension's description and the real type
// library ID, which differs from the class ID given as the eighth.
TEST_F(DfrHost, RegistrationWritesEveryKeyAndValue) {
  std::vector<ExpectedValue> handlers;
  for (const std::string& type : kHandlerTypes) {
    // The handler's name is the key itself and the class ID is its default value, which is where
    // the Explorer looks for it.
    handlers.push_back({type + "\\ShellEx\\ContextMenuHandlers\\KinSeekShl", nullptr, kClassIdText});
  }
  // The class names ProgIDs it does not create and its own CLSID as the type library.
  expectClassRegistration({kClassIdText, "Tessaly Class", "KinSeek.KinSeekShl.1",
                           "KinSeek.KinSeekShl", "Tessaly.Tessaly.2", "Tessaly.Tessaly.2",
                           "Tessaly.Tessaly", kClassIdText, "Tessaly extension",
                           "{2F7A1E95-C4B8-4D63-A019-7E8B5C2D4F31}"},
                          install_->dllPath(), handlers);
}

// Registers over a tree with a foreign subkey, registers again and compares the two dumps, then
// unregisters twice. The order matters: the first dump is taken after the stray key should be
// gone, so it can serve as the reference for the second.
TEST_F(DfrHost, RegisteringTwiceEqualsOnceAndUnregisteringKeepsNoRemoveKeys) {
  // Joins the dumps of the keys that registration touches into one string, so that a single
  // comparison finds a difference in any of them. A missing approval value shows up as "-".
  auto snapshot = [] {
    std::string text = dumpTree(HKEY_CLASSES_ROOT, "KinSeek.KinSeekShl.1") +
                       dumpTree(HKEY_CLASSES_ROOT, "KinSeek.KinSeekShl") +
                       dumpTree(HKEY_CLASSES_ROOT, kClassKey) +
                       readString(HKEY_LOCAL_MACHINE, kApproved, kClassIdText.c_str()).value_or("-");
    for (const std::string& type : kHandlerTypes) text += dumpTree(HKEY_CLASSES_ROOT, type + "\\ShellEx");
    return text;
  };
  // A stray subkey below a ForceRemove key is swept away by the next registration.
  HKEY stray = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, (kClassKey + "\\Stray").c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &stray, nullptr), ERROR_SUCCESS);
  // Closed before registering, so that no handle of the test is still open on a key that is about
  // to be deleted.
  RegCloseKey(stray);
  ASSERT_EQ(exports_.registerServer(), S_OK);
  const std::string once = snapshot();
  EXPECT_EQ(once.find("Stray"), std::string::npos);
  ASSERT_EQ(exports_.registerServer(), S_OK);
  EXPECT_EQ(snapshot(), once);

  ASSERT_EQ(exports_.unregisterServer(), S_OK);
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, kClassKey));
  // CLSID is the parent of the other classes on the machine too, so removal may delete the class's
  // own subkey but not this one.
  EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "CLSID"));
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "KinSeek.KinSeekShl.1"));
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "KinSeek.KinSeekShl"));
  for (const std::string& type : kHandlerTypes) {
    // Other programs can have handlers below the same parent key. Removal therefore takes away the
    // KinSeekShl leaf and leaves the parent, even where registration had created it.
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, type + "\\ShellEx\\ContextMenuHandlers")) << type;
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, type + "\\ShellEx\\ContextMenuHandlers\\KinSeekShl"))
        << type;
  }
  EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, kApproved, kClassIdText.c_str()).has_value());
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "TypeLib\\{2F7A1E95-C4B8-4D63-A019-7E8B5C2D4F31}"));
  EXPECT_EQ(exports_.unregisterServer(), S_OK) << "a second removal is no error";
}

// Follows one object from creation to its last release. The DLL must refuse to unload while the
// object lives and agree afterwards, so an interface pointer that is not released here makes the
// later canUnloadNow check fail.
TEST_F(DfrHost, ObjectAnswersItsInterfacesAndServesTypeInformation) {
  IDispatch* dispatch = nullptr;
  // A dual interface derives from IDispatch, so the pointer can be held as IDispatch, whose
  // methods are enough for this test.
  ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, kDualInterface,
                             reinterpret_cast<void**>(&dispatch)), S_OK);
  EXPECT_EQ(exports_.canUnloadNow(), S_FALSE) << "an object is alive";
  UINT count = 0;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &info), S_OK);
  BSTR name = nullptr;
  BSTR help = nullptr;
  // MEMBERID_NIL asks for the name and help text of the interface itself instead of one of its
  // members. The caller owns both strings and frees them below.
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr), S_OK);
  EXPECT_STREQ(name, L"IKinSeekShl");
  EXPECT_STREQ(help, L"ITessaly Interface");
  SysFreeString(name);
  SysFreeString(help);
  info->Release();
  for (REFIID iid : {IID_IUnknown, IID_IDispatch, IID_IShellExtInit, IID_IContextMenu}) {
    IUnknown* other = nullptr;
    EXPECT_EQ(dispatch->QueryInterface(iid, reinterpret_cast<void**>(&other)), S_OK);
    // A successful QueryInterface adds a reference, which has to be given back before the unload
    // check.
    if (other) other->Release();
  }
  IUnknown* none = nullptr;
  EXPECT_EQ(dispatch->QueryInterface(IID_IQueryInfo, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  dispatch->Release();
  EXPECT_EQ(exports_.canUnloadNow(), S_OK);

  IClassFactory* factory = nullptr;
  // IID_IDispatch stands in the place of the class ID, as a valid GUID that is not this server's
  // class. The call fails, so there is no factory to release.
  EXPECT_EQ(exports_.getClassObject(IID_IDispatch, IID_IClassFactory,
                                    reinterpret_cast<void**>(&factory)), CLASS_E_CLASSNOTAVAILABLE);
}

// Covers two ways to have no path: a drop list with no entries, where Initialize finds a count of
// 0 and keeps its E_INVALIDARG, and a null data object, which it refuses before asking for any
// data.
TEST_F(DfrHost, InitializeNeedsAPath) {
  IShellExtInit* init = nullptr;
  ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IShellExtInit,
                             reinterpret_cast<void**>(&init)), S_OK);
  IDataObject* empty = newDropDataObject({});
  EXPECT_EQ(init->Initialize(nullptr, empty, nullptr), E_INVALIDARG);
  empty->Release();
  EXPECT_EQ(init->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
  init->Release();
}

// Runs QueryContextMenu on a popup that already holds "Open", so the entries show both what was
// inserted and that it went above the existing item.
TEST_F(DfrHost, MenuGetsTheItemBetweenSeparatorsAtTheTop) {
  setInstallPath("Software\\Tessaly\\Kinfold", install_->root());
  // The extension looks for its bitmap at this path below the "Path" value set above. The file has
  // to be a loadable bitmap, or the hbmpUnchecked check below fails.
  install_->writeFile("DeskLore\\TessalyC.bmp", smallBitmapFile());
  const std::string folder = install_->root() + "\\Docs";
  // Two dots and an upper-case extension: the name must still get the file item.
  const std::string report = install_->writeFile("Docs\\Report.Final.HTML", "<p>x</p>");
  const std::string notes = install_->writeFile("Docs\\notes.pages", "x");
  struct Case {
    std::vector<std::string> selection;
    UINT flags;
    HRESULT result;
    std::vector<std::string> entries;  // the menu afterwards, "-" for separators
  };
  // For a folder, three insertions at position 0 turn {"Open"} into four entries. The .pages file
  // adds nothing, yet the result is still 1, while CMF_DEFAULTONLY gives 0. In the case with three
  // paths the report comes first and decides the item, because Initialize keeps just the first
  // path.
  const Case cases[] = {
      {{folder}, CMF_NORMAL, MAKE_HRESULT(0, 0, 1), {"-", "Tessaly KinIndex", "-", "Open"}},
      {{report}, CMF_NORMAL, MAKE_HRESULT(0, 0, 1), {"-", "Tessaly Kinfold", "-", "Open"}},
      {{notes}, CMF_NORMAL, MAKE_HRESULT(0, 0, 1), {"Open"}},
      {{report, folder, notes}, CMF_NORMAL, MAKE_HRESULT(0, 0, 1), {"-", "Tessaly Kinfold", "-", "Open"}},
      {{folder}, CMF_DEFAULTONLY, MAKE_HRESULT(0, 0, 0), {"Open"}},
  };
  for (const Case& c : cases) {
    IContextMenu* menu = menuFor(c.selection);
    ASSERT_NE(menu, nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "Open");
    // 100 is the first command ID on offer and 200 the last. The item has to take 100, since
    // InvokeCommand later accepts offset 0 alone.
    EXPECT_EQ(menu->QueryContextMenu(popup, 0, 100, 200, c.flags), c.result) << c.selection[0];
    EXPECT_EQ(menuEntries(popup), c.entries) << c.selection[0];
    // Four entries mean that an item was inserted. It is then at position 1, between the
    // separators.
    if (c.entries.size() == 4) {
      MENUITEMINFOA item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_CHECKMARKS | MIIM_ID;
      ASSERT_TRUE(GetMenuItemInfoA(popup, 1, TRUE, &item));
      EXPECT_EQ(item.wID, 100u) << "the item carries the first command ID";
      EXPECT_NE(item.hbmpUnchecked, nullptr) << "the bitmap is attached";
      EXPECT_EQ(item.hbmpChecked, item.hbmpUnchecked);
    }
    // The menu goes before the object, because the object's destructor deletes the bitmap that the
    // menu item still refers to.
    DestroyMenu(popup);
    menu->Release();
  }
  // Without the registry value the item comes without a bitmap.
  setInstallPath("Software\\Tessaly\\Kinfold", std::nullopt);
  IContextMenu* menu = menuFor({folder});
  HMENU popup = CreatePopupMenu();
  // With no install root the bitmap path shrinks to "\DeskLore\TessalyC.bmp" on the current drive.
  // Loading it fails, and the item is kept without a picture.
  EXPECT_EQ(menu->QueryContextMenu(popup, 0, 7, 8, CMF_NORMAL), MAKE_HRESULT(0, 0, 1));
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_CHECKMARKS;
  GetMenuItemInfoA(popup, 1, TRUE, &item);
  EXPECT_EQ(item.hbmpUnchecked, nullptr);
  DestroyMenu(popup);
  menu->Release();
}

// Asks for the help text in both widths, with room to spare and with too little, then tries the
// requests that must be refused.
TEST_F(DfrHost, HelpTextInBothWidthsOnlyForOurCommand) {
  IContextMenu* menu = menuFor({install_->root()});
  ASSERT_NE(menu, nullptr);
  const std::string help = "This is the simple shell extension's help";
  char narrow[100] = {};
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTA, nullptr, narrow, sizeof narrow), S_OK);
  EXPECT_EQ(std::string(narrow), help);
  // Eight bytes hold seven characters and the terminator, so "This is" remains. Text that is cut
  // short still counts as success.
  char cut[8] = {};
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTA, nullptr, cut, sizeof cut), S_OK);
  EXPECT_EQ(std::string(cut), help.substr(0, 7));
  wchar_t wide[100] = {};
  // For the wide form the size counts characters, not bytes: 100 here, where sizeof would give 200
  // and allow writing past the end.
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<char*>(wide), 100), S_OK);
  EXPECT_STREQ(wide, L"This is the simple shell extension's help");
  // Five wide characters leave room for the four letters of "This" and the terminator.
  wchar_t wideCut[5] = {};
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<char*>(wideCut), 5), S_OK);
  EXPECT_STREQ(wideCut, L"This");
  // Verb and validation requests lack the help text bit, so they fail even for command 0. The last
  // of these calls has the bit but names command 1, which does not exist.
  EXPECT_EQ(menu->GetCommandString(0, GCS_VERBA, nullptr, narrow, sizeof narrow), E_INVALIDARG);
  EXPECT_EQ(menu->GetCommandString(0, GCS_VERBW, nullptr, narrow, sizeof narrow), E_INVALIDARG);
  EXPECT_EQ(menu->GetCommandString(0, GCS_VALIDATEA, nullptr, narrow, sizeof narrow), E_INVALIDARG);
  EXPECT_EQ(menu->GetCommandString(1, GCS_HELPTEXTA, nullptr, narrow, sizeof narrow), E_INVALIDARG);
  menu->Release();
}

// A recorder program takes the finder's place in the install folder and writes down the command
// line it was started with. Calls that must start nothing come first, while the record file does
// not exist yet.
TEST_F(DfrHost, InvokeStartsTheFinderWithTheSelectionAndTheInstallRoot) {
  std::filesystem::copy_file(TESSALY_RECORDER_EXE, install_->root() + "\\DeskLore\\Kinfold.exe",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string record = install_->root() + "\\tmp\\kinfold.txt";
  // The variable has to be set before the start, because the new process inherits a copy of this
  // process's environment at that moment.
  _putenv_s("TESSALY_RECORD_FILE", record.c_str());
  // The spaces in both folder and file name show that the path is quoted: unquoted, it would fall
  // apart into several arguments.
  const std::string selected = install_->writeFile("My Docs\\a b.txt", "Some text.");
  IContextMenu* menu = menuFor({selected});
  ASSERT_NE(menu, nullptr);

  CMINVOKECOMMANDINFO byName{};
  byName.cbSize = sizeof byName;
  // A verb given as text is a pointer, so its high word is not zero and InvokeCommand refuses it.
  // The next request has a zero high word but names command 1.
  byName.lpVerb = "open";
  EXPECT_EQ(menu->InvokeCommand(&byName), E_INVALIDARG);
  CMINVOKECOMMANDINFO otherCommand{};
  otherCommand.cbSize = sizeof otherCommand;
  otherCommand.lpVerb = MAKEINTRESOURCEA(1);
  EXPECT_EQ(menu->InvokeCommand(&otherCommand), E_INVALIDARG);
  // The start does not wait for the program, so a wrongly started one gets a moment to write its
  // record before the check.
  Sleep(300);
  EXPECT_FALSE(std::filesystem::exists(record)) << "nothing may start";

  CMINVOKECOMMANDINFO ours{};
  ours.cbSize = sizeof ours;
  // The verb is the offset from the first command ID, not the ID itself, so the one item is 0
  // whatever ID it got in the menu.
  ours.lpVerb = MAKEINTRESOURCEA(0);
  EXPECT_EQ(menu->InvokeCommand(&ours), S_OK);
  std::optional<std::string> recorded = waitForFile(record, 30);
  ASSERT_TRUE(recorded.has_value()) << "the finder was not started";
  const std::string root = install_->root();
  // Compares the first line of the record alone. Both the selected path and the install root must
  // arrive inside their quotes.
  EXPECT_EQ(recorded->substr(0, recorded->find('\n')),
            root + "\\DeskLore\\Kinfold.exe -x\"" + selected + "\" -t\"" + root + "\"");
  menu->Release();
  _putenv_s("TESSALY_RECORD_FILE", "");
}

TEST_F(DfrHost, ResourcesNameTheProjectAndMarkTheDllSelfRegistering) {
  EXPECT_EQ(resourceString(exports_.module, 100), "KinSeek");
  EXPECT_EQ(versionString(install_->dllPath(), "FileDescription"), "KinSeek Module");
  EXPECT_EQ(versionString(install_->dllPath(), "FileVersion"), "1, 0, 0, 1");
  // Registration tools look for the presence of this entry, so its value is not compared.
  EXPECT_TRUE(versionString(install_->dllPath(), "OLESelfRegister").has_value());
}

}  // namespace
}  // namespace tessaly::shell::testing
