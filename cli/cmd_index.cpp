// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly index FOLDER`: builds (or rebuilds) the DB of a folder, as the finder does
// for a folder with its build button, with a progress bar on the terminal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/counted.h"
#include "cli/finder_options.h"
#include "cli/interruption.h"
#include "dbservices/dbname.h"
#include "dbservices/indexworker.h"
#include "dbservices/progress.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/terminal.h"

namespace tessaly::cli {
namespace {

// Builds the index of one folder and reports how it went. runIndex takes out the options only this
// command has, leaves the rest to the shared parser, fills an IndexJob from the state that
// startFinder returns and passes it to runIndexWorker, which draws through TerminalProgress while
// it works. The IndexOutcome it returns decides the messages and the exit code: 2 for wrong usage,
// 130 for an interruption, 1 for a failure or skipped folders, else 0. The progress line has to be
// wiped before any of these messages is printed.
constexpr const char* kUsage =
    "usage: tessaly index [--full] [--verbose] [--jobs N] [-t ROOT] [--] FOLDER\n"
    "\n"
    "Builds the DB of FOLDER: every .doc, .pdf, .htm(l), .txt, .ppt, .xls, C and\n"
    "C++ file, every .docx .xlsx .pptx (and their macro and template forms), .odt\n"
    ".ods .odp (and templates), .epub, .rtf, .md, .markdown, .eml and .mbox file\n"
    "below it is indexed into FOLDER/NAME, where NAME comes from the\n"
    "folder's last two path components (e.g. Docs_Sub_mdx); when you cannot write\n"
    "there, into $XDG_CACHE_HOME/tessaly/index/FOLDER/NAME (default ~/.cache). The DB\n"
    "is added to the catalogue ROOT/DeskLore/dbdescription.xml if new (when you cannot\n"
    "write ROOT: $XDG_DATA_HOME/tessaly/dbdescription.xml, default ~/.local/share),\n"
    "and its date renewed. The old index stays in place until the new one is complete;\n"
    "a build that cannot write it says why and changes nothing.\n"
    "A rebuild reads only documents that are new or changed since the last build (by\n"
    "path, size and modification time) and takes the others' records over from the old\n"
    "index, as noted in the file NAME.stamp beside it; the result is the same, byte for\n"
    "byte, as a build from scratch.\n"
    "Ctrl-C (or SIGTERM) stops the build: its unfinished files are removed, the DB stays\n"
    "as it was, and the exit status is 130.\n"
    "\n"
    "  --full    read every document anew, ignoring what the last build noted\n"
    "  --verbose list every document that was skipped, with the reason\n"
    "  --jobs N  read and analyse documents on N threads (default: one per core); the\n"
    "            index is the same for every N\n"
    "  -t ROOT   install root (default: TESSALY_ROOT, else the parent of the program's\n"
    "            DeskLore folder)\n"
    "  --        every word after it is FOLDER, also one that begins with '-'\n";

// Draws the build's progress on standard error as one line that rewrites itself; only
// when standard error is a terminal.
class TerminalProgress : public IndexObserver {
 public:
  // Asked once, here; with standard error sent to a file or pipe, showProgress and finish write
  // nothing.
  TerminalProgress() : enabled_(platform::isTerminal(stderr)) {}

  // Only stores the text. It appears with the next showProgress that draws, so a caption has to be
  // set before the progress it belongs to.
  void showCaption(const std::string& text) override { caption_ = text; }

  // Expects a position from 0 to kProgressRange. A negative one would turn into a huge length when
  // the bar is made.
  void showProgress(int position) override {
    if (!enabled_) {
      return;
    }
    // Scaled to thousandths in int arithmetic, so position times 1000 must fit an int. Half of the
    // range gives 500.
    int permille = position * 1000 / kProgressRange;
    // Skips the redraw while the thousandth is the same, which spares the terminal when many small
    // steps arrive. A new caption alone therefore does not redraw the line either.
    if (permille == shown_) {
      return;
    }
    shown_ = permille;
    constexpr int kWidth = 30;
    // At 500 thousandths this makes 500 * 30 / 1000 = 15 marks, and the resize below fills up with
    // dots to 30. At 333 it is 9 marks, as the division rounds down.
    std::string bar(static_cast<std::size_t>(permille * kWidth / 1000), '#');
    bar.resize(kWidth, '.');
    std::string folder = caption_;
    constexpr std::size_t kFolderWidth = 40;
    if (folder.size() > kFolderWidth) {
      // Keeps the end of a long path, which tells folders apart better than its start. With 50
      // characters the cut begins at 50 - 40 + 3 = 13, leaving 37, and the three dots bring it
      // back to 40.
      folder = "..." + folder.substr(folder.size() - kFolderWidth + 3);
    }
    // \033[K clears what a longer earlier line left behind.
    std::fprintf(stderr, "\r[%s] %3d%% %s\033[K", bar.c_str(), permille / 10, folder.c_str());
    std::fflush(stderr);
  }

  // Wipes the bar and leaves the cursor at the start of the line, so that the next message does
  // not run into it. If no bar was drawn, it writes nothing.
  void finish() {
    if (enabled_ && shown_ >= 0) {
      std::fprintf(stderr, "\r\033[K");
      std::fflush(stderr);
    }
  }

 private:
  bool enabled_;
  // No drawn value equals -1, so the first call draws even at 0, and finish can tell from it
  // whether there is a line to wipe.
  int shown_ = -1;
  std::string caption_;
};

// "1 failed conversion, 2 no text": the skipped documents counted by reason, in the
// order of the reasons.
std::string countSkips(const std::vector<SkippedDocument>& skipped) {
  std::string text;
  // This list sets both the order and the extent of the summary: a reason that is not named here
  // would be left out of the counts, so a new SkipReason must be added to it.
  for (SkipReason reason : {SkipReason::kPathTooLong, SkipReason::kUnreadable,
                            SkipReason::kConversionFailed, SkipReason::kNoText,
                            SkipReason::kUnsupportedType}) {
    auto count = std::count_if(skipped.begin(), skipped.end(),
                               [&](const SkippedDocument& s) { return s.reason == reason; });
    if (count > 0) {
      // "2 no text" reads as it is; the other counted reasons take a plural.
      const std::string what = describeSkipReason(reason);
      const bool plural =
          reason == SkipReason::kConversionFailed || reason == SkipReason::kUnsupportedType;
      // Reasons with a count of zero are passed over, and the comma goes in front of each part but
      // the first, so the text has no stray separators.
      text += (text.empty() ? "" : ", ") + counted(count, what, plural ? what + "s" : what);
    }
  }
  return text;
}

// More threads than this only add memory: each holds a document with its vectors.
constexpr unsigned kMaxJobs = 256;

// The value of --jobs: a whole number from 1 to kMaxJobs, digits only.
std::optional<unsigned> parseJobCount(const std::string& text) {
  // The length limit also keeps the sum below from overflowing, since three digits reach 999 at
  // most. It counts leading zeros: 007 gives 7, but 0256 is refused.
  if (text.empty() || text.size() > 3) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Reads from left to right: 128 goes through 1 and 12 to 128.
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // Zero is refused because runIndex uses it for "no --jobs given"; 256 is the last value accepted
  // and 257 is refused.
  if (value < 1 || value > kMaxJobs) return std::nullopt;
  return value;
}

// Works in two passes: the loop picks out --verbose, -v, --full and --jobs, and all other words go
// in their order to parseFinderOptions, which knows -t, --help and the folder.
int runIndex(const std::vector<std::string>& arguments) {
  std::vector<std::string> rest;
  bool verbose = false;
  bool full = false;
  // Stays 0 without --jobs, which leaves the number of threads to the worker.
  unsigned workers = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The -- itself is handed on with the words behind it. Without it the shared parser would take
    // a folder named --full or -t for an option.
    if (argument == "--") {
      // The words after it are no options; the shared parser takes them as they are.
      rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
      break;
    }
    if (argument == "--verbose" || argument == "-v") {
      verbose = true;
    } else if (argument == "--full") {
      full = true;
    } else if (argument == "--jobs" || argument.rfind("--jobs=", 0) == 0) {
      std::string value;
      if (argument == "--jobs") {
        // Takes the following word as the value and moves i past it, so that it is not read again
        // as the folder. If --jobs is the last word, the value is empty and parseJobCount refuses
        // it.
        value = i + 1 < arguments.size() ? arguments[++i] : "";
      } else {
        // 7 is the length of "--jobs=", so --jobs=4 leaves "4" and a bare --jobs= leaves an empty
        // value, which is refused.
        value = argument.substr(7);
      }
      std::optional<unsigned> parsed = parseJobCount(value);
      if (!parsed) {
        std::fprintf(stderr,
                     "tessaly index: --jobs needs a whole number from 1 to %u, not \"%s\"\n\n%s",
                     kMaxJobs, value.c_str(), kUsage);
        // Ends the command within the first pass, so a bad --jobs value wins over a --help
        // elsewhere on the line, which is only looked at after the loop.
        return 2;
      }
      workers = *parsed;
    } else {
      // Unknown options land here too; telling them from the folder is the shared parser's work.
      // The order must be kept so that -t stays in front of its value.
      rest.push_back(argument);
    }
  }
  FinderOptions options = parseFinderOptions(rest, {"-t"});
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.error.empty() || options.positional.size() != 1) {
    std::fprintf(stderr, "tessaly index: %s\n\n%s",
                 options.error.empty() ? "name one folder" : options.error.c_str(), kUsage);
    return 2;
  }
  const std::string folder = absolutePath(options.positional[0]);
  if (!isDirectoryPath(folder)) {
    // Both texts hold exactly one %s, as the argument after them is shared; a change to either
    // must keep that.
    std::fprintf(stderr,
                 platform::pathExists(folder) ? "tessaly index: %s is a file, not a folder\n"
                                              : "tessaly index: no such folder: %s\n",
                 options.positional[0].c_str());
    return 1;
  }
  std::optional<FinderPaths> paths = openInstallRoot(options, "index");
  if (!paths) {
    return 1;
  }

  // Taken once and given to both startFinder and runIndexWorker, so that the two work with the
  // same date even when the build runs past midnight.
  const std::string now = formatCatalogueDate(platform::localNow());
  FinderState state = startFinder(FinderCommandLine{true, folder, paths->installRoot}, now);
  reportCatalogueDamage("index", paths->cataloguePath, state.catalogueDamage,
                        state.catalogueDamageDetail, state.catalogueEntriesRead);
  IndexJob job;
  job.buildFolder = state.buildFolder;
  job.dbName = state.selectedDbName;
  job.documentPath = state.documentPath;
  job.programFolder = platform::joinPath(paths->programFolder, "");
  job.paths = state.paths;
  // The subscript is not checked, so currentDbIndex must be a valid position in the catalogue that
  // startFinder returned.
  job.entry = state.catalogue[state.currentDbIndex];
  job.workers = workers;
  job.fullBuild = full;

  // The steady clock does not jump when the system time is set, so the seconds shown at the end
  // are true elapsed time. Loading the catalogue is not counted.
  auto started = std::chrono::steady_clock::now();
  TerminalProgress progress;
  IndexOutcome outcome;
  {
    // The guard lives for the build alone. Once the block ends job.cancel points at a flag that is
    // gone, so job must not be given to a worker again without a new guard.
    InterruptionGuard interruption;
    job.cancel = &interruption.flag();
    outcome = runIndexWorker(job, now, progress);
  }
  // Comes before the switch because each of its messages would otherwise start behind the bar on
  // the same line.
  progress.finish();
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  // Statuses that left no new index to report return from inside the switch; the others break out
  // and go on to the summary.
  switch (outcome.status) {
    case IndexStatus::kBusy:
      std::fprintf(stderr,
                   "tessaly index: the DB %s of %s is being built by another process; "
                   "try again when it is done\n",
                   job.dbName.c_str(), folder.c_str());
      return 1;
    case IndexStatus::kNoTempFolder:
      // The cause is not taken from the outcome: prepareFinderStorage is called at this point, and
      // the text it returns is what the user sees.
      std::fprintf(stderr, "tessaly index: cannot create the temp folder %s: %s\n",
                   paths->tempFolder.c_str(), prepareFinderStorage(*paths).c_str());
      return 1;
    case IndexStatus::kNoLockFile:
      std::fprintf(stderr, "tessaly index: cannot create the lock file %s: %s\n",
                   outcome.failure.path.c_str(), platform::describeFileError(outcome.failure.error));
      return 1;
    case IndexStatus::kIndexFailed:
      std::fprintf(stderr,
                   "tessaly index: the DB %s was not built: %s; the previous index and the "
                   "catalogue are unchanged\n",
                   job.dbName.c_str(), platform::describeFileStatus(outcome.failure).c_str());
      return 1;
    case IndexStatus::kCancelled:
      std::fprintf(stderr,
                   "tessaly index: interrupted; the DB %s was not changed, its previous "
                   "index is kept\n",
                   job.dbName.c_str());
      // 128 plus 2, the number of SIGINT, is the exit status shells use for a program stopped by
      // Ctrl-C, so scripts can tell it from a failure.
      return 130;
    case IndexStatus::kAlreadyRunning:
    case IndexStatus::kBuilt:
      break;
  }
  // The build still counts as done, so this only warns and the report goes on; the last line of
  // the function turns it into exit code 1. The message gives the number of folders but just one
  // path, the one held in failure.
  if (outcome.foldersSkipped > 0) {
    std::fprintf(stderr, "tessaly index: %s skipped: cannot write %s\n",
                 counted(outcome.foldersSkipped, "folder", "folders").c_str(),
                 outcome.failure.path.c_str());
  }
  if (!outcome.damagedCatalogueKeptAs.empty()) {
    std::fprintf(stderr, "tessaly index: the damaged catalogue was kept as %s\n",
                 outcome.damagedCatalogueKeptAs.c_str());
  }
  // The index exists at this point but the catalogue does not reflect the build, so the command
  // ends with 1 and the summary on standard output is left out.
  if (!outcome.catalogueWritten) {
    std::fprintf(stderr, "tessaly index: the index is built but the catalogue %s cannot be written: %s\n",
                 paths->cataloguePath.c_str(), outcome.catalogueFailure.c_str());
    return 1;
  }
  if (verbose) {
    for (const SkippedDocument& skipped : outcome.skipped) {
      std::printf("skipped %s: %s\n", skipped.path.c_str(),
                  describeSkippedDocument(skipped).c_str());
    }
  }
  std::printf("indexed %s from %s into DB %s (%s) in %.2f s\n",
              counted(outcome.documents, "document", "documents").c_str(),
              counted(outcome.folders, "folder", "folders").c_str(), job.dbName.c_str(),
              outcome.indexFolder.c_str(), seconds);
  // documents includes the reused ones, so the difference is what was read: 120 documents with 100
  // reused give 20 read. The reason for a full build is printed only if nothing was reused and the
  // user did not ask for --full.
  if (outcome.reused > 0) {
    std::printf("reused the records of %s, read %d\n",
                counted(outcome.reused, "unchanged document", "unchanged documents").c_str(),
                outcome.documents - outcome.reused);
  } else if (!outcome.fullBuildReason.empty() && !full) {
    // The stamp of the old index could not be trusted: say why this build took longer.
    std::printf("read every document: %s\n", outcome.fullBuildReason.c_str());
  }
  // These documents are in the index, but only with their first sentences, so they are listed by
  // name even without --verbose and do not count as skipped.
  for (const PartlyReadDocument& partly : outcome.partlyRead) {
    std::printf("read the first %d sentences of %s: the rest is past what a reader keeps\n",
                partly.sentences, partly.path.c_str());
  }
  if (!outcome.skipped.empty()) {
    const auto skipped = static_cast<long long>(outcome.skipped.size());
    // The hint at the end depends on two things: with --verbose the list has already been printed
    // and no hint follows; otherwise one skipped document gets "names it" and several get "lists
    // them".
    std::printf("skipped %s: %s%s\n", counted(skipped, "document", "documents").c_str(),
                countSkips(outcome.skipped).c_str(),
                verbose ? "" : skipped == 1 ? " (--verbose names it)" : " (--verbose lists them)");
  }
  // Skipped documents alone leave the exit code at 0, as files without text are ordinary in a
  // folder; skipped folders make it 1 although an index was built.
  return outcome.foldersSkipped > 0 ? 1 : 0;
}

// Ties the word index and its line of help to runIndex, which is not called from anywhere else
// here.
const CommandRegistration kRegistration{
    {"index", "build or rebuild the DB of a folder", runIndex}};

}  // namespace
}  // namespace tessaly::cli
