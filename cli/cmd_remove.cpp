// `tessaly remove NAME`: takes a DB out of the catalogue; its index files stay where
// they are.
#include <cstdio>

#include "cli/command.h"
#include "cli/finder_options.h"
#include "finder/catalogueedit.h"
#include "finder/indexworker.h"
#include "platform/filelock.h"

namespace tessaly::cli {
namespace {

constexpr const char* kUsage =
    "usage: tessaly remove NAME|FOLDER [-t ROOT]\n"
    "\n"
    "Removes the DB named NAME (or the DB of FOLDER) from the catalogue. Its index\n"
    "files in FOLDER/NAME are kept. A DB that is being built cannot be removed.\n"
    "\n"
    "  -t ROOT   install root (default: TESSALY_ROOT, else the parent of the program's\n"
    "            DeskLore folder)\n";

int runRemove(const std::vector<std::string>& arguments) {
  FinderOptions options = parseFinderOptions(arguments, {"-t"});
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.error.empty() || options.positional.size() != 1) {
    std::fprintf(stderr, "tessaly remove: %s\n\n%s",
                 options.error.empty() ? "name one DB" : options.error.c_str(), kUsage);
    return 2;
  }
  std::optional<FinderPaths> paths = openInstallRoot(options, "remove");
  if (!paths) {
    return 1;
  }
  const std::string wanted = options.positional[0];
  std::vector<std::size_t> matches;
  std::optional<DbRecord> removed;
  bool building = false;
  CatalogueEditNotes notes;
  std::size_t entriesRead = 0;
  CatalogueEditStatus status = editCatalogue(
      paths->cataloguePath, paths->tempFolder, [&](Catalogue& catalogue) {
        entriesRead = catalogue.size();
        matches = findEntriesByNameOrFolder(catalogue, wanted);
        if (matches.size() != 1) {
          return false;
        }
        const DbRecord& record = catalogue[matches[0]];
        // A running build would write its entry back at its end; refuse instead.
        if (!platform::FileLock::tryAcquire(
                buildLockPath(paths->tempFolder, indexFolderOf(record.link, record.name)))) {
          building = true;
          return false;
        }
        removed = record;
        catalogue.erase(catalogue.begin() + static_cast<std::ptrdiff_t>(matches[0]));
        return true;
      },
      nullptr, &notes);
  reportCatalogueDamage("remove", paths->cataloguePath, notes.damage, notes.damageDetail,
                        entriesRead);
  if (!notes.keptAs.empty()) {
    std::fprintf(stderr, "tessaly remove: the damaged catalogue was kept as %s\n",
                 notes.keptAs.c_str());
  }
  if (status == CatalogueEditStatus::kFailed) {
    std::fprintf(stderr, "tessaly remove: %s\n", notes.failure.c_str());
    return 1;
  }
  if (building) {
    std::fprintf(stderr, "tessaly remove: the DB %s is being built; try again when it is done\n",
                 wanted.c_str());
    return 1;
  }
  if (matches.empty()) {
    std::fprintf(stderr, "tessaly remove: no DB named %s in the catalogue %s\n", wanted.c_str(),
                 paths->cataloguePath.c_str());
    return 1;
  }
  if (!removed) {
    std::fprintf(stderr, "tessaly remove: %zu DBs match %s; name the folder instead:\n",
                 matches.size(), wanted.c_str());
    Catalogue catalogue = readCatalogue(paths->cataloguePath, paths->tempFolder);
    for (std::size_t position : matches) {
      if (position < catalogue.size()) {
        std::fprintf(stderr, "  %s\t%s\n", catalogue[position].name.c_str(),
                     catalogue[position].link.c_str());
      }
    }
    return 1;
  }
  std::printf("removed DB %s of %s; its index files in %s are kept\n", removed->name.c_str(),
              removed->link.c_str(), indexFolderOf(removed->link, removed->name).c_str());
  return 0;
}

const CommandRegistration kRegistration{
    {"remove", "remove a DB from the catalogue (its index files stay)", runRemove}};

}  // namespace
}  // namespace tessaly::cli
