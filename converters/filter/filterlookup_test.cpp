// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup chain from an extension to its filter, over registries held in a map.
#include "converters/filter/filterlookup.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tessaly {
namespace {

constexpr const char* kHandler = "{11111111-2222-3333-4444-555555555555}";
constexpr const char* kFilter = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";

class MapRegistry : public ClassesRegistry {
 public:
  std::set<std::string> keys;
  std::map<std::string, std::string> defaults;

  bool keyExists(const std::string& keyPath) const override { return keys.count(keyPath) != 0; }
  std::optional<std::string> defaultValue(const std::string& keyPath) const override {
    auto found = defaults.find(keyPath);
    if (found == defaults.end()) return std::nullopt;
    return found->second;
  }
  void set(const std::string& key, const std::string& value) {
    keys.insert(key);
    defaults[key] = value;
  }
};

// A registry where ".tesf" leads all the way to a server, with `drop` removed.
MapRegistry chainWithout(const std::string& drop) {
  MapRegistry registry;
  registry.keys.insert(".tesf");
  registry.set(".tesf\\PersistentHandler", kHandler);
  registry.set(std::string("CLSID\\") + kHandler + "\\PersistentAddinsRegistered\\" + kFilterAddinCategory,
               std::string(" ") + kFilter + " ");
  registry.set(std::string("CLSID\\") + kFilter + "\\InprocServer32", "C:\\filters\\tesf.dll");
  if (!drop.empty()) {
    registry.keys.erase(drop);
    registry.defaults.erase(drop);
  }
  return registry;
}

TEST(FindDocumentFilter, FollowsTheChainAndStopsAtTheFirstMissingLink) {
  const std::string addin = std::string("CLSID\\") + kHandler + "\\PersistentAddinsRegistered\\" +
                            kFilterAddinCategory;
  struct Case {
    const char* name;
    std::string drop;
    std::string extension;
    FilterLookupStatus status;
  } cases[] = {
      {"good chain", "", ".tesf", FilterLookupStatus::Found},
      {"missing extension key", ".tesf", ".tesf", FilterLookupStatus::NoExtensionKey},
      {"unknown extension", "", ".pdf", FilterLookupStatus::NoExtensionKey},
      {"no extension at all", "", "", FilterLookupStatus::NoExtensionKey},
      {"no PersistentHandler", ".tesf\\PersistentHandler", ".tesf", FilterLookupStatus::NoPersistentHandler},
      {"no filter entry", addin, ".tesf", FilterLookupStatus::NoFilterEntry},
      {"no in-process server", std::string("CLSID\\") + kFilter + "\\InprocServer32", ".tesf",
       FilterLookupStatus::NoServer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FilterLookup lookup = findDocumentFilter(chainWithout(c.drop), c.extension);
    EXPECT_EQ(lookup.status, c.status);
    if (c.status == FilterLookupStatus::Found) {
      EXPECT_EQ(lookup.handlerClass, kHandler);
      EXPECT_EQ(lookup.filterClass, kFilter);  // the blanks around the value are trimmed
      EXPECT_EQ(lookup.serverPath, "C:\\filters\\tesf.dll");
    }
  }
}

TEST(FindDocumentFilter, AnEmptyValueNamesNothing) {
  MapRegistry registry = chainWithout("");
  registry.set(".tesf\\PersistentHandler", "  ");
  EXPECT_EQ(findDocumentFilter(registry, ".tesf").status, FilterLookupStatus::NoPersistentHandler);
}

TEST(DescribeMissingFilter, NamesTheExtensionTheCauseAndWhatToInstall) {
  const FilterLookup lookup = findDocumentFilter(chainWithout(".tesf\\PersistentHandler"), ".tesf");
  const std::string text = describeMissingFilter(lookup, ".tesf");
  EXPECT_NE(text.find(".tesf has no persistent handler"), std::string::npos) << text;
  EXPECT_NE(text.find("a PDF reader with a search filter"), std::string::npos) << text;
}

TEST(ExtensionOf, TakesTheLastDotOfTheFileName) {
  struct Case {
    const char* path;
    const char* extension;
  } cases[] = {
      {"C:\\Daten\\report.Pdf", ".Pdf"},
      {"a.b.tesf", ".tesf"},
      {"C:\\my.docs\\readme", ""},
      {"/tmp/my.docs/readme", ""},
      {"readme", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(extensionOf(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace tessaly
