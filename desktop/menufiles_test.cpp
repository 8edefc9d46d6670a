// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the file managers' action files, read the way each file manager reads them:
// which items a path gets (the same as the Explorer rules), and the argument vector that
// the file manager's own expansion of the command line gives for hostile paths. The
// desktop entries also pass desktop-file-validate, and the application entries as the
// build writes them for each install layout start the right programs.
#include "desktop/menufiles.h"

#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <memory>

#include "desktop/actions.h"
#include "desktop/execline.h"
#include "desktop/launch.h"
#include "platform/testsupport/scratchfolder.h"

namespace tessaly::desktop {
namespace {

using Items = std::vector<MenuItem>;

// Programs with blanks, quotes, '$' and a non-ASCII letter in their paths.
ActionPrograms hostilePrograms() {
  ActionPrograms programs;
  programs.kinfold = "/opt/My Tess'aly \"$(x)\"/DeskL\xc3\xb6re/Kinfold";
  programs.summary = "tessaly-summary";
  programs.tessaly = "/opt/My Tess'aly \"$(x)\"/DeskL\xc3\xb6re/tessaly";
  programs.icon = "/opt/My Tess'aly/kinfold.png";
  return programs;
}

const char* const kHostilePaths[] = {
    "/home/ann/My Docs/a b.txt",
    "/tmp/it's \"q\" \\ back.htm",
    "/tmp/$(touch pwned)/`id`;x|y&z.pdf",
    "/tmp/caf\xe9/na\xefve.doc",  // ISO-8859-1 bytes
    "/tmp/100%f %U.txt",
    "/tmp/-x --help/*?[a].txt",
};

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
using GString_ = std::unique_ptr<char, GFreeDeleter>;

std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> loadKeyFile(const std::string& text) {
  std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), g_key_file_free);
  GError* error = nullptr;
  EXPECT_TRUE(g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE,
                                        &error))
      << (error ? error->message : "") << "\n" << text;
  if (error) g_error_free(error);
  return file;
}

std::string keyString(GKeyFile* file, const char* group, const char* key) {
  GString_ value(g_key_file_get_string(file, group, key, nullptr));
  return value ? value.get() : "";
}

std::vector<std::string> keyList(GKeyFile* file, const char* group, const char* key) {
  std::vector<std::string> values;
  gchar** list = g_key_file_get_string_list(file, group, key, nullptr, nullptr);
  for (gchar** entry = list; entry != nullptr && *entry != nullptr; ++entry) values.push_back(*entry);
  g_strfreev(list);
  return values;
}

// GLib's and Thunar's expansion: each field code becomes the shell-quoted path (or the
// given text), "%%" a percent sign, then the line is split like a shell would.
std::vector<std::string> expandAndSplit(const std::string& line, char code,
                                        const std::string& replacement, bool shellQuote) {
  std::string expanded;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '%' && i + 1 < line.size()) {
      ++i;
      if (line[i] == code) {
        GString_ quoted(shellQuote ? g_shell_quote(replacement.c_str()) : g_strdup(replacement.c_str()));
        expanded += quoted.get();
      } else if (line[i] == '%') {
        expanded += '%';
      }
      continue;
    }
    expanded += line[i];
  }
  gint argc = 0;
  gchar** argv = nullptr;
  std::vector<std::string> arguments;
  if (g_shell_parse_argv(expanded.c_str(), &argc, &argv, nullptr)) {
    for (gint i = 0; i < argc; ++i) arguments.push_back(argv[i]);
    g_strfreev(argv);
  }
  return arguments;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(g_ascii_tolower(c));
  return text;
}

bool anyPatternMatches(const std::vector<std::string>& patterns, const std::string& name) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return g_pattern_match_simple(pattern.c_str(), name.c_str());
  });
}

std::string xmlElementText(const std::string& xml, const std::string& name) {
  std::size_t begin = xml.find("<" + name + ">");
  std::size_t end = xml.find("</" + name + ">");
  if (begin == std::string::npos || end == std::string::npos) return "";
  begin += name.size() + 2;
  std::string text = xml.substr(begin, end - begin);
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> values;
  GString_ copy(g_strdup(text.c_str()));
  gchar** parts = g_strsplit(copy.get(), ";", -1);
  for (gchar** part = parts; *part != nullptr; ++part) {
    if (**part != '\0') values.push_back(*part);
  }
  g_strfreev(parts);
  return values;
}

// One selected item as the file managers see it: its name, whether it is a folder and
// the MIME type shared-mime-info gives it by name.
struct Selected {
  const char* name;
  bool isFolder;
  const char* mimeType;
};
const Selected kSelections[] = {
    {"Docs", true, "inode/directory"},
    {"Site.htm", true, "inode/directory"},
    {"report.txt", false, "text/plain"},
    {"Report.Final.HTML", false, "text/html"},
    {"page.htm", false, "text/html"},
    {"scan.PDF", false, "application/pdf"},
    {"letter.doc", false, "application/msword"},
    {"Budget.XLS", false, "application/vnd.ms-excel"},
    {"slides.ppt", false, "application/vnd.ms-powerpoint"},
    {"main.c", false, "text/x-csrc"},
    {"main.Hpp", false, "text/x-c++hdr"},
    {"tool.cpp", false, "text/x-c++src"},
    {"notes.md", false, "text/markdown"},
    {"README", false, "text/plain"},  // a name without extension, typed by content
    {"music.ogg", false, "audio/ogg"},
    {"archive.txt.gz", false, "application/gzip"},
};

Items offeredItems(const Selected& selected) {
  return chooseItems(std::string("/home/ann/") + selected.name, {selected.isFolder, true});
}

bool hasMixedCaseExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot);
  GString_ upper(g_ascii_strup(extension.c_str(), -1));
  return extension != lowered(extension) && extension != upper.get();
}

const MenuItem kAllItems[] = {MenuItem::kIndex, MenuItem::kFind, MenuItem::kSummarize};

TEST(DolphinServiceMenu, OffersTheItemsOfTheRulesByMimeType) {
  for (const Selected& selected : kSelections) {
    Items shown;
    for (MenuItem item : kAllItems) {
      auto file = loadKeyFile(*dolphinServiceMenu(item, hostilePrograms()));
      std::vector<std::string> types = keyList(file.get(), "Desktop Entry", "MimeType");
      if (std::find(types.begin(), types.end(), selected.mimeType) != types.end()) shown.push_back(item);
    }
    // Dolphin knows types only: a name without extension that its content makes
    // text/plain (README) gets what a .txt document gets.
    Selected typed = selected;
    if (std::string(selected.name).find('.') == std::string::npos) typed.name = "typed.txt";
    EXPECT_EQ(shown, offeredItems(typed)) << selected.name;
  }
}

TEST(DolphinServiceMenu, ExecGivesTheProgramAndThePathAsOneArgument) {
  for (MenuItem item : kAllItems) {
    auto file = loadKeyFile(*dolphinServiceMenu(item, hostilePrograms()));
    const std::string id(actionFor(item).id);
    EXPECT_EQ(keyString(file.get(), "Desktop Entry", "Type"), "Service");
    EXPECT_EQ(keyList(file.get(), "Desktop Entry", "Actions"), std::vector<std::string>{id});
    std::string group = "Desktop Action " + id;
    EXPECT_EQ(keyString(file.get(), group.c_str(), "Name"), menuItemText(item));
    std::string exec = keyString(file.get(), group.c_str(), "Exec");
    const std::string program =
        item == MenuItem::kSummarize ? hostilePrograms().summary : hostilePrograms().kinfold;
    for (const char* path : kHostilePaths) {
      EXPECT_EQ(expandAndSplit(exec, 'f', path, true), actionArguments(item, program, path))
          << exec << " / " << path;
    }
  }
}

TEST(CajaAction, OffersTheItemsOfTheRulesByNameIgnoringCase) {
  for (const Selected& selected : kSelections) {
    Items shown;
    for (MenuItem item : kAllItems) {
      auto file = loadKeyFile(*cajaAction(item, hostilePrograms()));
      const char* profile = "X-Action-Profile main";
      std::vector<std::string> types = keyList(file.get(), profile, "MimeTypes");
      std::vector<std::string> names = keyList(file.get(), profile, "Basenames");
      bool typeMatches = std::any_of(types.begin(), types.end(), [&](const std::string& type) {
        return type == selected.mimeType || (type == "all/allfiles" && !selected.isFolder);
      });
      std::vector<std::string> lowerNames;
      for (const std::string& name : names) lowerNames.push_back(lowered(name));
      bool nameMatches = names.empty() || (keyString(file.get(), profile, "Matchcase") == "false" &&
                                           anyPatternMatches(lowerNames, lowered(selected.name)));
      if (typeMatches && nameMatches) shown.push_back(item);
    }
    EXPECT_EQ(shown, offeredItems(selected)) << selected.name;
  }
}

TEST(CajaAction, ExecGivesTheProgramAndThePathAsOneArgument) {
  for (MenuItem item : kAllItems) {
    auto file = loadKeyFile(*cajaAction(item, hostilePrograms()));
    EXPECT_EQ(keyString(file.get(), "Desktop Entry", "Type"), "Action");
    EXPECT_EQ(keyString(file.get(), "Desktop Entry", "Name"), menuItemText(item));
    EXPECT_EQ(keyList(file.get(), "Desktop Entry", "Profiles"), std::vector<std::string>{"main"});
    EXPECT_EQ(keyString(file.get(), "X-Action-Profile main", "SelectionCount"), "=1");
    std::string exec = keyString(file.get(), "X-Action-Profile main", "Exec");
    const std::string program =
        item == MenuItem::kSummarize ? hostilePrograms().summary : hostilePrograms().kinfold;
    for (const char* path : kHostilePaths) {
      EXPECT_EQ(expandAndSplit(exec, 'f', path, true), actionArguments(item, program, path)) << path;
    }
  }
}

TEST(ThunarAction, OffersTheItemsOfTheRulesByPatternAndType) {
  for (const Selected& selected : kSelections) {
    Items shown;
    for (MenuItem item : kAllItems) {
      std::string xml = *thunarAction(item, hostilePrograms());
      bool typeMatches = selected.isFolder ? xml.find("<directories/>") != std::string::npos
                                           : xml.find("<text-files/>") != std::string::npos &&
                                                 xml.find("<other-files/>") != std::string::npos;
      if (typeMatches && anyPatternMatches(splitList(xmlElementText(xml, "patterns")), selected.name)) {
        shown.push_back(item);
      }
    }
    // Thunar compares patterns with their case: an extension in mixed case ("Hpp") is
    // missed, every all-lower or all-upper one is found.
    if (hasMixedCaseExtension(selected.name)) {
      EXPECT_TRUE(shown.empty()) << selected.name;
    } else {
      EXPECT_EQ(shown, offeredItems(selected)) << selected.name;
    }
  }
}

TEST(ThunarAction, CommandGivesTheProgramAndThePathAsOneArgument) {
  for (MenuItem item : kAllItems) {
    std::string xml = *thunarAction(item, hostilePrograms());
    EXPECT_EQ(xmlElementText(xml, "unique-id"), actionFor(item).id);
    EXPECT_EQ(xmlElementText(xml, "name"), menuItemText(item));
    std::string command = xmlElementText(xml, "command");
    const std::string program =
        item == MenuItem::kSummarize ? hostilePrograms().summary : hostilePrograms().kinfold;
    for (const char* path : kHostilePaths) {
      EXPECT_EQ(expandAndSplit(command, 'f', path, true), actionArguments(item, program, path))
          << command << " / " << path;
    }
  }
}

TEST(NemoAction, OffersTheItemsByExtensionAndTheLauncherRefusesTheRest) {
  testing::ScratchFolder home("desktop_nemo");
  for (const Selected& selected : kSelections) {
    std::string path = home.file(selected.name);
    if (selected.isFolder) {
      std::filesystem::create_directories(path);
    } else {
      home.write(selected.name, "Text.");
    }
    Items shown;
    Items started;
    for (MenuItem item : kAllItems) {
      auto file = loadKeyFile(*nemoAction(item, hostilePrograms()));
      std::vector<std::string> extensions = keyList(file.get(), "Nemo Action", "Extensions");
      bool matches = std::any_of(extensions.begin(), extensions.end(), [&](const std::string& ext) {
        if (ext == "dir") return selected.isFolder;
        return g_str_has_suffix(lowered(selected.name).c_str(), lowered(ext).c_str()) != FALSE;
      });
      if (!matches) continue;
      shown.push_back(item);
      // Nemo puts the URI in the quotes Quote= names and splits the line like a shell.
      ASSERT_EQ(keyString(file.get(), "Nemo Action", "Quote"), "double");
      GString_ uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
      std::vector<std::string> argv = expandAndSplit(
          keyString(file.get(), "Nemo Action", "Exec"), 'U', "\"" + std::string(uri.get()) + "\"", false);
      ASSERT_EQ(argv.size(), 5u);
      EXPECT_EQ(argv[0], hostilePrograms().tessaly);
      EXPECT_EQ((std::vector<std::string>(argv.begin() + 1, argv.begin() + 4)),
                (std::vector<std::string>{"desktop", "run", std::string(actionFor(item).id)}));
      RunResult result = runAction(argv[3], argv[4], "", [](const std::vector<std::string>&) { return true; });
      if (result == RunResult::kStarted) started.push_back(item);
    }
    // A folder named like a document matches Nemo's suffixes too; the launcher then
    // starts only what the rules offer.
    EXPECT_EQ(started, offeredItems(selected)) << selected.name;
    if (!selected.isFolder) {
      EXPECT_EQ(shown, offeredItems(selected)) << selected.name;
    }
  }
}

TEST(NemoAction, HostileUrisReachTheLauncherWhole) {
  // The keys Nemo requires of an action: Name, Exec, Selection, Extensions or Mimetypes.
  for (MenuItem item : kAllItems) {
    auto file = loadKeyFile(*nemoAction(item, hostilePrograms()));
    EXPECT_EQ(keyString(file.get(), "Nemo Action", "Name"), menuItemText(item));
    EXPECT_EQ(keyString(file.get(), "Nemo Action", "Selection"), "s");
    EXPECT_FALSE(keyList(file.get(), "Nemo Action", "Extensions").empty());
  }
  testing::ScratchFolder home("desktop_nemo_uri");
  for (const char* hostile : kHostilePaths) {
    std::string path = home.path().string() + hostile;
    GString_ uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    auto file = loadKeyFile(*nemoAction(MenuItem::kFind, hostilePrograms()));
    std::vector<std::string> argv = expandAndSplit(keyString(file.get(), "Nemo Action", "Exec"), 'U',
                                                   "\"" + std::string(uri.get()) + "\"", false);
    ASSERT_EQ(argv.size(), 5u) << hostile;
    EXPECT_EQ(localPathFromUri(argv[4]), path);
  }
}

TEST(ActionFiles, RefuseProgramPathsTheFormatsCannotCarry) {
  ActionPrograms programs = hostilePrograms();
  programs.kinfold = "/opt/a\nb/Kinfold";
  programs.tessaly = "/opt/100%/tessaly";
  EXPECT_FALSE(dolphinServiceMenu(MenuItem::kFind, programs).has_value());
  EXPECT_FALSE(cajaAction(MenuItem::kIndex, programs).has_value());
  EXPECT_FALSE(thunarAction(MenuItem::kFind, programs).has_value());
  EXPECT_FALSE(nemoAction(MenuItem::kFind, programs).has_value());
  programs.kinfold = "/opt/caf\xe9/Kinfold";  // not UTF-8: a key file cannot hold it
  EXPECT_FALSE(dolphinServiceMenu(MenuItem::kIndex, programs).has_value());
}

// desktop-file-validate on every action file we write or install (the application
// entries are checked by ctest's desktop_entry_* tests, per install layout). Dolphin's service
// menus (Type=Service) and the file-manager actions Caja reads (Type=Action) are formats
// of their own on the desktop-entry syntax: the validator's complaints about exactly
// those extensions are expected, every other check must pass.
TEST(DesktopFileValidate, DesktopEntriesPassTheValidator) {
  const std::string validator = TESSALY_DESKTOP_FILE_VALIDATE;
  ASSERT_FALSE(validator.empty() || validator.find("NOTFOUND") != std::string::npos)
      << "desktop-file-validate is missing (desktop-file-utils)";
  testing::ScratchFolder folder("desktop_validate");
  struct Checked {
    std::string path;
    std::vector<std::string> expectedErrors;  // substrings of the tolerated error lines
  };
  std::vector<Checked> files;
  for (MenuItem item : kAllItems) {
    files.push_back({folder.write(std::string(actionFor(item).id) + ".desktop",
                                  *dolphinServiceMenu(item, hostilePrograms())),
                     {"but the type is \"Service\""}});
    files.push_back({folder.write(std::string(actionFor(item).id) + "-caja.desktop",
                                  *cajaAction(item, hostilePrograms())),
                     {"value \"Action\" for key \"Type\"", "key \"Tooltip\"", "key \"Profiles\""}});
  }
  for (const Checked& file : files) {
    gchar* output = nullptr;
    gint status = -1;
    const gchar* argv[] = {validator.c_str(), file.path.c_str(), nullptr};
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDERR_TO_DEV_NULL,
                             nullptr, nullptr, &output, nullptr, &status, nullptr));
    std::istringstream lines(output != nullptr ? output : "");
    g_free(output);
    bool anyError = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.find(": error: ") == std::string::npos) continue;
      anyError = true;
      bool expected = std::any_of(file.expectedErrors.begin(), file.expectedErrors.end(),
                                  [&](const std::string& part) { return line.find(part) != std::string::npos; });
      EXPECT_TRUE(expected) << line;
    }
    // The validator fails exactly when it reports an error.
    EXPECT_EQ(g_spawn_check_wait_status(status, nullptr) != FALSE, !anyError) << file.path;
  }
}

// The summarizer's application entry offers itself for the types its menu rules accept,
// no more and no fewer.
TEST(ApplicationEntries, TheSummarizersEntryNamesTheTypesOfItsRules) {
  std::ifstream in(std::string(TESSALY_SOURCE_DIR) + "/summarizer/gui/tessaly-summary.desktop.in",
                   std::ios::binary);
  ASSERT_TRUE(in.is_open());
  std::set<std::string> listed;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("MimeType=", 0) != 0) continue;
    std::istringstream types(line.substr(9));
    for (std::string type; std::getline(types, type, ';');) listed.insert(type);
  }
  const std::vector<std::string> ruleTypes = mimeTypes(summarizeMenuRules());
  EXPECT_EQ(listed, std::set<std::string>(ruleTypes.begin(), ruleTypes.end()));
}

// The application entries (kinfold.desktop, tessaly-summary.desktop) as the build writes
// them for the package and for an example root with blanks, quotes, '$' and '%' in its
// path: GLib's expansion of every Exec line gives the installed program as argument 0
// and a selected path as one argument, and the icons are the layout's.
TEST(ApplicationEntries, ExecLinesStartTheLayoutsProgramsWithThePathAsOneArgument) {
  std::ifstream list(std::string(TESSALY_BINARY_DIR) + "/desktop-entries.list");
  ASSERT_TRUE(list.is_open()) << "the build wrote no list of application entries";
  bool anyEntry = false;
  for (std::string line; std::getline(list, line);) {
    std::size_t tab1 = line.find('\t');
    std::size_t tab2 = line.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    const bool package = line.substr(0, tab1) == "package";
    const std::string root = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string path = line.substr(tab2 + 1);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << path;
    anyEntry = true;
    auto file = loadKeyFile(text.str());
    const std::string programs = package ? "/usr/bin/" : root + "/DeskLore/";
    const std::string icon = keyString(file.get(), "Desktop Entry", "Icon");
    if (package) {
      EXPECT_EQ(icon.find('/'), std::string::npos) << path << ": a theme name, not " << icon;
    } else {
      EXPECT_EQ(icon.rfind(root + "/share/icons/hicolor/", 0), 0u) << path << ": " << icon;
    }
    gsize groupCount = 0;
    gchar** groups = g_key_file_get_groups(file.get(), &groupCount);
    for (gsize g = 0; g < groupCount; ++g) {
      const std::string exec = keyString(file.get(), groups[g], "Exec");
      if (exec.empty()) continue;
      for (const char* hostile : kHostilePaths) {
        std::vector<std::string> argv = expandAndSplit(exec, 'f', hostile, true);
        ASSERT_FALSE(argv.empty()) << path << " [" << groups[g] << "]";
        EXPECT_TRUE(argv[0] == programs + "Kinfold" || argv[0] == programs + "tessaly-summary")
            << path << " [" << groups[g] << "] starts " << argv[0];
        if (exec.find("%f") != std::string::npos) {
          EXPECT_EQ(argv.back(), hostile) << path << " [" << groups[g] << "]";
        }
      }
    }
    g_strfreev(groups);
  }
  if (!anyEntry) GTEST_SKIP() << "no application entries in this build (no Qt programs)";
}

}  // namespace
}  // namespace tessaly::desktop
