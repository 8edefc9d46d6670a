// SPDX-License-Identifier: GPL-3.0-or-later
// Writes and removes the per-user action files; Thunar's shared file is merged, never
// replaced by ours.
#include "desktop/install.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "desktop/actions.h"
#include "desktop/ucamerge.h"
#include "platform/atomicfile.h"

namespace tessaly::desktop {
namespace {

namespace fs = std::filesystem;

struct FileKind {
  const char* folder;  // below dataHome
  const char* suffix;
  // Returns the file's whole text for one action, or nothing when it cannot be produced, which
  // writeActionFiles() reports as an error.
  std::optional<std::string> (*generate)(MenuItem, const ActionPrograms&);
  bool executable;
};
constexpr FileKind kFileKinds[] = {
    {"kio/servicemenus", ".desktop", dolphinServiceMenu, true},
    {"nemo/actions", ".nemo_action", nemoAction, false},
    {"file-manager/actions", ".desktop", cajaAction, false},
};

std::string envOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A value that is unset, empty or relative gives way to the fallback, so a result taken from the
  // environment is an absolute path.
  return value != nullptr && value[0] == '/' ? std::string(value) : fallback;
}

std::optional<std::string> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // Inserting an empty buffer sets the stream's fail state but leaves the text empty, so an empty
  // file yields an empty string and not a missing value.
  text << in.rdbuf();
  return text.str();
}

fs::path ucaPath(const UserFolders& folders) {
  return fs::path(folders.configHome) / "Thunar" / "uca.xml";
}

// Keeps the user's file as it was, then replaces it as a whole.
void replaceUca(const fs::path& uca, const std::string& before, const std::string& after,
                InstallReport* report) {
  // This also protects the backup: a second install changes nothing, and writing on would replace
  // the user's original text in the backup with the merged one.
  if (before == after) return;
  std::error_code error;
  // The error is not looked at here, because without the folder the write below fails and is
  // reported.
  fs::create_directories(uca.parent_path(), error);
  // The backup comes first, and its failure ends the function while uca.xml is still untouched.
  // Empty text means there was nothing to keep, so no backup is made.
  if (!before.empty() &&
      !platform::replaceFileAtomically(uca.string() + ".tessaly-backup", before)) {
    report->errors.push_back("cannot write the backup of " + uca.string());
    return;
  }
  if (!platform::replaceFileAtomically(uca.string(), after)) {
    report->errors.push_back("cannot write " + uca.string());
    return;
  }
  report->merged.push_back(uca.string());
}

}  // namespace

UserFolders userFoldersFromEnvironment() {
  const char* home = std::getenv("HOME");
  std::string homeFolder = home != nullptr && home[0] == '/' ? home : "";
  UserFolders folders;
  // With no usable HOME the fallback is empty rather than "/.local/share", and installActions()
  // and uninstallActions() refuse an empty folder.
  folders.dataHome = envOr("XDG_DATA_HOME", homeFolder.empty() ? "" : homeFolder + "/.local/share");
  folders.configHome = envOr("XDG_CONFIG_HOME", homeFolder.empty() ? "" : homeFolder + "/.config");
  return folders;
}

std::vector<std::string> actionFilePaths() {
  std::vector<std::string> paths;
  for (const FileKind& kind : kFileKinds) {
    for (const ActionSpec& action : allActions()) {
      // Has to build the same folder, id and suffix as writeActionFiles(), for instance
      // nemo/actions/tessaly-kinfold.nemo_action; a path that differs would be left behind by
      // uninstall.
      paths.push_back(std::string(kind.folder) + "/" + std::string(action.id) + kind.suffix);
    }
  }
  return paths;
}

InstallReport writeActionFiles(const std::string& dataHome, const ActionPrograms& programs) {
  InstallReport report;
  for (const ActionSpec& action : allActions()) {
    for (const FileKind& kind : kFileKinds) {
      fs::path path = fs::path(dataHome) / kind.folder / (std::string(action.id) + kind.suffix);
      std::optional<std::string> text = kind.generate(action.item, programs);
      std::error_code error;
      fs::create_directories(path.parent_path(), error);
      // The text is tested before it is dereferenced. A failed file is noted and the loop goes on,
      // so one bad folder does not keep the other file managers from getting their actions.
      if (!text || !platform::replaceFileAtomically(path.string(), *text)) {
        report.errors.push_back("cannot write " + path.string());
        continue;
      }
      if (kind.executable) {
        // Adds the execute bits to those the file already has. It has to follow the write, since
        // the file may not exist before it.
        fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, error);
      }
      report.changed.push_back(path.string());
    }
  }
  return report;
}

InstallReport installActions(const UserFolders& folders, const ActionPrograms& programs) {
  InstallReport report;
  // Checked before anything is written, so a missing folder leaves no half install behind.
  if (folders.dataHome.empty() || folders.configHome.empty()) {
    report.errors.push_back("no home folder (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME)");
    return report;
  }
  // Assigns the whole report, including errors from single files; the merge into uca.xml goes
  // ahead even then.
  report = writeActionFiles(folders.dataHome, programs);
  std::vector<std::string> thunarActions;
  // All Thunar entries are produced before uca.xml is read, so the file never receives a part of
  // them.
  for (const ActionSpec& action : allActions()) {
    std::optional<std::string> thunar = thunarAction(action.item, programs);
    if (!thunar) {
      report.errors.push_back("cannot write the Thunar action " + std::string(action.id));
      return report;
    }
    thunarActions.push_back(*thunar);
  }
  fs::path uca = ucaPath(folders);
  std::error_code error;
  // A missing file counts as empty text, which addOwnActions() turns into a new document. An
  // existing file that cannot be opened gives no value and stops the install below.
  std::optional<std::string> before =
      fs::exists(uca, error) ? readWhole(uca) : std::optional<std::string>(std::string());
  if (!before) {
    report.errors.push_back("cannot read " + uca.string());
    return report;
  }
  UcaEdit edit = addOwnActions(*before, thunarActions);
  if (!edit.ok) {
    report.errors.push_back(uca.string() + " left alone: " + edit.reason);
    return report;
  }
  replaceUca(uca, *before, edit.text, &report);
  return report;
}

InstallReport uninstallActions(const UserFolders& folders) {
  InstallReport report;
  if (folders.dataHome.empty() || folders.configHome.empty()) {
    report.errors.push_back("no home folder (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME)");
    return report;
  }
  // Goes through the full list of possible paths, not a record of what was installed, so it also
  // clears up after a partial install.
  for (const std::string& relative : actionFilePaths()) {
    fs::path path = fs::path(folders.dataHome) / relative;
    std::error_code error;
    // remove() returns false without an error when the file was not there; that is neither a
    // change nor a failure.
    if (fs::remove(path, error)) {
      report.changed.push_back(path.string());
    } else if (error) {
      report.errors.push_back("cannot remove " + path.string());
    }
  }
  fs::path uca = ucaPath(folders);
  std::error_code error;
  // Without a Thunar file there is nothing to edit, and none is created.
  if (!fs::exists(uca, error)) return report;
  std::optional<std::string> before = readWhole(uca);
  if (!before) {
    report.errors.push_back("cannot read " + uca.string());
    return report;
  }
  // Takes out our entries and leaves the user's. When there were none, the text is unchanged and
  // replaceUca() writes nothing.
  UcaEdit edit = removeOwnActions(*before);
  if (!edit.ok) {
    report.errors.push_back(uca.string() + " left alone: " + edit.reason);
    return report;
  }
  replaceUca(uca, *before, edit.text, &report);
  return report;
}

}  // namespace tessaly::desktop
