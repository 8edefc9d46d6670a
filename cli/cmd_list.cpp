// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly list`: the DBs of the catalogue, one per line: name, folder, date of the
// last build, and a mark on DBs whose folder is gone; or the same as JSON.
#include <cstdio>

#include "cli/command.h"
#include "cli/counted.h"
#include "cli/finder_options.h"
#include "cli/json.h"
#include "cli/output.h"
#include "cli/tabfields.h"
#include "dbservices/catalogue.h"

namespace tessaly::cli {
namespace {

// Walks the catalogue once and prints each DB, checking on the way whether its folder still
// exists. runList parses the options, opens the install root and reads the catalogue before its
// loop. In text mode each line goes out from inside the loop, while JSON objects gather in dbs and
// are written once after it. The notes about an empty catalogue and gone folders go to standard
// error, which keeps them out of a listing that a script reads.
constexpr const char* kUsage =
    "usage: tessaly list [--json] [-t ROOT]\n"
    "\n"
    "Lists the DBs of the catalogue ROOT/DeskLore/dbdescription.xml (when you cannot\n"
    "write ROOT: $XDG_DATA_HOME/tessaly/dbdescription.xml), one per line: name,\n"
    "indexed folder and date of the last build, separated by tabs; a fourth field,\n"
    "\"folder gone\", marks a DB whose folder no longer exists ('tessaly remove' takes\n"
    "it out). Paths are printed as the file system holds them. In every field\n"
    "a backslash is written as \\\\, a tab as \\t, a line feed as \\n, a carriage return\n"
    "as \\r and any other control character as \\xHH.\n"
    "\n"
    "  --json    print one JSON object instead, in UTF-8: catalogue (its path) and dbs,\n"
    "            each with name, folder, date and folderExists; a path that is not\n"
    "            valid UTF-8 comes out with each of its bytes read as ISO-8859-1\n"
    "  -t ROOT   install root (default: TESSALY_ROOT, else the parent of the program's\n"
    "            DeskLore folder)\n";

// Exit codes: 2 for a wrong command line, 1 when no install root can be opened, else 0. An empty
// catalogue or a gone folder is no failure.
int runList(const std::vector<std::string>& arguments) {
  FinderOptions options = parseFinderOptions(arguments, {"-t"}, {"--json"});
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A parser error takes precedence; a stray word alone, as in "tessaly list foo", gives "takes no
  // arguments".
  if (!options.error.empty() || !options.positional.empty()) {
    std::fprintf(stderr, "tessaly list: %s\n\n%s",
                 options.error.empty() ? "takes no arguments" : options.error.c_str(), kUsage);
    return 2;
  }
  const bool json = options.flags.count("--json") != 0;
  std::optional<FinderPaths> paths = openInstallRoot(options, "list");
  if (!paths) {
    return 1;
  }
  CatalogueReading reading = readCatalogueFile(paths->cataloguePath, paths->tempFolder);
  reportCatalogueDamage("list", paths->cataloguePath, reading.damage, reading.detail,
                        reading.entries.size());
  const Catalogue& catalogue = reading.entries;
  // No early return here: the loop then runs zero times, and with --json the object with the
  // catalogue's path is still written.
  if (catalogue.empty()) {
    std::fprintf(stderr, "tessaly list: no DB in the catalogue %s\n", paths->cataloguePath.c_str());
  }
  JsonArray dbs;
  long long gone = 0;
  for (const DbRecord& record : catalogue) {
    // A folder deleted (or unmounted) since its build leaves a DB that finds nothing.
    const bool folderExists = platform::isDirectory(record.link);
    gone += folderExists ? 0 : 1;
    if (json) {
      dbs.add(JsonObject()
                  .addString("name", record.name)
                  .addString("folder", record.link)
                  .addString("date", record.date)
                  .addBool("folderExists", folderExists)
                  .text());
      continue;
    }
    // Each field is escaped on its own before the real tabs are put between them, so a tab or line
    // feed inside a name cannot split the line. The mark brings its own tab, so a line has three
    // fields, or four when the folder is gone.
    if (!writeOutput(tabField(record.name) + "\t" + tabField(record.link) + "\t" +
                     tabField(record.date) + (folderExists ? "" : "\tfolder gone") + "\n")) {
      break;  // the failure is reported when the command ends
    }
  }
  if (json) {
    writeOutput(JsonObject()
                    .addString("catalogue", paths->cataloguePath)
                    .addJson("dbs", dbs.text())
                    .text() +
                "\n");
  }
  // One gone folder reads "the folder of ... is gone", three read "the folders of ... are gone".
  if (gone > 0) {
    std::fprintf(stderr,
                 "tessaly list: the %s of %s %s gone; 'tessaly remove NAME' takes a DB out of "
                 "the catalogue\n",
                 gone == 1 ? "folder" : "folders", counted(gone, "DB", "DBs").c_str(),
                 gone == 1 ? "is" : "are");
  }
  return 0;
}

const CommandRegistration kRegistration{
    {"list", "list the DBs of the catalogue: name, folder, date", runList}};

}  // namespace
}  // namespace tessaly::cli
