// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the search filter that the system registers for a file extension: extension key,
// persistent handler, filter class, in-process server, read through a small registry view.
#pragma once

#include <optional>
#include <string>

namespace tessaly {

// The part of the class registry (HKEY_CLASSES_ROOT) the lookup reads. Key paths are
// relative to that root, levels separated by backslashes ("CLSID\\{...}\\InprocServer32").
class ClassesRegistry {
 public:
  virtual ~ClassesRegistry() = default;
  virtual bool keyExists(const std::string& keyPath) const = 0;
  // The key's default value as text; nullopt when the key or the value is missing or not
  // a string.
  virtual std::optional<std::string> defaultValue(const std::string& keyPath) const = 0;
};

enum class FilterLookupStatus {
  Found,
  NoExtensionKey,       // nothing is registered for the extension
  NoPersistentHandler,  // the extension has no PersistentHandler default value
  NoFilterEntry,        // the handler names no filter (no IFilter add-in entry)
  NoServer,             // the filter class has no InprocServer32 default value
};

struct FilterLookup {
  FilterLookupStatus status = FilterLookupStatus::NoExtensionKey;
  std::string handlerClass;  // "{...}" once found
  std::string filterClass;   // "{...}" once found
  std::string serverPath;    // the in-process server's file, once found
};

// The add-in category under which a persistent handler names its IFilter class.
inline constexpr const char* kFilterAddinCategory = "{89BCB740-6119-101A-BCB7-00DD010655AF}";

// Follows extension (".pdf", with its dot) to <ext>\PersistentHandler, then
// CLSID\<handler>\PersistentAddinsRegistered\<IFilter category>, then
// CLSID\<filter>\InprocServer32, and reports the first link that is missing. Values are
// taken as they stand, blanks trimmed.
FilterLookup findDocumentFilter(const ClassesRegistry& registry, const std::string& extension);

// One line for the user: why no filter can be used for extension, naming what to install.
std::string describeMissingFilter(const FilterLookup& lookup, const std::string& extension);

// The extension of path from its last "." (after the last "/" or "\\"), empty if none.
std::string extensionOf(const std::string& path);

}  // namespace tessaly
