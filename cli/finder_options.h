// SPDX-License-Identifier: GPL-3.0-or-later
// Options and install-root handling shared by the finder's commands (index, find, list,
// remove): "-t ROOT" or "-tROOT", "--name VALUE" or "--name=VALUE", flags such as
// "--json", "--help", and "--" before words that begin with '-' but are no options.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/counted.h"
#include "dbservices/cataloguereader.h"
#include "dbservices/installroot.h"
#include "dbservices/startup.h"
#include "platform/files.h"

namespace tessaly::cli {

struct FinderOptions {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // by option name, e.g. "-t", "--db"
  std::set<std::string> flags;                // the flags given, e.g. "--json"
  bool help = false;
  std::string error;  // a usage error, or empty
};

// Splits `arguments` into positional words, the options named in `valueOptions`, each
// of which takes one value, and the flags named in `flagOptions`, which take none.
// Every word after "--" is positional. Anything else that begins with '-' is a usage
// error.
inline FinderOptions parseFinderOptions(const std::vector<std::string>& arguments,
                                        const std::set<std::string>& valueOptions,
                                        const std::set<std::string>& flagOptions = {}) {
  FinderOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--") {
      options.positional.insert(options.positional.end(), arguments.begin() + i + 1,
                                arguments.end());
      break;
    }
    if (flagOptions.count(word) != 0) {
      options.flags.insert(word);
      continue;
    }
    if (word == "--help" || word == "-h") {
      options.help = true;
      continue;
    }
    if (word.size() < 2 || word[0] != '-') {
      options.positional.push_back(word);
      continue;
    }
    std::string name = word;
    std::optional<std::string> value;
    if (std::size_t equals = word.find('='); word.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    } else if (word.rfind("--", 0) != 0 && word.size() > 2) {
      name = word.substr(0, 2);  // "-t/opt/tessaly"
      value = word.substr(2);
    }
    if (valueOptions.count(name) == 0) {
      options.error = "unknown option '" + word + "'";
      return options;
    }
    if (!value) {
      if (i + 1 >= arguments.size()) {
        options.error = "option '" + name + "' needs a value";
        return options;
      }
      value = arguments[++i];
    }
    options.values[name] = *value;
  }
  return options;
}

// The install layout for a command: the root from -t or the platform rule, which must
// be an existing folder. When the user can write it, its "DeskLore" and "tmp" folders
// are created when missing; otherwise the catalogue and the temp folder are the user's
// own (finderPathsFor), created for the user alone when missing. Prints the reason and
// returns none when there is no usable root or its folders cannot be made.
inline std::optional<FinderPaths> openInstallRoot(const FinderOptions& options, const char* command) {
  std::optional<std::string> option;
  if (auto found = options.values.find("-t"); found != options.values.end()) {
    option = found->second;
  }
  std::optional<std::string> root = resolveInstallRoot(option);
  if (!root) {
    std::fprintf(stderr,
                 "tessaly %s: no install root: pass -t ROOT or set TESSALY_ROOT\n", command);
    return std::nullopt;
  }
  if (!platform::isDirectory(*root)) {
    std::fprintf(stderr, "tessaly %s: install root is not a folder: %s\n", command, root->c_str());
    return std::nullopt;
  }
  FinderPaths paths = finderPathsFor(*root);
  if (paths.perUser) {
    if (std::string failure = prepareFinderStorage(paths); !failure.empty()) {
      std::fprintf(stderr, "tessaly %s: %s\n", command, failure.c_str());
      return std::nullopt;
    }
    return paths;
  }
  for (const std::string& folder : {paths.programFolder, paths.tempFolder}) {
    if (!platform::createDirectory(folder)) {
      std::fprintf(stderr, "tessaly %s: cannot create the folder %s\n", command, folder.c_str());
      return std::nullopt;
    }
  }
  return paths;
}

// Tells on standard error that the catalogue at `path` did not read back cleanly and
// how many entries could be read; nothing when it did. The next change of the
// catalogue keeps the damaged file beside the new one.
inline void reportCatalogueDamage(const char* command, const std::string& path,
                                  CatalogueDamage damage, const std::string& detail,
                                  std::size_t entriesRead) {
  if (damage == CatalogueDamage::kNone) {
    return;
  }
  std::fprintf(stderr, "tessaly %s: the catalogue %s is damaged: %s (%s); %s could be read\n",
               command, path.c_str(), describeCatalogueDamage(damage).c_str(), detail.c_str(),
               counted(static_cast<long long>(entriesRead), "entry", "entries").c_str());
}

// An absolute path without "." or ".." parts and without a trailing separator.
inline std::string absolutePath(const std::string& path) {
  std::error_code ignored;
  std::string result = std::filesystem::absolute(path, ignored).lexically_normal().string();
  while (result.size() > 1 && platform::isPathSeparator(result.back())) {
    result.pop_back();
  }
  return result;
}

}  // namespace tessaly::cli
