// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup chain from a file extension to its search filter's class and server file.
#include "converters/filter/filterlookup.h"

namespace tessaly {
namespace {

std::optional<std::string> trimmedValue(const ClassesRegistry& registry, const std::string& key) {
  std::optional<std::string> value = registry.defaultValue(key);
  if (!value) return std::nullopt;
  const std::size_t first = value->find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;  // an empty value names nothing
  const std::size_t last = value->find_last_not_of(" \t");
  return value->substr(first, last - first + 1);
}

}  // namespace

FilterLookup findDocumentFilter(const ClassesRegistry& registry, const std::string& extension) {
  FilterLookup lookup;
  if (extension.empty() || !registry.keyExists(extension)) {
    lookup.status = FilterLookupStatus::NoExtensionKey;
    return lookup;
  }
  std::optional<std::string> handler = trimmedValue(registry, extension + "\\PersistentHandler");
  if (!handler) {
    lookup.status = FilterLookupStatus::NoPersistentHandler;
    return lookup;
  }
  lookup.handlerClass = *handler;
  std::optional<std::string> filter = trimmedValue(
      registry, "CLSID\\" + *handler + "\\PersistentAddinsRegistered\\" + kFilterAddinCategory);
  if (!filter) {
    lookup.status = FilterLookupStatus::NoFilterEntry;
    return lookup;
  }
  lookup.filterClass = *filter;
  std::optional<std::string> server = trimmedValue(registry, "CLSID\\" + *filter + "\\InprocServer32");
  if (!server) {
    lookup.status = FilterLookupStatus::NoServer;
    return lookup;
  }
  lookup.serverPath = *server;
  lookup.status = FilterLookupStatus::Found;
  return lookup;
}

std::string describeMissingFilter(const FilterLookup& lookup, const std::string& extension) {
  const std::string shown = extension.empty() ? std::string("(no extension)") : extension;
  std::string why;
  switch (lookup.status) {
    case FilterLookupStatus::Found: why = "its search filter " + lookup.filterClass + " cannot be loaded"; break;
    case FilterLookupStatus::NoExtensionKey: why = "nothing is registered for " + shown; break;
    case FilterLookupStatus::NoPersistentHandler: why = shown + " has no persistent handler"; break;
    case FilterLookupStatus::NoFilterEntry:
      why = "the handler " + lookup.handlerClass + " of " + shown + " names no search filter";
      break;
    case FilterLookupStatus::NoServer:
      why = "the search filter " + lookup.filterClass + " has no in-process server";
      break;
  }
  return "no search filter for " + shown + " documents (" + why +
         "): a PDF reader with a search filter (IFilter) must be installed";
}

std::string extensionOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("/\\");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return {};
  return path.substr(dot);
}

}  // namespace tessaly
