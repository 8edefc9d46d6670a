// SPDX-License-Identifier: GPL-3.0-or-later
// textExtract: picks the reader or converter program for a document by its content's
// marks and its extension.
#include "textextract/textextract.h"

#include <algorithm>
#include <string_view>

#include "platform/files.h"
#include "platform/process.h"
#include "textextract/compare.h"
#include "textextract/readers.h"

namespace tessaly {

namespace {

enum class Handling { Markup, PlainText, Convert };

struct ExtensionRow {
  const char* extension;
  Handling handling;
  const char* converter;  // base name of the converter program, or nullptr
  HtmlVariant variant;    // reader variant for the converter's output
  bool finderOnly;
  FileType content;  // the content a file of this format shows (Unknown: no mark)
};

constexpr auto kSource = HtmlVariant::SourceHtml;
constexpr auto kConverted = HtmlVariant::ConvertedDocument;

// The order is the file chooser's order; new formats go at the end.
constexpr ExtensionRow kExtensionRows[] = {
    {".HTM", Handling::Markup, nullptr, kSource, false, FileType::Html},
    {".HTML", Handling::Markup, nullptr, kSource, false, FileType::Html},
    {".XML", Handling::Markup, nullptr, kSource, false, FileType::Xml},
    {".TXT", Handling::PlainText, nullptr, kSource, false, FileType::Unknown},
    {".C", Handling::PlainText, nullptr, kSource, true, FileType::Unknown},
    {".CPP", Handling::PlainText, nullptr, kSource, true, FileType::Unknown},
    {".H", Handling::PlainText, nullptr, kSource, true, FileType::Unknown},
    {".HPP", Handling::PlainText, nullptr, kSource, true, FileType::Unknown},
    {".PDF", Handling::Convert, "tescvpdf", HtmlVariant::ConvertedPdf, false, FileType::Pdf},
    {".DOC", Handling::Convert, "tescvwrd", kConverted, false, FileType::Word97},
    {".XLS", Handling::Convert, "tescvbin", kConverted, true, FileType::Excel97},
    {".PPT", Handling::Convert, "tescvbin", kConverted, true, FileType::PowerPoint97},
    {".DOCX", Handling::Convert, "tescvoox", kConverted, false, FileType::WordDocx},
    {".DOCM", Handling::Convert, "tescvoox", kConverted, false, FileType::WordDocx},
    {".DOTX", Handling::Convert, "tescvoox", kConverted, false, FileType::WordDocx},
    {".DOTM", Handling::Convert, "tescvoox", kConverted, false, FileType::WordDocx},
    {".XLSX", Handling::Convert, "tescvoox", kConverted, false, FileType::ExcelXlsx},
    {".XLSM", Handling::Convert, "tescvoox", kConverted, false, FileType::ExcelXlsx},
    {".XLTX", Handling::Convert, "tescvoox", kConverted, false, FileType::ExcelXlsx},
    {".XLTM", Handling::Convert, "tescvoox", kConverted, false, FileType::ExcelXlsx},
    {".PPTX", Handling::Convert, "tescvoox", kConverted, false, FileType::PowerPointPptx},
    {".PPTM", Handling::Convert, "tescvoox", kConverted, false, FileType::PowerPointPptx},
    {".POTX", Handling::Convert, "tescvoox", kConverted, false, FileType::PowerPointPptx},
    {".POTM", Handling::Convert, "tescvoox", kConverted, false, FileType::PowerPointPptx},
    {".ODT", Handling::Convert, "tescvodf", kConverted, false, FileType::OdfText},
    {".OTT", Handling::Convert, "tescvodf", kConverted, false, FileType::OdfText},
    {".ODS", Handling::Convert, "tescvodf", kConverted, false, FileType::OdfSpreadsheet},
    {".OTS", Handling::Convert, "tescvodf", kConverted, false, FileType::OdfSpreadsheet},
    {".ODP", Handling::Convert, "tescvodf", kConverted, false, FileType::OdfPresentation},
    {".OTP", Handling::Convert, "tescvodf", kConverted, false, FileType::OdfPresentation},
    {".EPUB", Handling::Convert, "tescvepub", kConverted, false, FileType::Epub},
    {".RTF", Handling::Convert, "tescvrtf", kConverted, false, FileType::Rtf},
    {".MD", Handling::Convert, "tescvmd", kConverted, false, FileType::Unknown},
    {".MARKDOWN", Handling::Convert, "tescvmd", kConverted, false, FileType::Unknown},
    {".EML", Handling::Convert, "tescvmail", kConverted, false, FileType::Unknown},
    {".MBOX", Handling::Convert, "tescvmail", kConverted, false, FileType::Unknown},
};

bool extensionMatches(const std::string& extension, const char* rowExtension) {
  if (compareIgnoreCase(extension.c_str(), rowExtension) == 0) {
    return true;
  }
  // Paths that kept a closing quote: ".PDF\"".
  if (!extension.empty() && extension.back() == '"') {
    std::string unquoted = extension.substr(0, extension.size() - 1);
    return compareIgnoreCase(unquoted.c_str(), rowExtension) == 0;
  }
  return false;
}

bool inTable(const ExtensionRow& row, ExtensionTable table) {
  return !row.finderOnly || table == ExtensionTable::Finder;
}

// The first row of a format in either table: what a content type is read as.
const ExtensionRow* rowOfContent(FileType content) {
  for (const ExtensionRow& row : kExtensionRows) {
    if (row.content == content) return &row;
  }
  return nullptr;
}

bool sameProgram(const char* a, const char* b) {
  return a == nullptr || b == nullptr ? a == b : std::string_view(a) == b;
}

bool isContainerFormat(FileType format, FileType container) {
  if (container == FileType::ZipArchive) {
    switch (format) {
      case FileType::WordDocx: case FileType::ExcelXlsx: case FileType::PowerPointPptx:
      case FileType::OdfText: case FileType::OdfSpreadsheet: case FileType::OdfPresentation:
      case FileType::Epub:
        return true;
      default:
        return false;
    }
  }
  return container == FileType::CompoundFile &&
         (format == FileType::Word97 || format == FileType::Excel97 ||
          format == FileType::PowerPoint97);
}

// The row that reads a file of content with extension row byExtension (either may be
// absent); nullptr with refused set when the content is of a type table does not read.
const ExtensionRow* chooseRow(const ExtensionRow* byExtension, FileType content,
                              ExtensionTable table, bool& refused) {
  refused = false;
  if (content == FileType::Unknown) return byExtension;
  if (byExtension != nullptr) {
    // The extension's own format, or one its program reads as well (a .docm that holds
    // a .docx): the extension's row, so that today's documents keep today's path.
    if (byExtension->content == content) return byExtension;
    const ExtensionRow* byContent = rowOfContent(content);
    if (byContent != nullptr && byContent->handling == byExtension->handling &&
        sameProgram(byContent->converter, byExtension->converter)) {
      return byExtension;
    }
    // A zip or compound file whose format has no name: the extension's converter knows
    // older or damaged variants of its own format, and names what it finds.
    if (isContainerFormat(byExtension->content, content)) return byExtension;
    // HTML and XML openings overrule only formats with a binary mark of their own: a
    // text note, a Markdown file or a mail may begin with <html>.
    if (!isStrongMark(content) && !isStrongMark(byExtension->content)) return byExtension;
  } else if (!isStrongMark(content)) {
    return nullptr;
  }
  const ExtensionRow* byContent = isDocumentType(content) ? rowOfContent(content) : nullptr;
  if (byContent == nullptr || !inTable(*byContent, table)) {
    refused = true;
    return nullptr;
  }
  return byContent;
}

const ExtensionRow* findRow(const std::string& path, ExtensionTable table) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) {
    return nullptr;
  }
  std::string extension = path.substr(dot);
  for (const ExtensionRow& row : kExtensionRows) {
    if (!inTable(row, table)) {
      continue;
    }
    if (extensionMatches(extension, row.extension)) {
      return &row;
    }
  }
  return nullptr;
}

// Only a closing quote is removed at the end: a path with an opening quote alone keeps
// its last character.
void removeSurroundingQuotes(std::string& path) {
  if (path.empty() || path.front() != '"') {
    return;
  }
  path.erase(0, 1);
  if (!path.empty() && path.back() == '"') {
    path.pop_back();
  }
}

}  // namespace

bool isRecognisedExtension(const std::string& path, ExtensionTable table) {
  return findRow(path, table) != nullptr;
}

std::vector<std::string> recognisedExtensions(ExtensionTable table) {
  std::vector<std::string> extensions;
  for (const ExtensionRow& row : kExtensionRows) {
    if (!inTable(row, table)) {
      continue;
    }
    std::string extension = row.extension;
    for (char& c : extension) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    extensions.push_back(std::move(extension));
  }
  return extensions;
}

std::vector<std::string> converterProgramNames() {
  std::vector<std::string> names;
  for (const ExtensionRow& row : kExtensionRows) {
    if (row.converter != nullptr &&
        std::find(names.begin(), names.end(), row.converter) == names.end()) {
      names.emplace_back(row.converter);
    }
  }
  return names;
}

bool usesConverter(const std::string& path, ExtensionTable table) {
  std::string unquoted = path;
  removeSurroundingQuotes(unquoted);
  bool refused = false;
  const ExtensionRow* row =
      chooseRow(findRow(path, table), identifyFile(unquoted), table, refused);
  return row != nullptr && row->handling == Handling::Convert;
}

short textExtract(DocumentRecord& doc, const std::string& converterFolder,
                  const std::string& scratchOutput, ExtensionTable table,
                  ConverterRun* converterRun) {
  removeSurroundingQuotes(doc.path);
  // A stale file from an earlier run must never reach the reader.
  platform::deleteFile(scratchOutput);

  ConverterRun run;
  run.content = identifyFile(doc.path);
  const ExtensionRow* row = chooseRow(findRow(doc.path, table), run.content, table, run.refused);
  if (converterRun != nullptr) {
    *converterRun = run;
  }
  if (row == nullptr) {
    return 0;
  }
  switch (row->handling) {
    case Handling::Markup:
      return readHtmlSentences(doc, doc.path, HtmlVariant::SourceHtml);
    case Handling::PlainText:
      return readPlainSentences(doc);
    case Handling::Convert:
      break;
  }

  // Three separate arguments and no shell: no path can change what runs.
  std::string program = converterFolder + platform::programFileName(row->converter);
  int status = platform::runAndWait(program, {program, doc.path, scratchOutput});
  if (converterRun != nullptr) {
    converterRun->used = true;
    converterRun->program = program;
    converterRun->status = status;
  }
  // A converter that failed, crashed or was killed may have left half a file: its
  // output is not the document's text.
  short result = status == 0 ? readHtmlSentences(doc, scratchOutput, row->variant) : 0;
  platform::deleteFile(scratchOutput);
  return result;
}

}  // namespace tessaly
