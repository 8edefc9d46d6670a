// SPDX-License-Identifier: GPL-3.0-or-later
// The context-menu extensions' decisions as plain string work, shared by the Windows
// DLLs and the native tests.
#include "shellext/menulogic.h"

#include <cctype>
#include <iterator>

namespace tessaly {
namespace {

// Turns a selected path and an install root into menu decisions and command lines by string work
// alone. A rules object supplies the accepted extensions and says whether the file test counts;
// ChooseMenuItem applies it to the path and the caller's opensAsFile result, and menuItemText
// labels the outcome. Separately, a module path is cut down to the install root, which both
// command-line builders and viewerFolder extend with fixed subpaths. The builders check for quotes
// before assembling and for length afterwards, and give nullopt rather than a shortened line.
char lowered(char c) {
  // std::tolower is undefined for negative values other than EOF, and a char above 0x7F may be
  // negative, so the byte goes through unsigned char first.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // Keeps b[i] in range below, and stops ".htmx" from matching ".HTM" on its first four
  // characters.
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowered(a[i]) != lowered(b[i])) {
      return false;
    }
  }
  return true;
}

// A double quote inside a quoted value would end it early and start new options.
bool quotable(std::string_view text) { return text.find('"') == std::string_view::npos; }

std::optional<std::string> fitting(std::string line) {
  // The limit counts the terminator, so equality is refused too: 2047 characters pass, 2048 do
  // not.
  if (line.size() >= kCommandLineSize) {
    return std::nullopt;
  }
  return line;
}

// The formats both programs read, after each one's older list: Office Open XML,
// OpenDocument, EPUB, RTF, Markdown and mail.
constexpr std::string_view kLaterDocumentExtensions[] = {
    ".DOCX", ".DOCM", ".DOTX", ".DOTM", ".XLSX", ".XLSM", ".XLTX", ".XLTM",
    ".PPTX", ".PPTM", ".POTX", ".POTM", ".ODT",  ".OTT",  ".ODS",  ".OTS",
    ".ODP",  ".OTP",  ".EPUB", ".RTF",  ".MD",   ".MARKDOWN", ".EML", ".MBOX"};

std::vector<std::string_view> withLaterFormats(std::vector<std::string_view> older) {
  // The views point at string literals, which live as long as the program, so the static rules can
  // keep them.
  older.insert(older.end(), std::begin(kLaterDocumentExtensions),
               std::end(kLaterDocumentExtensions));
  return older;
}

}  // namespace

const MenuRules& finderMenuRules() {
  static const MenuRules rules{withLaterFormats({".HTM", ".HTML", ".TXT", ".PDF", ".PPT", ".XLS",
                                                 ".C", ".CPP", ".H", ".HPP", ".DOC"}),
                               true};
  return rules;
}

const MenuRules& summarizeMenuRules() {
  static const MenuRules rules{withLaterFormats({".HTM", ".HTML", ".TXT", ".PDF", ".DOC"}), false};
  return rules;
}

bool hasAcceptedExtension(std::string_view path, const std::vector<std::string_view>& extensions) {
  // Searching from the end gives ".gz" for "archive.txt.gz", so the inner ".txt" does not count.
  std::string_view::size_type dot = path.rfind('.');
  if (dot == std::string_view::npos) {
    return false;
  }
  // The whole rest counts, so a '.' in a folder name compares "\README" as well.
  std::string_view extension = path.substr(dot);
  for (std::string_view accepted : extensions) {
    if (sameIgnoringCase(extension, accepted)) {
      return true;
    }
  }
  return false;
}

MenuItem ChooseMenuItem(const MenuRules& rules, std::string_view path, bool opensAsFile) {
  // Must come before the extension test: a "locked.txt" that cannot be opened gets the index item
  // although .txt is accepted.
  if (rules.testsFileOpen && !opensAsFile) {
    return MenuItem::kIndex;  // a folder, a drive or a file that cannot be read
  }
  if (!hasAcceptedExtension(path, rules.extensions)) {
    return MenuItem::kNone;
  }
  return rules.testsFileOpen ? MenuItem::kFind : MenuItem::kSummarize;
}

std::string_view menuItemText(MenuItem item) {
  switch (item) {
    case MenuItem::kIndex:
      return "Tessaly KinIndex";
    case MenuItem::kFind:
      return "Tessaly Kinfold";
    case MenuItem::kSummarize:
      return "Tessaly Summarize";
    case MenuItem::kNone:
      break;
  }
  // Reached by kNone. With no default label, a compiler can warn when a new item lacks its text.
  return {};
}

std::optional<std::string> InstallRootFromModulePath(std::string_view modulePath) {
  std::string_view::size_type fileCut = modulePath.rfind('\\');
  if (fileCut == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view folder = modulePath.substr(0, fileCut);
  std::string_view::size_type folderCut = folder.rfind('\\');
  if (folderCut == std::string_view::npos) {
    return std::nullopt;
  }
  // "D:\DeskLore\TessalyT.dll" becomes "D:\DeskLore", then "D:". The root ends without a
  // backslash, which is why the subpaths appended to it start with one.
  return std::string(folder.substr(0, folderCut));
}

std::optional<std::string> BuildFinderCommandLine(std::string_view installRoot,
                                                  std::string_view selectedPath) {
  if (!quotable(installRoot) || !quotable(selectedPath)) {
    return std::nullopt;
  }
  std::string line(installRoot);
  line += "\\DeskLore\\Kinfold.exe ";
  line += "-x\"";
  line += selectedPath;
  line += "\" ";
  line += "-t\"";
  line += installRoot;
  line += "\"";
  return fitting(std::move(line));
}

std::optional<std::string> BuildViewerCommandLine(std::string_view installRoot,
                                                  std::string_view selectedPath) {
  if (!quotable(installRoot) || !quotable(selectedPath)) {
    return std::nullopt;
  }
  // A std::string copy, because string_view has no operator+ for joining with the literals below.
  std::string root(installRoot);
  std::string line = "jrew -DFILE=";
  line += "\"";
  line += selectedPath;
  line += "\"";
  line += " -classpath \"";
  line += root + "\\DeskLore\\VorSmall.jar;";
  line += root + "\\java\\lib\\rt.jar;";
  line += root + "\\java\\lib\\SWINGALL.jar;";
  line += "\" VorFrame";
  return fitting(std::move(line));
}

std::string viewerFolder(std::string_view installRoot) {
  return std::string(installRoot) + "\\java\\bin";
}

}  // namespace tessaly
