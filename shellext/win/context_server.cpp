// SPDX-License-Identifier: GPL-3.0-or-later
// TessalyC: the summarize context-menu extension (class TESContextShlExt) and its
// registration tables.
#include "shellext/win/contextmenu.h"
#include "shellext/win/serverdefinition.h"

namespace tessaly::shell {
namespace {

// {4A8E2B74-3C5D-11d6-9F12-6B7C8D9E0101}
constexpr CLSID kClassId = {0x4A8E2B74, 0x3C5D, 0x11d6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
// ITESContextShlExt {4A8E2B76-3C5D-11D6-9F12-6B7C8D9E0101}
constexpr IID kDualInterface = {0x4A8E2B76, 0x3C5D, 0x11D6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
// TESContextEXTLib {4A8E2B75-3C5D-11D6-9F12-6B7C8D9E0101}
constexpr GUID kLibraryId = {0x4A8E2B75, 0x3C5D, 0x11D6, {0x9F, 0x12, 0x6B, 0x7C, 0x8D, 0x9E, 0x01, 0x01}};
// Text form of kClassId for the registry tables. The two are separate literals, so a new ID has to
// be entered in both, or the registry would name a class the DLL does not serve.
constexpr const char* kClassIdText = "{4A8E2B74-3C5D-11d6-9F12-6B7C8D9E0101}";
constexpr const char* kLibraryIdText = "{4A8E2B75-3C5D-11D6-9F12-6B7C8D9E0101}";

// ContextMenuExtension keeps a reference to this object, not a copy, so it sits at namespace scope
// to outlive the menu objects. The closing true selects the viewer command in InvokeCommand.
const ContextMenuSettings kSettings{kDualInterface, "Software\\Tessaly\\Glimpse",
                                    "This is the TESContext shell extension's help",
                                    &summarizeMenuRules(), true};

HRESULT createObject(REFIID iid, void** object) {
  return createContextMenuExtension(kSettings, iid, object);
}

// Puts the class's own keys first and its handler keys after them. ClassKeyNames is filled by
// position, and swapping two of its strings would still compile.
std::vector<RegistryKey> classesKeys(const std::string& modulePath) {
  ClassKeyNames names{kClassIdText,
                      "TESContextShlExt Class",
                      "TESContextExt.TESContextShlExt.1",
                      "TESContextExt.TESContextShlExt",
                      "TESContextExt.TESContextShlExt.1",
                      "TESContextExt.TESContextShlExt.1",
                      "TESContextExt.TESContextShlExt",
                      kLibraryIdText};
  std::vector<RegistryKey> keys = classKeys(names, modulePath);
  std::vector<RegistryKey> handlers = contextMenuHandlerKeys(
      {"txtfile", ".txt", ".pdf", "PFE32", "*"}, "TESContextShlExt", kClassIdText);
  keys.insert(keys.end(), handlers.begin(), handlers.end());
  return keys;
}

}  // namespace

// dfr_server.cpp defines a function of the same name and signature, so a DLL can link just one of
// the two.
const ServerDefinition& thisServer() {
  static const ServerDefinition server{kClassId,     kLibraryId,   kClassIdText,
                                       "TESContextShlExt extension", createObject, classesKeys};
  return server;
}

}  // namespace tessaly::shell
