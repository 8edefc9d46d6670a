// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly find DOCUMENT`: the documents of a DB most similar to a document, best
// first, as the finder shows them: vote, path and summary sentence, as tab-separated
// lines or as JSON.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <fstream>
#include <string>

#include "cli/command.h"
#include "cli/counted.h"
#include "cli/finder_options.h"
#include "cli/json.h"
#include "cli/output.h"
#include "cli/tabfields.h"
#include "cli/terminaltext.h"
#include "dbservices/catalogue.h"
#include "dbservices/searchworker.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tessaly::cli {
namespace {

constexpr const char* kUsage =
    "usage: tessaly find [--db NAME|FOLDER | --all] [--threshold N] [--json] [-t ROOT]\n"
    "                    [--] DOCUMENT\n"
    "\n"
    "Ranks the documents of a DB by their similarity to DOCUMENT and prints one hit per\n"
    "line, best first: vote (0..100), path and summary sentence, separated by tabs. The\n"
    "path is printed as the file system holds it, the summary (the stored sentence as it\n"
    "is) in the encoding of the locale. In every field a backslash is written as \\\\,\n"
    "a tab as \\t, a line feed as \\n, a carriage return as \\r and any other control\n"
    "character as \\xHH. The DB searched is named on stderr, and so is a search without\n"
    "hits. No file is written.\n"
    "\n"
    "  --db NAME      the DB to search, by name or folder (default: the DB whose folder\n"
    "                 holds DOCUMENT, the deepest such, else the first DB of the\n"
    "                 catalogue)\n"
    "  --all          search every DB of the catalogue and merge the hits by vote (equal\n"
    "                 votes in catalogue order); a DB whose folder is gone, that has no\n"
    "                 index or whose index is damaged is skipped and named on stderr\n"
    "  --threshold N  leave out hits with a vote below N, 0..100 (default 60)\n"
    "  --json         print one JSON object instead: document, db (name, folder and how\n"
    "                 it was chosen: \"--db\", \"folder\" or \"first\"), threshold and hits\n"
    "                 (vote, path, summary), in UTF-8; a path that is not valid UTF-8\n"
    "                 comes out with each of its bytes read as ISO-8859-1; with --all\n"
    "                 there is no db beside the document, each hit has one (name, folder)\n"
    "  -t ROOT        install root (default: TESSALY_ROOT, else the parent of the\n"
    "                 program's DeskLore folder)\n"
    "  --             every word after it is DOCUMENT, also one that begins with '-'\n";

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

// A hit and the DB it was found in.
struct FoundHit {
  IndexHit hit;
  const DbRecord* db = nullptr;
};

SearchJob searchJobFor(const DbRecord& db, const FinderPaths& paths, const std::string& document,
                       int minVote) {
  SearchJob job;
  job.documentPath = document;
  job.searchFolder = db.link;
  job.dbName = db.name;
  job.tempFolder = paths.tempFolder;
  job.indexCacheFolder = paths.indexCacheFolder;
  job.programFolder = platform::joinPath(paths.programFolder, "");
  job.minVote = minVote;
  // The hits come back in memory; the result file is the window's, for other programs.
  job.writeResultFile = false;
  return job;
}

// The hits as JSON; with withDb each names its DB.
std::string hitsJson(const std::vector<FoundHit>& found, bool withDb) {
  JsonArray hits;
  for (const FoundHit& each : found) {
    JsonObject entry;
    entry.addNumber("vote", each.hit.vote)
        .addString("path", each.hit.path)
        .addLatin1("summary", each.hit.summary);
    if (withDb) {
      JsonObject db;
      db.addString("name", each.db->name).addString("folder", each.db->link);
      entry.addJson("db", db.text());
    }
    hits.add(entry.text());
  }
  return hits.text();
}

void printHitLines(const std::vector<FoundHit>& found) {
  // Summaries are ISO-8859-1 text; paths are printed as the file system holds them.
  for (const FoundHit& each : found) {
    if (!writeOutput(std::to_string(each.hit.vote) + "\t" + tabField(each.hit.path) + "\t" +
                     tabField(textForOutput(each.hit.summary)) + "\n")) {
      break;  // the failure is reported when the command ends
    }
  }
}

// The hits as lines, or with `json` as one JSON object: the document, the DB searched
// (dbJson; none for --all, whose hits each name their DB), the threshold and the hits.
void printHits(const std::vector<FoundHit>& found, bool json, const std::string& document,
               int minVote, const std::string* dbJson) {
  if (!json) {
    printHitLines(found);
    return;
  }
  JsonObject object;
  object.addString("document", document);
  if (dbJson != nullptr) object.addJson("db", *dbJson);
  writeOutput(object.addNumber("threshold", minVote)
                  .addJson("hits", hitsJson(found, dbJson == nullptr))
                  .text() +
              "\n");
}

// The search of one DB; none (and the cause on stderr) when the document gave no text.
std::optional<SearchOutcome> searchDb(const SearchJob& job, const std::string& documentWord) {
  SearchOutcome outcome = runSearchWorker(job);
  // No text, no comparison: an empty list would pass for "nothing similar".
  if (outcome.indexProblem.empty() && !outcome.queryProblem.empty()) {
    std::fprintf(stderr, "tessaly find: %s: %s\n", documentWord.c_str(),
                 outcome.queryProblem.c_str());
    return std::nullopt;
  }
  if (!outcome.invertedSlotsProblem.empty()) {
    // The hits are right, only slower to find: a rebuild writes the file anew.
    std::fprintf(stderr,
                 "tessaly find: note: %s; the search read every document's slot list instead "
                 "('tessaly index %s' writes the file anew)\n",
                 outcome.invertedSlotsProblem.c_str(), job.searchFolder.c_str());
  }
  return outcome;
}

// --all: every DB of the catalogue that can be searched, the hits merged by vote.
int findInEveryDb(const FinderState& state, const FinderPaths& paths, const std::string& document,
                  const std::string& documentWord, int minVote, bool json) {
  std::vector<FoundHit> found;
  std::size_t searched = 0;
  for (const DbRecord& db : state.catalogue) {
    const SearchJob job = searchJobFor(db, paths, document, minVote);
    if (!platform::isDirectory(db.link)) {
      std::fprintf(stderr, "tessaly find: skipping the DB %s: its folder %s is gone\n",
                   db.name.c_str(), db.link.c_str());
      continue;
    }
    if (!platform::pathExists(searchIndexBase(job))) {
      std::fprintf(stderr, "tessaly find: skipping the DB %s of %s: it has no index\n",
                   db.name.c_str(), db.link.c_str());
      continue;
    }
    std::optional<SearchOutcome> outcome = searchDb(job, documentWord);
    if (!outcome) return 1;
    if (!outcome->indexProblem.empty()) {
      std::fprintf(stderr, "tessaly find: skipping the DB %s of %s: %s\n", db.name.c_str(),
                   db.link.c_str(), outcome->indexProblem.c_str());
      continue;
    }
    ++searched;
    for (IndexHit& hit : outcome->hits) found.push_back({std::move(hit), &db});
  }
  if (searched == 0) {
    std::fprintf(stderr, "tessaly find: no DB of the catalogue could be searched\n");
    return 1;
  }
  // Stable: equal votes stay in catalogue order, and within a DB in its own order.
  std::stable_sort(found.begin(), found.end(), [](const FoundHit& a, const FoundHit& b) {
    return a.hit.vote > b.hit.vote;
  });
  std::fprintf(stderr, "tessaly find: searched %s of the catalogue\n",
               counted(static_cast<long long>(searched), "DB", "DBs").c_str());
  if (found.empty()) {
    std::fprintf(stderr,
                 "tessaly find: no hits: no document of these DBs has a vote of %d or more\n",
                 minVote);
  }
  printHits(found, json, document, minVote, nullptr);
  return 0;
}

int runFind(const std::vector<std::string>& arguments) {
  FinderOptions options = parseFinderOptions(arguments, {"-t", "--db", "--threshold"},
                                             {"--json", "--all"});
  const bool json = options.flags.count("--json") != 0;
  const bool everyDb = options.flags.count("--all") != 0;
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.error.empty() || options.positional.size() != 1) {
    std::fprintf(stderr, "tessaly find: %s\n\n%s",
                 options.error.empty() ? "name one document" : options.error.c_str(), kUsage);
    return 2;
  }
  if (everyDb && options.values.count("--db") != 0) {
    std::fprintf(stderr, "tessaly find: --db and --all exclude each other\n\n%s", kUsage);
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
  if (everyDb) {
    return findInEveryDb(state, *paths, document, options.positional[0], minVote, json);
  }
  std::size_t selected = state.currentDbIndex;
  // How the DB was chosen, as --json names it: "--db", "folder" (it holds the document)
  // or "first" (no DB's folder holds it: the first of the catalogue).
  std::string chosenBy = "folder";
  if (!findEntryByLink(state.catalogue, document) &&
      !findEntryHoldingDocument(state.catalogue, document)) {
    chosenBy = "first";  // no DB's folder holds the document
  }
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
      std::fprintf(stderr, "tessaly find: %s match %s; name the folder instead:\n",
                   counted(static_cast<long long>(matches.size()), "DB", "DBs").c_str(),
                   wanted->second.c_str());
      for (std::size_t position : matches) {
        std::fprintf(stderr, "  %s\t%s\n", state.catalogue[position].name.c_str(),
                     state.catalogue[position].link.c_str());
      }
      return 1;
    }
    selected = matches[0];
    chosenBy = "--db";
  }
  const DbRecord& db = state.catalogue[selected];

  const SearchJob job = searchJobFor(db, *paths, document, minVote);
  if (chosenBy == "first") {
    // Without this a search in an unrelated DB would pass for one that found nothing.
    std::fprintf(stderr,
                 "tessaly find: no DB's folder holds %s; searching the first DB of the "
                 "catalogue, %s of %s (--db chooses another)\n",
                 document.c_str(), db.name.c_str(), db.link.c_str());
  } else {
    std::fprintf(stderr, "tessaly find: searching the DB %s of %s\n", db.name.c_str(),
                 db.link.c_str());
  }
  if (!platform::isDirectory(db.link)) {
    // Its index went with the folder (or lies orphaned in the cache): nothing to build.
    const bool nameIsUnique = findEntriesByNameOrFolder(state.catalogue, db.name).size() == 1;
    std::fprintf(stderr,
                 "tessaly find: the folder %s of the DB %s is gone; 'tessaly remove %s' takes "
                 "the DB out of the catalogue\n",
                 db.link.c_str(), db.name.c_str(),
                 nameIsUnique ? db.name.c_str() : db.link.c_str());
    return 1;
  }
  if (!platform::pathExists(searchIndexBase(job))) {
    std::fprintf(stderr, "tessaly find: the DB %s has no index at %s; build it with 'tessaly index %s'\n",
                 db.name.c_str(), searchIndexBase(job).c_str(), db.link.c_str());
    return 1;
  }
  std::optional<SearchOutcome> outcome = searchDb(job, options.positional[0]);
  if (!outcome) return 1;
  if (!outcome->indexProblem.empty()) {
    std::fprintf(stderr,
                 "tessaly find: the DB %s cannot be searched: %s; rebuild it with 'tessaly index %s'\n",
                 db.name.c_str(), outcome->indexProblem.c_str(), db.link.c_str());
    return 1;
  }
  if (outcome->hits.empty()) {
    std::fprintf(stderr,
                 "tessaly find: no hits: no document of the DB %s has a vote of %d or more\n",
                 db.name.c_str(), minVote);
  }
  std::vector<FoundHit> found;
  for (IndexHit& hit : outcome->hits) found.push_back({std::move(hit), &db});
  JsonObject chosen;
  chosen.addString("name", db.name).addString("folder", db.link).addString("chosen", chosenBy);
  const std::string chosenJson = chosen.text();
  printHits(found, json, document, minVote, &chosenJson);
  return 0;
}

const CommandRegistration kRegistration{
    {"find", "rank the documents of a DB by similarity to a document", runFind}};

}  // namespace
}  // namespace tessaly::cli
