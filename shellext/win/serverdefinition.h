// SPDX-License-Identifier: GPL-3.0-or-later
// The identity of one extension DLL as a COM server and its registration tables. Each
// DLL defines thisServer(); the exported entry points read it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shellext/win/comserver.h"
#include "shellext/win/registrar.h"

namespace tessaly::shell {

// The class keys of one COM class, as they appear below HKEY_CLASSES_ROOT.
struct ClassKeyNames {
  std::string classIdText;             // "{...}" as written in the tables
  std::string classHelp;               // default value of the class keys
  std::string versionedProgId;         // key name
  std::string independentProgId;       // key name
  std::string curVer;                  // CurVer below the independent ProgID
  std::string progIdInClass;           // ProgID below CLSID\{...}
  std::string independentInClass;      // VersionIndependentProgID below CLSID\{...}
  std::string typeLibInClass;          // TypeLib below CLSID\{...}
};

// The keys of ClassKeyNames with the DLL's full path in InprocServer32.
std::vector<RegistryKey> classKeys(const ClassKeyNames& names, const std::string& modulePath);

// <type>\ShellEx\ContextMenuHandlers\<handler> = classId for each type (three NoRemove
// levels, the handler key ForceRemove).
std::vector<RegistryKey> contextMenuHandlerKeys(const std::vector<std::string>& types,
                                                const std::string& handler,
                                                const std::string& classIdText);

// <type>\shellex\{IQueryInfo} = classId for each type, all three levels NoRemove.
std::vector<RegistryKey> infoTipHandlerKeys(const std::vector<std::string>& types,
                                            const std::string& classIdText);

struct ServerDefinition {
  CLSID classId;
  GUID libraryId;
  std::string classIdText;   // name of the approved-list value
  std::string approvedText;  // data of the approved-list value
  ObjectCreator createObject;
  // Every key below HKEY_CLASSES_ROOT that registration writes, for the DLL at modulePath.
  std::vector<RegistryKey> (*classesKeys)(const std::string& modulePath);
};

const ServerDefinition& thisServer();

}  // namespace tessaly::shell
