// SPDX-License-Identifier: GPL-3.0-or-later
// Builders of the registration tables shared by the three extension DLLs.
#include "shellext/win/serverdefinition.h"

namespace tessaly::shell {
namespace {

// Builds registration tables as plain values without touching the registry; applyRegistration and
// applyRemoval later walk them. Two small helpers make single keys, and the builders nest these
// into the class keys and the per-type handler keys. Since push_back copies its argument, each
// tree is put together from the innermost key outwards: a subkey added to a child after the child
// was pushed would be lost.
RegistryKey key(std::string name, Removal removal = Removal::kRemove) {
  RegistryKey entry;
  entry.name = std::move(name);
  entry.removal = removal;
  return entry;
}

// Passing an empty string still writes an empty default value, whereas key() leaves the default
// unset.
RegistryKey keyWithDefault(std::string name, std::string value,
                           Removal removal = Removal::kRemove) {
  RegistryKey entry = key(std::move(name), removal);
  entry.defaultValue = std::move(value);
  return entry;
}

}  // namespace

std::vector<RegistryKey> classKeys(const ClassKeyNames& names, const std::string& modulePath) {
  RegistryKey versioned = keyWithDefault(names.versionedProgId, names.classHelp);
  versioned.subkeys.push_back(keyWithDefault("CLSID", names.classIdText));

  RegistryKey independent = keyWithDefault(names.independentProgId, names.classHelp);
  independent.subkeys.push_back(keyWithDefault("CLSID", names.classIdText));
  independent.subkeys.push_back(keyWithDefault("CurVer", names.curVer));

  RegistryKey server = keyWithDefault("InprocServer32", modulePath);
  server.values.push_back({"ThreadingModel", "Apartment"});

  // ForceRemove clears the whole class key before it is written, so subkeys left by an earlier
  // registration do not survive.
  RegistryKey theClass = keyWithDefault(names.classIdText, names.classHelp, Removal::kForceRemove);
  theClass.subkeys.push_back(keyWithDefault("ProgID", names.progIdInClass));
  theClass.subkeys.push_back(keyWithDefault("VersionIndependentProgID", names.independentInClass));
  theClass.subkeys.push_back(key("Programmable", Removal::kForceRemove));
  theClass.subkeys.push_back(server);
  theClass.subkeys.push_back(keyWithDefault("TypeLib", names.typeLibInClass));

  // The CLSID key holds the classes of every COM server on the machine, so it must stay NoRemove;
  // only the class key inside it is deleted.
  RegistryKey classes = key("CLSID", Removal::kNoRemove);
  classes.subkeys.push_back(theClass);
  return {versioned, independent, classes};
}

std::vector<RegistryKey> contextMenuHandlerKeys(const std::vector<std::string>& types,
                                                const std::string& handler,
                                                const std::string& classIdText) {
  std::vector<RegistryKey> keys;
  // With type ".txt" and handler "X" this gives .txt\ShellEx\ContextMenuHandlers\X. The three
  // outer levels belong to the file type and are shared with other programs; the innermost is this
  // extension's own.
  for (const std::string& type : types) {
    RegistryKey handlers = key("ContextMenuHandlers", Removal::kNoRemove);
    handlers.subkeys.push_back(keyWithDefault(handler, classIdText, Removal::kForceRemove));
    RegistryKey shellEx = key("ShellEx", Removal::kNoRemove);
    shellEx.subkeys.push_back(handlers);
    RegistryKey typeKey = key(type, Removal::kNoRemove);
    typeKey.subkeys.push_back(shellEx);
    keys.push_back(typeKey);
  }
  return keys;
}

std::vector<RegistryKey> infoTipHandlerKeys(const std::vector<std::string>& types,
                                            const std::string& classIdText) {
  std::vector<RegistryKey> keys;
  for (const std::string& type : types) {
    RegistryKey shellEx = key("shellex", Removal::kNoRemove);
    // The key is named after the interface, not the extension, so a type has one tooltip handler
    // and registering replaces the previous default value. Being NoRemove, the key keeps its
    // default value on removal.
    shellEx.subkeys.push_back(keyWithDefault("{00021500-0000-0000-C000-000000000046}",
                                             classIdText, Removal::kNoRemove));
    RegistryKey typeKey = key(type, Removal::kNoRemove);
    typeKey.subkeys.push_back(shellEx);
    keys.push_back(typeKey);
  }
  return keys;
}

}  // namespace tessaly::shell
