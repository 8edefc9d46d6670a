// SPDX-License-Identifier: GPL-3.0-or-later
// Test host of TessalyT under Windows or Wine: registration read back (the tooltip keys
// stay after removal), IPersistFile::Load and IQueryInfo::GetInfoTip on text files.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <filesystem>

#include "shellext/win/testsupport/extensionhost.h"
#include "shellext/win/testsupport/testhost.h"

namespace tessaly::shell::testing {
namespace {

// The class and interface IDs differ from those of the summarize menu extension in the last digit
// of the first group alone, so take care when copying them.
constexpr CLSID kClassId = {0x4A8E2B71, 0x3C5D, 0x11d6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
constexpr IID kDualInterface = {0x4A8E2B72, 0x3C5D, 0x11D6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
const std::string kClassIdText = "{4A8E2B71-3C5D-11d6-9F12-6B7C8D9E0101}";
const std::string kClassKey = "CLSID\\" + kClassIdText;
const std::string kLibraryKey = "TypeLib\\{4A8E2B73-3C5D-11D6-9F12-6B7C8D9E0101}";
// The text form of IID_IQueryInfo. The shell finds a tooltip handler under a file type's shellex
// key by this name.
const std::string kQueryInfo = "{00021500-0000-0000-C000-000000000046}";
// Extensions and ProgIDs are mixed, because the shell can find a handler through either.
const std::vector<std::string> kTipTypes = {
    ".txt", "txtfile", ".pdf", "AcroExch.Document", ".xml", ".htm", ".html", "htmlfile",
    "wordhtmlfile", ".doc", "WordDocument", "Word.Document", "Word.Document.1",
    "Word.Document.6", "Word.Document.8", "Wordpad.Document.1", ".docx", ".docm", ".dotx",
    ".dotm", ".xlsx", ".xlsm", ".xltx", ".xltm", ".pptx", ".pptm", ".potx", ".potm", ".odt",
    ".ott", ".ods", ".ots", ".odp", ".otp", ".epub", ".rtf", ".md", ".markdown", ".eml",
    ".mbox", "Word.Document.12"};

// Five sentences, one to a line. The last one must end in a newline too: the loop in
// TipsOfTextFilesBySize steps from newline to newline and would not end without it.
const char kSentences[] =
    "The library in our town opened a new reading room last spring.\n"
    "It has large windows, comfortable chairs and a quiet corner for children.\n"
    "Every Tuesday evening a volunteer reads stories aloud to the youngest visitors.\n"
    "Students come in the afternoon to study for their exams in peace.\n"
    "The librarians also help older people to use the computers and the internet.\n";

// Appends whole copies until the text is long enough and then cuts it to exactly `size` bytes, so
// the last sentence may stop in the middle. The tests on both sides of the size limit need that
// exactness.
std::string textOfSize(std::size_t size) {
  std::string text;
  while (text.size() < size) text += kSentences;
  text.resize(size);
  return text;
}

// The length of -1 makes the conversion include the terminator. A tip has to fit into 8192 bytes
// with it.
std::string narrow(const wchar_t* wide) {
  char buffer[8192] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}

// Adds the product key's install path to the common fixture and wraps the steps from a file path
// to its tooltip.
class GlimpseHost : public ExtensionHost {
 protected:
  static void SetUpTestSuite() { openSuite("glimpse", TESSALY_EXTENSION_DLL, kClassId); }
  void SetUp() override {
    ExtensionHost::SetUp();
    // A fatal failure inside the base SetUp returns from that function alone, so it has to be
    // checked here before install_ is used.
    if (HasFatalFailure()) return;
    // Set again before each test, which also restores the value after the test that removes it.
    setInstallPath("Software\\Tessaly\\Glimpse", install_->root());
  }

  // The tooltip for `path` as the Explorer asks for it; the HRESULT and the text.
  std::pair<HRESULT, std::string> tipFor(const std::string& path) {
    IPersistFile* file = nullptr;
    // EXPECT is used instead of ASSERT because ASSERT needs a function that returns void. The null
    // check below ends the function instead.
    EXPECT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                               reinterpret_cast<void**>(&file)), S_OK);
    if (file == nullptr) return {E_UNEXPECTED, ""};
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    // Load is expected to succeed even for a missing or locked document. The failure is to appear
    // in GetInfoTip, whose result the tests receive.
    EXPECT_EQ(file->Load(wide, STGM_READ), S_OK);
    IQueryInfo* info = nullptr;
    EXPECT_EQ(file->QueryInterface(IID_IQueryInfo, reinterpret_cast<void**>(&info)), S_OK);
    // The object stays alive through the reference that `info` holds.
    file->Release();
    PWSTR tip = nullptr;
    HRESULT result = info->GetInfoTip(0, &tip);
    info->Release();
    std::string text;
    if (tip != nullptr) {
      text = narrow(tip);
      // The block comes from the shell's allocator: 2 bytes per character plus 2.
      IMalloc* allocator = nullptr;
      SHGetMalloc(&allocator);
      // For the 16 characters of "Tessaly-Summary:" this asks for at least 34 bytes. The allocator
      // may round a block up, hence no exact comparison.
      EXPECT_GE(allocator->GetSize(tip), 2 * text.size() + 2);
      // The caller owns the tip and must free it with the shell's allocator, not with delete or
      // free.
      allocator->Free(tip);
      allocator->Release();
    }
    return {result, text};
  }
};

// Checks the registered values, registers a second time to see that nothing changes, then removes
// the registration. The first check comes before any registerServer call here, so the DLL must
// already be registered when the test starts.
TEST_F(GlimpseHost, RegistrationWritesEveryKeyAndRemovalKeepsTheTooltipKeys) {
  std::vector<ExpectedValue> handlers;
  for (const std::string& type : kTipTypes) {
    handlers.push_back({type + "\\shellex\\" + kQueryInfo, nullptr, kClassIdText});
  }
  expectClassRegistration({kClassIdText, "TESGlimpseShlExt Class", "TESGlimpse.TESGlimpseShlExt.1",
                           "TESGlimpse.TESGlimpseShlExt", "TESGlimpse.TESGlimpseShlExt.1",
                           "TESGlimpse.TESGlimpseShlExt.1", "TESGlimpse.TESGlimpseShlExt",
                           "{4A8E2B73-3C5D-11D6-9F12-6B7C8D9E0101}", "CTESGlimpseShlExt extension",
                           "{4A8E2B73-3C5D-11D6-9F12-6B7C8D9E0101}"},
                          install_->dllPath(), handlers);

  auto snapshot = [] {
    std::string text = dumpTree(HKEY_CLASSES_ROOT, kClassKey) +
                       dumpTree(HKEY_CLASSES_ROOT, "TESGlimpse.TESGlimpseShlExt");
    for (const std::string& type : kTipTypes) text += dumpTree(HKEY_CLASSES_ROOT, type + "\\shellex");
    return text;
  };
  // Taken before the second registration, as the reference for it.
  const std::string once = snapshot();
  ASSERT_EQ(exports_.registerServer(), S_OK);
  EXPECT_EQ(snapshot(), once);

  ASSERT_EQ(exports_.unregisterServer(), S_OK);
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, kClassKey));
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "TESGlimpse.TESGlimpseShlExt"));
  for (const std::string& type : kTipTypes) {
    // Unlike the menu handlers of TessalyDFR, whose own leaf keys disappear, these values stay
    // behind and still name a class whose CLSID key is gone.
    EXPECT_EQ(readString(HKEY_CLASSES_ROOT, type + "\\shellex\\" + kQueryInfo), kClassIdText)
        << type << ": NoRemove keys keep naming the class";
  }
  EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, kApproved, kClassIdText.c_str()).has_value());
  EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, kLibraryKey));
}

// Four documents: empty, a short one, one byte below the size limit and exactly at it.
TEST_F(GlimpseHost, TipsOfTextFilesBySize) {
  const std::string heading = "Tessaly-Summary:";
  {
    auto [result, text] = tipFor(install_->writeFile("Docs\\empty.txt", ""));
    EXPECT_EQ(result, S_OK);
    // An empty document gives the bare heading, without the newline that comes before a summary.
    EXPECT_EQ(text, heading);
  }
  {
    auto [result, text] = tipFor(install_->writeFile("Docs\\library.txt", kSentences));
    EXPECT_EQ(result, S_OK);
    // Searching backwards from position 0 can match at the start alone, so this is a test for a
    // prefix.
    ASSERT_EQ(text.rfind(heading + "\n", 0), 0u) << text;
    // Two whole sentences of the document in their order, without percentages.
    const std::string first = "The library in our town opened a new reading room last spring.";
    std::size_t found = 0;
    std::size_t last = 0;
    std::size_t start = 0;
    const std::string document = kSentences;
    // Looks up each line of the document in the tip. A sentence found must not lie before the one
    // found previously, which proves document order, and the count at the end must be two of the
    // five.
    while (start < document.size()) {
      std::size_t end = document.find('\n', start);
      std::size_t at = text.find(document.substr(start, end - start));
      if (at != std::string::npos) {
        EXPECT_GE(at, last);
        last = at;
        ++found;
      }
      // Skips the newline. After the last line this equals the document's size and ends the loop.
      start = end + 1;
    }
    EXPECT_EQ(found, 2u) << text;
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
  }
  {
    // With 1199999 bytes a summary is still made; one byte more, in the next block, gives the size
    // notice. The limit itself thus counts as too large.
    auto [result, text] = tipFor(install_->writeFile("Docs\\below.txt", textOfSize(1199999)));
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(text.rfind(heading + "\n", 0), 0u);
    EXPECT_EQ(text.find("FileSize"), std::string::npos) << "summarized below the limit";
    // Something must follow the heading and its newline.
    EXPECT_GT(text.size(), heading.size() + 1);
  }
  {
    auto [result, text] = tipFor(install_->writeFile("Docs\\limit.txt", textOfSize(1200000)));
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(text, heading + "\nFileSize > 300 KB, Summary not available");
  }
}

// The tip must fail for a document that cannot be opened, and work again once the same file is
// released.
TEST_F(GlimpseHost, NoTipForMissingOrLockedDocuments) {
  EXPECT_EQ(tipFor(install_->root() + "\\Docs\\missing.txt").first, E_FAIL);
  const std::string locked = install_->writeFile("Docs\\locked.txt", kSentences);
  // A share mode of 0 makes other attempts to open the file fail for as long as this handle
  // exists, even within this process.
  HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(tipFor(locked).first, E_FAIL);
  CloseHandle(holder);
  // The same file now succeeds, so the failure above came from the lock and not from the path or
  // the contents.
  EXPECT_EQ(tipFor(locked).first, S_OK);
}

// Without the "Path" value the tip must still succeed and begin with the heading and its newline.
// What follows is left unchecked.
TEST_F(GlimpseHost, MissingRegistryValueStillGivesTheHeading) {
  setInstallPath("Software\\Tessaly\\Glimpse", std::nullopt);
  auto [result, text] = tipFor(install_->writeFile("Docs\\library.txt", kSentences));
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(text.rfind("Tessaly-Summary:\n", 0), 0u) << text;
}

// Walks through the interfaces of one object. The methods of IPersistFile other than Load, and
// GetInfoFlags, must answer E_NOTIMPL instead of pretending to succeed.
TEST_F(GlimpseHost, PersistFileAnswersOnlyLoadAndDispatchServesTheTypeLibrary) {
  IPersistFile* file = nullptr;
  ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                             reinterpret_cast<void**>(&file)), S_OK);
  CLSID id{};
  EXPECT_EQ(file->GetClassID(&id), E_NOTIMPL);
  EXPECT_EQ(file->IsDirty(), E_NOTIMPL);
  EXPECT_EQ(file->Save(L"x", TRUE), E_NOTIMPL);
  EXPECT_EQ(file->SaveCompleted(L"x"), E_NOTIMPL);
  LPOLESTR current = nullptr;
  EXPECT_EQ(file->GetCurFile(&current), E_NOTIMPL);
  IQueryInfo* info = nullptr;
  ASSERT_EQ(file->QueryInterface(IID_IQueryInfo, reinterpret_cast<void**>(&info)), S_OK);
  DWORD flags = 0;
  EXPECT_EQ(info->GetInfoFlags(&flags), E_NOTIMPL);
  info->Release();
  IDispatch* dispatch = nullptr;
  // Asked for by its own interface ID and held as IDispatch, from which a dual interface derives.
  ASSERT_EQ(file->QueryInterface(kDualInterface, reinterpret_cast<void**>(&dispatch)), S_OK);
  ITypeInfo* type = nullptr;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &type), S_OK);
  BSTR name = nullptr;
  // Null is allowed for the parts that are not wanted; the name returned belongs to the caller.
  type->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
  EXPECT_STREQ(name, L"ITESGlimpseShlExt");
  SysFreeString(name);
  type->Release();
  dispatch->Release();
  IContextMenu* none = nullptr;
  // The tooltip class is no menu extension, so this must fail, and there is no pointer to release.
  EXPECT_EQ(file->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  file->Release();
  // By now `info`, `dispatch` and `file` are released, so no object may keep the DLL loaded.
  EXPECT_EQ(exports_.canUnloadNow(), S_OK);
}

TEST_F(GlimpseHost, ResourcesNameTheProjectAndMarkTheDllSelfRegistering) {
  EXPECT_EQ(resourceString(exports_.module, 100), "TESGlimpse");
  EXPECT_EQ(versionString(install_->dllPath(), "FileDescription"), "TESGlimpse Module");
  EXPECT_EQ(versionString(install_->dllPath(), "FileVersion"), "1, 0, 0, 1");
  // Its presence marks the DLL as self-registering, so the value is not compared.
  EXPECT_TRUE(versionString(install_->dllPath(), "OLESelfRegister").has_value());
}

}  // namespace
}  // namespace tessaly::shell::testing
