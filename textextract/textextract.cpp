// SPDX-License-Identifier: GPL-3.0-or-later
// textExtract: picks the reader or converter program for a document by its extension.
#include "textextract/textextract.h"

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
};

constexpr ExtensionRow kExtensionRows[] = {
    {".HTM", Handling::Markup, nullptr, HtmlVariant::SourceHtml, false},
    {".HTML", Handling::Markup, nullptr, HtmlVariant::SourceHtml, false},
    {".XML", Handling::Markup, nullptr, HtmlVariant::SourceHtml, false},
    {".TXT", Handling::PlainText, nullptr, HtmlVariant::SourceHtml, false},
    {".C", Handling::PlainText, nullptr, HtmlVariant::SourceHtml, true},
    {".CPP", Handling::PlainText, nullptr, HtmlVariant::SourceHtml, true},
    {".H", Handling::PlainText, nullptr, HtmlVariant::SourceHtml, true},
    {".HPP", Handling::PlainText, nullptr, HtmlVariant::SourceHtml, true},
    {".PDF", Handling::Convert, "tescvpdf", HtmlVariant::ConvertedPdf, false},
    {".DOC", Handling::Convert, "tescvwrd", HtmlVariant::ConvertedDocument, false},
    {".EML", Handling::Convert, "tescvmail", HtmlVariant::ConvertedDocument, false},
    {".MBOX", Handling::Convert, "tescvmail", HtmlVariant::ConvertedDocument, false},
    {".XLS", Handling::Convert, "tescvbin", HtmlVariant::ConvertedDocument, true},
    {".PPT", Handling::Convert, "tescvbin", HtmlVariant::ConvertedDocument, true},
    {".DOCX", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".DOCM", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".DOTX", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".DOTM", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".XLSX", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".XLSM", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".XLTX", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".XLTM", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".PPTX", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".PPTM", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".POTX", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
    {".POTM", Handling::Convert, "tescvoox", HtmlVariant::ConvertedDocument, false},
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

const ExtensionRow* findRow(const std::string& path, ExtensionTable table) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) {
    return nullptr;
  }
  std::string extension = path.substr(dot);
  for (const ExtensionRow& row : kExtensionRows) {
    if (row.finderOnly && table != ExtensionTable::Finder) {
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
    if (row.finderOnly && table != ExtensionTable::Finder) {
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

bool usesConverter(const std::string& path, ExtensionTable table) {
  const ExtensionRow* row = findRow(path, table);
  return row != nullptr && row->handling == Handling::Convert;
}

short textExtract(DocumentRecord& doc, const std::string& converterFolder,
                  const std::string& scratchOutput, ExtensionTable table,
                  ConverterRun* converterRun) {
  removeSurroundingQuotes(doc.path);
  // A stale file from an earlier run must never reach the reader.
  platform::deleteFile(scratchOutput);

  const ExtensionRow* row = findRow(doc.path, table);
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
    *converterRun = ConverterRun{true, program, status};
  }
  // A converter that failed, crashed or was killed may have left half a file: its
  // output is not the document's text.
  short result = status == 0 ? readHtmlSentences(doc, scratchOutput, row->variant) : 0;
  platform::deleteFile(scratchOutput);
  return result;
}

}  // namespace tessaly
