// SPDX-License-Identifier: GPL-3.0-or-later
// TessalyDFR: the index and find context-menu extension (class KinSeekShl) and its
// registration tables.
#include "shellext/win/contextmenu.h"
#include "shellext/win/serverdefinition.h"

namespace tessaly::shell {
namespace {

// {93E4B2C8-1A6F-4d52-8B07-E5D1C3F49A26}
constexpr CLSID kClassId = {0x93E4B2C8, 0x1A6F, 0x4d52, {0x8B, 0x07, 0xE5, 0xD1, 0xC3, 0xF4, 0x9A, 0x26}};
// IKinSeekShl {6D2F9C14-81B3-4E7A-B5C9-0F3E2A7D6C58}
constexpr IID kDualInterface = {0x6D2F9C14, 0x81B3, 0x4E7A, {0xB5, 0xC9, 0x0F, 0x3E, 0x2A, 0x7D, 0x6C, 0x58}};
// KinSeekLib {2F7A1E95-C4B8-4D63-A019-7E8B5C2D4F31}
constexpr GUID kLibraryId = {0x2F7A1E95, 0xC4B8, 0x4D63, {0xA0, 0x19, 0x7E, 0x8B, 0x5C, 0x2D, 0x4F, 0x31}};
constexpr const char* kClassIdText = "{93E4B2C8-1A6F-4d52-8B07-E5D1C3F49A26}";

const ContextMenuSettings kSettings{kDualInterface, "Software\\Tessaly\\Kinfold",
                                    "This is the simple shell extension's help",
                                    &finderMenuRules(), false};

HRESULT createObject(REFIID iid, void** object) {
  return createContextMenuExtension(kSettings, iid, object);
}

std::vector<RegistryKey> classesKeys(const std::string& modulePath) {
  // This class's script names ProgIDs it does not create ("Tessaly.Tessaly.2") and its
  // own CLSID as the type library; registration writes them as they stand.
  ClassKeyNames names{kClassIdText,         "Tessaly Class",       "KinSeek.KinSeekShl.1",
                      "KinSeek.KinSeekShl", "Tessaly.Tessaly.2",   "Tessaly.Tessaly.2",
                      "Tessaly.Tessaly",    kClassIdText};
  std::vector<RegistryKey> keys = classKeys(names, modulePath);
  std::vector<RegistryKey> handlers = contextMenuHandlerKeys(
      {"txtfile", "Word.Document.8", "htmlfile", "pdffile", ".c", ".cpp", ".h", ".hpp", ".xls",
       ".ppt", ".pdf", "*", "Directory", "Folder", "File", "file"},
      "KinSeekShl", kClassIdText);
  keys.insert(keys.end(), handlers.begin(), handlers.end());
  return keys;
}

}  // namespace

const ServerDefinition& thisServer() {
  static const ServerDefinition server{kClassId,     kLibraryId,   kClassIdText,
                                       "Tessaly extension", createObject, classesKeys};
  return server;
}

}  // namespace tessaly::shell
