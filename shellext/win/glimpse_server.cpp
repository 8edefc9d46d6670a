// SPDX-License-Identifier: GPL-3.0-or-later
// TessalyT: the summary tooltip extension (class TESGlimpseShlExt) and its registration
// tables.
#include "shellext/win/infotipext.h"
#include "shellext/win/serverdefinition.h"

namespace tessaly::shell {
namespace {

// {4A8E2B71-3C5D-11d6-9F12-6B7C8D9E0101}
constexpr CLSID kClassId = {0x4A8E2B71, 0x3C5D, 0x11d6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
// ITESGlimpseShlExt {4A8E2B72-3C5D-11D6-9F12-6B7C8D9E0101}
constexpr IID kDualInterface = {0x4A8E2B72, 0x3C5D, 0x11D6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
// TESGlimpseLib {4A8E2B73-3C5D-11D6-9F12-6B7C8D9E0101}
constexpr GUID kLibraryId = {0x4A8E2B73, 0x3C5D, 0x11D6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
// Must spell the same GUID as kClassId: registration writes this text as the CLSID key name and as
// the data of the handler keys, while DllGetClassObject compares the binary form.
constexpr const char* kClassIdText = "{4A8E2B71-3C5D-11d6-9F12-6B7C8D9E0101}";
constexpr const char* kLibraryIdText = "{4A8E2B73-3C5D-11D6-9F12-6B7C8D9E0101}";

HRESULT createObject(REFIID iid, void** object) {
  return createInfoTipExtension(kDualInterface, iid, object);
}

// Builds the table afresh on each call, for registration and removal alike, so a file type dropped
// from the list below is no longer visited by unregistration either.
std::vector<RegistryKey> classesKeys(const std::string& modulePath) {
  // The strings are matched to the ClassKeyNames fields by position. Two swapped ProgIDs would
  // still compile, so keep the order: versioned, independent, CurVer, ProgID,
  // VersionIndependentProgID.
  ClassKeyNames names{kClassIdText,
                      "TESGlimpseShlExt Class",
                      "TESGlimpse.TESGlimpseShlExt.1",
                      "TESGlimpse.TESGlimpseShlExt",
                      "TESGlimpse.TESGlimpseShlExt.1",
                      "TESGlimpse.TESGlimpseShlExt.1",
                      "TESGlimpse.TESGlimpseShlExt",
                      kLibraryIdText};
  std::vector<RegistryKey> keys = classKeys(names, modulePath);
  std::vector<RegistryKey> handlers = infoTipHandlerKeys(
      {".txt", "txtfile", ".pdf", "AcroExch.Document", ".xml", ".htm", ".html", "htmlfile",
       "wordhtmlfile", ".doc", "WordDocument", "Word.Document", "Word.Document.1",
       "Word.Document.6", "Word.Document.8", "Wordpad.Document.1",
       // The later formats, by extension (their ProgIDs vary with the installed office).
       ".docx", ".docm", ".dotx", ".dotm", ".xlsx", ".xlsm", ".xltx", ".xltm", ".pptx", ".pptm",
       ".potx", ".potm", ".odt", ".ott", ".ods", ".ots", ".odp", ".otp", ".epub", ".rtf", ".md",
       ".markdown", ".eml", ".mbox", "Word.Document.12"},
      kClassIdText);
  // The handlers go after the class keys because applyRegistration writes in order: the class is
  // in place before a file type points to it.
  keys.insert(keys.end(), handlers.begin(), handlers.end());
  return keys;
}

}  // namespace

const ServerDefinition& thisServer() {
  // A function-local static is built once, on the first call, and the returned reference stays
  // valid while the DLL is loaded.
  static const ServerDefinition server{kClassId,     kLibraryId,   kClassIdText,
                                       "CTESGlimpseShlExt extension", createObject, classesKeys};
  return server;
}

}  // namespace tessaly::shell
