// `tessaly find DOCUMENT`: the documents of a DB most similar to a document, best
// first, as the finder shows them: vote, path and summary sentence.
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/command.h"
#include "cli/finder_options.h"
#include "cli/output.h"
#include "cli/terminaltext.h"
#include "finder/catalogue.h"
#include "finder/searchworker.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/terminal.h"

namespace tessaly::cli {
namespace {

constexpr const char* kUsage =
    "usage: tessaly find DOCUMENT [--db NAME|FOLDER] [--threshold N] [-t ROOT]\n"
    "\n"
    "Ranks the documents of a DB by their similarity to DOCUMENT and prints one hit per\n"
    "line, best first: vote (0..100), path and summary sentence (in UTF-8), separated\n"
    "by tabs. The result file is left in ROOT/tmp/RankOutput.xml (when you cannot write\n"
    "ROOT: in $XDG_RUNTIME_DIR/tessaly, else $XDG_CACHE_HOME/tessaly/tmp).\n"
    "\n"
    "  --db NAME      the DB to search, by name or folder (default: the DB whose folder\n"
    "                 holds DOCUMENT, the deepest such, else the first DB of the\n"
    "                 catalogue); on a terminal the DB searched is named on stderr\n"
    "  --threshold N  leave out hits with a vote below N, 0..100 (default 60)\n"
    "  -t ROOT        install root (default: TESSALY_ROOT, else the parent of the\n"
    "                 program's DeskLore folder)\n";

std::optional<int> parseThreshold(const std::string& text) {
  if (text.empty() || text.size() > 3) {
    return std::nullopt;
  }
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value <= 100 ? std::optional<int>(value) : std::nullopt;
}

int runFind(const std::vector<std::string>& arguments) {
  FinderOptions options = parseFinderOptions(arguments, {"-t", "--db", "--threshold"});
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.error.empty() || options.positional.size() != 1) {
    std::fprintf(stderr, "tessaly find: %s\n\n%s",
                 options.error.empty() ? "name one document" : options.error.c_str(), kUsage);
    return 2;
  }
  int minVote = 60;
  if (auto found = options.values.find("--threshold"); found != options.values.end()) {
    std::optional<int> threshold = parseThreshold(found->second);
    if (!threshold) {
      std::fprintf(stderr, "tessaly find: --threshold takes a number from 0 to 100, not '%s'\n",
                   found->second.c_str());
      return 2;
    }
    minVote = *threshold;
  }
  const std::string document = absolutePath(options.positional[0]);
  if (platform::isDirectory(document)) {
    std::fprintf(stderr, "tessaly find: %s is a folder, not a document\n", document.c_str());
    return 1;
  }
  // Only regular files are documents; a FIFO would block the search for ever.
  std::FILE* readable = platform::openRegularFileForRead(document);
  if (readable == nullptr) {
    std::fprintf(stderr, "tessaly find: cannot read the document %s (%s)\n",
                 options.positional[0].c_str(),
                 platform::pathExists(document) ? "not a regular file or not readable"
                                                : "no such file");
    return 1;
  }
  std::fclose(readable);
  std::optional<FinderPaths> paths = openInstallRoot(options, "find");
  if (!paths) {
    return 1;
  }

  FinderState state = startFinder(FinderCommandLine{true, document, paths->installRoot},
                                  formatCatalogueDate(platform::localNow()));
  reportCatalogueDamage("find", paths->cataloguePath, state.catalogueDamage,
                        state.catalogueDamageDetail, state.catalogueEntriesRead);
  if (state.catalogue.empty()) {
    std::fprintf(stderr,
                 "tessaly find: no DB in the catalogue %s; build one with 'tessaly index FOLDER'\n",
                 paths->cataloguePath.c_str());
    return 1;
  }
  std::size_t selected = state.currentDbIndex;
  if (auto wanted = options.values.find("--db"); wanted != options.values.end()) {
    std::vector<std::size_t> matches = findEntriesByNameOrFolder(state.catalogue, wanted->second);
    if (matches.empty()) {
      // A folder may be given relative to the current one or with a separator at its end.
      matches = findEntriesByNameOrFolder(state.catalogue, absolutePath(wanted->second));
    }
    if (matches.empty()) {
      std::fprintf(stderr, "tessaly find: no DB named %s in the catalogue %s\n",
                   wanted->second.c_str(), paths->cataloguePath.c_str());
      return 1;
    }
    if (matches.size() > 1) {
      std::fprintf(stderr, "tessaly find: %zu DBs match %s; name the folder instead:\n",
                   matches.size(), wanted->second.c_str());
      for (std::size_t position : matches) {
        std::fprintf(stderr, "  %s\t%s\n", state.catalogue[position].name.c_str(),
                     state.catalogue[position].link.c_str());
      }
      return 1;
    }
    selected = matches[0];
  }
  const DbRecord& db = state.catalogue[selected];

  SearchJob job;
  job.documentPath = document;
  job.searchFolder = db.link;
  job.dbName = db.name;
  job.tempFolder = paths->tempFolder;
  job.indexCacheFolder = paths->indexCacheFolder;
  job.programFolder = platform::joinPath(paths->programFolder, "");
  job.minVote = minVote;
  if (!platform::pathExists(searchIndexBase(job))) {
    std::fprintf(stderr, "tessaly find: the DB %s has no index at %s; build it with 'tessaly index %s'\n",
                 db.name.c_str(), searchIndexBase(job).c_str(), db.link.c_str());
    return 1;
  }
  if (platform::isTerminal(stderr)) {
    // Without --db the DB is chosen from the document's folder; say which one it was.
    std::fprintf(stderr, "tessaly find: searching the DB %s of %s\n", db.name.c_str(),
                 db.link.c_str());
  }
  SearchOutcome outcome = runSearchWorker(job);
  if (!outcome.indexProblem.empty()) {
    std::fprintf(stderr,
                 "tessaly find: the DB %s cannot be searched: %s; rebuild it with 'tessaly index %s'\n",
                 db.name.c_str(), outcome.indexProblem.c_str(), db.link.c_str());
    return 1;
  }
  // No text, no comparison: an empty list would pass for "nothing similar".
  if (!outcome.queryProblem.empty()) {
    std::fprintf(stderr, "tessaly find: %s: %s\n", options.positional[0].c_str(),
                 outcome.queryProblem.c_str());
    return 1;
  }
  if (!outcome.resultRead) {
    std::fprintf(stderr, "tessaly find: the search could not write %s\n",
                 resultFilePath(paths->tempFolder).c_str());
    return 1;
  }
  // Summaries are ISO-8859-1 text; paths are printed as the file system holds them.
  for (const RankEntry& hit : outcome.hits) {
    if (!printOutput("%s\t%s\t%s\n", hit.vote.c_str(), hit.link.c_str(),
                     textForOutput(hit.content).c_str())) {
      break;  // the failure is reported when the command ends
    }
  }
  return 0;
}

const CommandRegistration kRegistration{
    {"find", "rank the documents of a DB by similarity to a document", runFind}};

}  // namespace
}  // namespace tessaly::cli
