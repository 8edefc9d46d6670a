// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop actions over the Explorer extensions' rules: one table of actions, the
// choice per path, and the argument vectors of the started programs.
#include "desktop/actions.h"

#include <algorithm>
#include <cctype>

namespace tessaly::desktop {
namespace {

// Extension (upper case, as in the rules) to the MIME type of shared-mime-info.
struct ExtensionType {
  std::string_view extension;
  std::string_view mimeType;
};
// The lookup in mimeTypes() compares exactly, so an entry needs the leading dot and upper case to
// be found. Two extensions may share one type, as .HTM and .HTML do; the type then appears once in
// the result.
constexpr ExtensionType kExtensionTypes[] = {
    {".HTM", "text/html"},
    {".HTML", "text/html"},
    {".TXT", "text/plain"},
    {".PDF", "application/pdf"},
    {".PPT", "application/vnd.ms-powerpoint"},
    {".XLS", "application/vnd.ms-excel"},
    {".C", "text/x-csrc"},
    {".CPP", "text/x-c++src"},
    {".H", "text/x-chdr"},
    {".HPP", "text/x-c++hdr"},
    {".DOC", "application/msword"},
    {".DOCX", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {".DOCM", "application/vnd.ms-word.document.macroEnabled.12"},
    {".DOTX", "application/vnd.openxmlformats-officedocument.wordprocessingml.template"},
    {".DOTM", "application/vnd.ms-word.template.macroEnabled.12"},
    {".XLSX", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {".XLSM", "application/vnd.ms-excel.sheet.macroEnabled.12"},
    {".XLTX", "application/vnd.openxmlformats-officedocument.spreadsheetml.template"},
    {".XLTM", "application/vnd.ms-excel.template.macroEnabled.12"},
    {".PPTX", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {".PPTM", "application/vnd.ms-powerpoint.presentation.macroEnabled.12"},
    {".POTX", "application/vnd.openxmlformats-officedocument.presentationml.template"},
    {".POTM", "application/vnd.ms-powerpoint.template.macroEnabled.12"},
    {".ODT", "application/vnd.oasis.opendocument.text"},
    {".OTT", "application/vnd.oasis.opendocument.text-template"},
    {".ODS", "application/vnd.oasis.opendocument.spreadsheet"},
    {".OTS", "application/vnd.oasis.opendocument.spreadsheet-template"},
    {".ODP", "application/vnd.oasis.opendocument.presentation"},
    {".OTP", "application/vnd.oasis.opendocument.presentation-template"},
    {".EPUB", "application/epub+zip"},
    {".RTF", "application/rtf"},
    {".MD", "text/markdown"},
    {".MARKDOWN", "text/markdown"},
    {".EML", "message/rfc822"},
    {".MBOX", "application/mbox"},
};

}  // namespace

const std::vector<ActionSpec>& allActions() {
  // Built on the first call and kept until the program ends, so the references handed out here and
  // by actionFor() stay valid. The string views point at literals. An id also forms the file names
  // of the installed actions, so changing one leaves files under the old name out of reach of
  // uninstall.
  static const std::vector<ActionSpec> actions{
      {MenuItem::kIndex, "tessaly-kinindex", "Kinfold", "Build the Tessaly DB of this folder"},
      {MenuItem::kFind, "tessaly-kinfold", "Kinfold", "Find documents similar to this document"},
      {MenuItem::kSummarize, "tessaly-summarize", "tessaly-summary",
       "Show the summary of this document"},
  };
  return actions;
}

const ActionSpec& actionFor(MenuItem item) {
  const std::vector<ActionSpec>& actions = allActions();
  // The search result is dereferenced without a check against end(), so the item must be in the
  // table; kNone has no entry.
  return *std::find_if(actions.begin(), actions.end(),
                       [item](const ActionSpec& action) { return action.item == item; });
}

std::vector<MenuItem> chooseItems(std::string_view path, PathKind kind) {
  // On POSIX a folder opens with fopen as well; the file manager knows better, so the
  // finder's file test becomes "a readable document".
  bool opensAsFile = !kind.isFolder && kind.readable;
  // The finder's item is pushed before the summarizer's, which gives menu order without sorting. A
  // readable report.txt gets {kFind, kSummarize}, Budget.XLS gets {kFind}, and a path neither rule
  // set accepts gets an empty list.
  std::vector<MenuItem> items;
  MenuItem finderItem = ChooseMenuItem(finderMenuRules(), path, opensAsFile);
  if (finderItem != MenuItem::kNone) {
    items.push_back(finderItem);
  }
  // The summarize extension is registered for documents only, never for folders.
  if (!kind.isFolder) {
    MenuItem summarizeItem = ChooseMenuItem(summarizeMenuRules(), path, opensAsFile);
    if (summarizeItem != MenuItem::kNone) {
      items.push_back(summarizeItem);
    }
  }
  return items;
}

std::vector<std::string> actionArguments(MenuItem item, const std::string& programPath,
                                         const std::string& selectedPath) {
  // The summarizer takes the bare path. The other items take "-x" and the path joined in one
  // element, so "/a b.txt" becomes "-x/a b.txt" and a space in it cannot split the argument.
  if (item == MenuItem::kSummarize) {
    return {programPath, selectedPath};
  }
  return {programPath, "-x" + selectedPath};
}

std::vector<std::string> namePatterns(const MenuRules& rules) {
  std::vector<std::string> patterns;
  for (std::string_view extension : rules.extensions) {
    std::string pattern = "*";
    for (char c : extension) {
      // tolower() is defined for unsigned char values and EOF only, hence the inner cast: a byte
      // above 0x7f could otherwise arrive as a negative number. ".HTM" becomes "*.htm".
      pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    patterns.push_back(pattern);
  }
  return patterns;
}

// Keeps the order of the rules' extensions. An extension without an entry in kExtensionTypes adds
// nothing and raises no error, so a new rule needs a table entry as well.
std::vector<std::string> mimeTypes(const MenuRules& rules) {
  std::vector<std::string> types;
  for (std::string_view extension : rules.extensions) {
    for (const ExtensionType& known : kExtensionTypes) {
      // The second test drops repeats: .HTML after .HTM finds "text/html" already in the list.
      if (known.extension == extension &&
          std::find(types.begin(), types.end(), known.mimeType) == types.end()) {
        types.emplace_back(known.mimeType);
      }
    }
  }
  return types;
}

}  // namespace tessaly::desktop
