// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly extract`: prints the sentences (or the title) that text extraction yields for
// one document, one per line in the locale's encoding, or as JSON.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/json.h"
#include "cli/output.h"
#include "cli/terminaltext.h"
#include "engine/records.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/scratchfile.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "textextract/extractionfailure.h"
#include "textextract/textextract.h"

namespace tessaly::cli {

namespace {

// Turns the command's words into ExtractOptions, checks that FILE exists, is no folder and has an
// extension of the chosen table, then lets textExtract fill a DocumentRecord and prints the
// sentences or title from that record. The table picked by --finder goes unchanged through the
// extension check, the converter decision, the extraction and the failure text, so all four judge
// the file by the same list. Messages go to standard error. The exit code is 2 for wrong usage, 1
// for a document that cannot be read and 0 otherwise.
constexpr const char* kUsage =
    "usage: tessaly extract [--finder] [--title] [--json] [--] FILE\n"
    "\n"
    "Prints the sentences that text extraction finds in FILE, one per line, in the\n"
    "encoding of the locale: UTF-8 under a UTF-8 locale, the ISO-8859-1 bytes\n"
    "unchanged under LC_ALL=C. The content's marks choose the reader where they are\n"
    "clear (a .doc that is a .docx, a .txt that is a PDF), else the extension: .htm\n"
    ".html .xml (HTML), .txt (plain text); .pdf, .doc, .docx .xlsx .pptx (and their\n"
    "macro and template forms), .odt .ods .odp (and templates), .epub, .rtf, .md\n"
    ".markdown, .eml and .mbox through the converter programs beside this program.\n"
    "\n"
    "  --finder  use the finder's table: also .c .cpp .h .hpp as plain text and .xls\n"
    "            .ppt through tescvbin\n"
    "  --title   print the document's HTML title instead of its sentences\n"
    "  --json    print one JSON object instead, in UTF-8 whatever the locale: file and\n"
    "            sentences (with --title: file and title, null when there is none); a\n"
    "            path that is not valid UTF-8 comes out with each of its bytes read as\n"
    "            ISO-8859-1\n"
    "  --help    show this text\n"
    "  --        the word after it is FILE, also one that begins with '-'\n";

// An empty file means that no FILE has been given yet; runExtract relies on this to spot both a
// missing and a second FILE, so an empty word on the command line counts as none.
struct ExtractOptions {
  bool finder = false;
  bool title = false;
  bool json = false;
  std::string file;
};

// The folder of the running program, with a trailing separator; converters lie there.
std::string converterFolder() {
  std::optional<std::string> self = platform::ownExecutablePath();
  if (!self) {
    // With no known program path the folder is the empty string, not an error; the run goes on and
    // textExtract gets that empty string.
    return "";
  }
  std::size_t end = self->size();
  // Steps back until the character before end is a separator, which keeps the separator itself:
  // for /a/bin/tessaly end goes from 14 to 7 and the result is /a/bin/. A path without a separator
  // gives an empty string.
  while (end > 0 && !platform::isPathSeparator((*self)[end - 1])) {
    --end;
  }
  return self->substr(0, end);
}

// The pattern of this run's scratch file: extract.html in the install root's scratch
// folder (ROOT/tmp, or the user's own when ROOT cannot be written) when an install root
// is known, else in the system's temp folder. ScratchFile makes the name unique.
std::string scratchPattern() {
  std::string separator(1, platform::pathSeparator());
  if (std::optional<std::string> root = platform::installRoot(platform::kKeyPreview)) {
    const platform::StoragePlaces places = platform::storagePlacesFor(*root);
    // An empty result means the folder is ready. Any other text is dropped here, and the system's
    // temp folder below takes over, so an unusable install root does not stop the extraction.
    if (platform::prepareScratchFolder(places).empty()) {
      return places.scratchFolder + separator + "extract.html";
    }
  }
  // The overload with an error code reports a missing temp folder without throwing; the current
  // folder then serves in its place.
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  return (error ? std::filesystem::path(".") : temp).string() + separator + "extract.html";
}

// "tessaly extract: <file>: <what>" on standard error; exit code 1.
int fail(const std::string& file, const std::string& what) {
  // Hands back the exit code so that a caller can report and leave in one statement, return
  // fail(...).
  std::fprintf(stderr, "tessaly extract: %s: %s\n", file.c_str(), what.c_str());
  return 1;
}

int runExtract(const std::vector<std::string>& arguments) {
  ExtractOptions options;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // Acts as soon as it is reached, so the order of the words counts: --help before an unknown
    // option prints the usage and gives 0, after it the command has already ended with 2.
    if (!optionsEnded && argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!optionsEnded && argument == "--finder") {
      options.finder = true;
    } else if (!optionsEnded && argument == "--title") {
      options.title = true;
    } else if (!optionsEnded && argument == "--json") {
      options.json = true;
    } else if (!optionsEnded && argument == "--") {
      // From here on each word fails the option tests and can only be FILE, even a second -- or a
      // word such as --json.
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      // A lone '-' does not come here, because the test asks for more than one character; it is
      // taken as the name of a file.
      std::fprintf(stderr, "tessaly extract: unknown option '%s'\n\n%s", argument.c_str(),
                   kUsage);
      return 2;
    } else if (options.file.empty()) {
      options.file = argument;
    } else {
      std::fprintf(stderr, "tessaly extract: only one FILE, got '%s' and '%s'\n\n%s",
                   options.file.c_str(), argument.c_str(), kUsage);
      return 2;
    }
  }
  if (options.file.empty()) {
    std::fprintf(stderr, "tessaly extract: FILE is missing\n\n%s", kUsage);
    return 2;
  }

  ExtensionTable table = options.finder ? ExtensionTable::Finder : ExtensionTable::Summarizer;
  // Existence is tested before the kind of file and the extension, so a mistyped path is reported
  // as missing and not as an unrecognised extension.
  if (!platform::pathExists(options.file)) {
    return fail(options.file, "no such file");
  }
  if (platform::isDirectory(options.file)) {
    return fail(options.file, "is a folder, not a document");
  }
  // The extension must be in the table even where the content would choose the reader: a PDF named
  // .txt passes, a PDF with an unlisted extension is refused before it is opened for extraction.
  if (!isRecognisedExtension(options.file, table)) {
    std::string known;
    for (const std::string& extension : recognisedExtensions(table)) {
      known += (known.empty() ? "" : " ") + extension;
    }
    return fail(options.file, "unrecognised extension (known: " + known +
                                  (options.finder ? ")" : "; --finder adds .c .cpp .h .hpp .xls .ppt)"));
  }

  // A scratch file of this run alone, removed on every way out of this function.
  std::optional<platform::ScratchFile> scratch;
  // Only a document that needs a converter gets a scratch file; for the others scratch stays empty
  // and textExtract receives an empty path.
  if (usesConverter(options.file, table)) {
    // Kept in a variable because the failure message below names the place that was tried.
    std::string pattern = scratchPattern();
    std::string reason;
    scratch = platform::ScratchFile::create(pattern, reason);
    if (!scratch) {
      return fail(options.file, "no scratch file for the converter beside " + pattern + ": " +
                                    reason);
    }
  }
  DocumentRecord doc(options.file);
  ConverterRun converter;
  // Zero stands for failure. The scratch object must outlive this call, as the converter's output
  // path belongs to it, and the converter record is filled for extractionFailure to explain what
  // went wrong.
  const short result =
      textExtract(doc, converterFolder(), scratch ? scratch->path() : std::string(), table,
                  &converter);
  if (result == 0) {
    return fail(options.file, extractionFailure(doc, result, converter, table));
  }
  if (options.json) {
    JsonObject object;
    object.addString("file", options.file);
    if (options.title) {
      // addJson takes finished JSON text, so a missing title becomes the bare word null, while a
      // title that reads "null" goes through jsonLatin1String first and stays a string.
      object.addJson("title", doc.title ? jsonLatin1String(*doc.title) : "null");
    } else {
      JsonArray sentences;
      // The record owns the chain of sentences; this loop only borrows pointers from it, so doc
      // has to stay alive and unchanged until the output is done.
      for (const SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
        sentences.add(jsonLatin1String(s->text));
      }
      object.addJson("sentences", sentences.text());
      object.addBool("readInPart", doc.readInPart);
    }
    writeOutput(object.text() + "\n");
  } else if (options.title) {
    // A document without a title prints nothing at all, not even an empty line, and still ends
    // with 0.
    if (doc.title) {
      writeOutput(textForOutput(*doc.title));
      writeOutput("\n");
    }
  } else {
    for (const SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
      // The first failed write ends the loop, since a closed pipe or full disk would fail again
      // for each sentence that follows.
      if (!writeOutput(textForOutput(s->text)) || !writeOutput("\n")) break;
    }
  }
  // This goes to standard error in every output form, so that it does not mix with the sentences
  // or the JSON object, and it leaves the exit code at 0.
  if (doc.readInPart) {
    std::fprintf(stderr,
                 "tessaly extract: %s: read the first %d sentences; the rest of the document "
                 "is past what a reader keeps\n",
                 options.file.c_str(), static_cast<int>(doc.sentenceCount));
  }
  return 0;
}

// Ties the word extract and its line of help to runExtract; no other code here calls that
// function.
const CommandRegistration kExtract{
    {"extract", "print the sentences (or the title) text extraction finds in a document",
     runExtract}};

}  // namespace

}  // namespace tessaly::cli
