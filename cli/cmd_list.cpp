// `tessaly list`: the DBs of the catalogue, one per line: name, folder, date of the
// last build.
#include <cstdio>

#include "cli/command.h"
#include "cli/finder_options.h"
#include "cli/output.h"
#include "finder/catalogue.h"

namespace tessaly::cli {
namespace {

constexpr const char* kUsage =
    "usage: tessaly list [-t ROOT]\n"
    "\n"
    "Lists the DBs of the catalogue ROOT/DeskLore/dbdescription.xml (when you cannot\n"
    "write ROOT: $XDG_DATA_HOME/tessaly/dbdescription.xml), one per line: name,\n"
    "indexed folder and date of the last build, separated by tabs.\n"
    "\n"
    "  -t ROOT   install root (default: TESSALY_ROOT, else the parent of the program's\n"
    "            DeskLore folder)\n";

int runList(const std::vector<std::string>& arguments) {
  FinderOptions options = parseFinderOptions(arguments, {"-t"});
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.error.empty() || !options.positional.empty()) {
    std::fprintf(stderr, "tessaly list: %s\n\n%s",
                 options.error.empty() ? "takes no arguments" : options.error.c_str(), kUsage);
    return 2;
  }
  std::optional<FinderPaths> paths = openInstallRoot(options, "list");
  if (!paths) {
    return 1;
  }
  CatalogueReading reading = readCatalogueFile(paths->cataloguePath, paths->tempFolder);
  reportCatalogueDamage("list", paths->cataloguePath, reading.damage, reading.detail,
                        reading.entries.size());
  const Catalogue& catalogue = reading.entries;
  if (catalogue.empty()) {
    std::fprintf(stderr, "tessaly list: no DB in the catalogue %s\n", paths->cataloguePath.c_str());
    return 0;
  }
  for (const DbRecord& record : catalogue) {
    if (!printOutput("%s\t%s\t%s\n", record.name.c_str(), record.link.c_str(),
                     record.date.c_str())) {
      break;  // the failure is reported when the command ends
    }
  }
  return 0;
}

const CommandRegistration kRegistration{
    {"list", "list the DBs of the catalogue: name, folder, date", runList}};

}  // namespace
}  // namespace tessaly::cli
