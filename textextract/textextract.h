// SPDX-License-Identifier: GPL-3.0-or-later
// Text extraction: the single entry that turns a document file into the sentence list
// and title of a DocumentRecord, choosing the reader (or converter program) by extension.
#pragma once

#include <string>
#include <vector>

#include "engine/records.h"
#include "textextract/filetype.h"

namespace tessaly {

// Which extension table applies. The finder program also reads C/C++ sources as plain
// text and converts .xls/.ppt with tescvbin; the summarizer and the tooltip do not.
enum class ExtensionTable { Finder, Summarizer };

// How one textExtract call chose and how its converter program fared, for callers that
// name the cause of a failure.
struct ConverterRun {
  bool used = false;    // a converter was called for (status: did it run)
  std::string program;  // the converter's path
  // runAndWait's result: the exit status (the converters: 0 converted, 2 not readable
  // or without text, 3 encrypted), 128 + signal number when it was killed, -1 when it
  // could not be started.
  int status = 0;
  // What the file's content showed (Unknown: no clear mark, the extension decided).
  FileType content = FileType::Unknown;
  // True when content is of a type the table does not read (an image, an archive, an
  // encrypted Office document, a format only the other table reads): nothing was read.
  bool refused = false;
};

// Fills doc's sentences and title from the file at doc.path.
// - A path that begins with a double quote loses it, and its closing quote if it has
//   one, first (in place, so the caller sees the unquoted path).
// - scratchOutput is deleted on every call; converters write their HTML there, and it is
//   deleted again after the converter's output was read.
// - converterFolder ends with a separator; converter programs are found there
//   ("tescvpdf", "tescvwrd", "tescvbin" with the platform's program suffix). A converter
//   is started with three separate arguments (its own path, doc.path, scratchOutput),
//   never through a shell, and waited for without a time limit.
// - A converter's output is read only when it exits with status 0; whatever a failed
//   converter left is not the document's text.
// - The handling is chosen by content first (textextract/filetype.h): a strong mark
//   decides against the extension (a .doc that is a .docx goes to the OOXML converter,
//   a .txt that is a PDF to the PDF converter); an HTML or XML opening decides only
//   against an extension of a binary format (an .xls saved as HTML); without a mark,
//   or with a zip or compound file whose format has no name while the extension's
//   format is such a container, the extension decides. A file whose content table does
//   not read (a JPEG, a ZIP archive, an .xls for the summarizer) is not read at all.
// - converterRun, when given, is reset and filled in on every call.
// Returns 1 when the file (or the converter's output) was read, 0 when the path has no
// extension and no mark, neither is one that table reads, or nothing could be read.
// Not safe for concurrent calls that share one scratchOutput.
short textExtract(DocumentRecord& doc, const std::string& converterFolder,
                  const std::string& scratchOutput, ExtensionTable table,
                  ConverterRun* converterRun = nullptr);

// True when path's extension (the text from its last "." on, letter case ignored, with
// or without one trailing double quote) is one that table handles.
bool isRecognisedExtension(const std::string& path, ExtensionTable table);

// The extensions that table handles, in lower case with their dot (".txt"), in the
// table's order: what a file chooser offers as documents.
std::vector<std::string> recognisedExtensions(ExtensionTable table);

// The base names of the converter programs that the finder's table starts ("tescvpdf"),
// each once, in the table's order: what a build's stamp records, so that a changed
// converter makes its documents' records anew.
std::vector<std::string> converterProgramNames();

// True when textExtract would hand the file at path to a converter program (every
// format but HTML, XML and plain text): chosen as textExtract chooses, by the content's
// marks and the extension, so the file's first bytes are read; a file that cannot be
// read is judged by its extension alone.
bool usesConverter(const std::string& path, ExtensionTable table);

}  // namespace tessaly
