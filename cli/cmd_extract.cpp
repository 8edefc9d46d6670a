// `tessaly extract`: prints the sentences (or the title) that text extraction yields for
// one document, one per line, bytes unchanged.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/terminaltext.h"
#include "engine/records.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "textextract/textextract.h"

namespace tessaly::cli {

namespace {

constexpr const char* kUsage =
    "usage: tessaly extract [--finder] [--title] FILE\n"
    "\n"
    "Prints the sentences that text extraction finds in FILE, one per line, with the\n"
    "bytes as they are (ISO-8859-1). The extension chooses the reader: .htm .html .xml\n"
    "(HTML), .txt (plain text), .pdf and .doc (through the converter programs tescvpdf\n"
    "and tescvwrd beside this program).\n"
    "\n"
    "  --finder  use the finder's table: also .c .cpp .h .hpp as plain text and .xls\n"
    "            .ppt through tescvbin\n"
    "  --title   print the document's HTML title instead of its sentences\n"
    "  --help    show this text\n";

struct ExtractOptions {
  bool finder = false;
  bool title = false;
  std::string file;
};

// The folder of the running program, with a trailing separator; converters lie there.
std::string converterFolder() {
  std::optional<std::string> self = platform::ownExecutablePath();
  if (!self) {
    return "";
  }
  std::size_t end = self->size();
  while (end > 0 && !platform::isPathSeparator((*self)[end - 1])) {
    --end;
  }
  return self->substr(0, end);
}

// A scratch file name of its own, so that concurrent runs never share one.
std::string scratchFileName() {
  std::random_device random;
  char name[64];
  std::snprintf(name, sizeof name, "extract-%08x%08x.html", random(), random());
  return name;
}

// ROOT/tmp/<unique name> when an install root is known, else the system temp folder.
std::string scratchPath() {
  std::string separator(1, platform::pathSeparator());
  if (std::optional<std::string> root = platform::installRoot(platform::kKeyPreview)) {
    std::string folder = *root + separator + "tmp";
    if (platform::createDirectory(folder)) {
      return folder + separator + scratchFileName();
    }
  }
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  return (error ? std::filesystem::path(".") : temp).string() + separator + scratchFileName();
}

int fail(const char* format, const std::string& file) {
  std::fprintf(stderr, "tessaly extract: ");
  std::fprintf(stderr, format, file.c_str());
  std::fprintf(stderr, "\n");
  return 1;
}

int runExtract(const std::vector<std::string>& arguments) {
  ExtractOptions options;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!optionsEnded && argument == "--finder") {
      options.finder = true;
    } else if (!optionsEnded && argument == "--title") {
      options.title = true;
    } else if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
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
  if (!platform::pathExists(options.file)) {
    return fail("%s: no such file", options.file);
  }
  if (platform::isDirectory(options.file)) {
    return fail("%s: is a folder, not a document", options.file);
  }
  if (!isRecognisedExtension(options.file, table)) {
    return fail(options.finder
                    ? "%s: unrecognised extension (known: .htm .html .xml .txt .c .cpp .h "
                      ".hpp .pdf .doc .xls .ppt)"
                    : "%s: unrecognised extension (known: .htm .html .xml .txt .pdf .doc; "
                      "--finder adds .c .cpp .h .hpp .xls .ppt)",
                options.file);
  }

  DocumentRecord doc(options.file);
  if (textExtract(doc, converterFolder(), scratchPath(), table) == 0) {
    return fail("%s: could not be read (for .pdf, .doc, .xls and .ppt: is the converter "
                "program beside tessaly?)",
                options.file);
  }
  if (options.title) {
    if (doc.title) {
      const std::string title = textForOutput(*doc.title);
      std::fwrite(title.data(), 1, title.size(), stdout);
      std::fputc('\n', stdout);
    }
  } else {
    for (const SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
      const std::string text = textForOutput(s->text);
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fputc('\n', stdout);
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

const CommandRegistration kExtract{
    {"extract", "print the sentences (or the title) text extraction finds in a document",
     runExtract}};

}  // namespace

}  // namespace tessaly::cli
