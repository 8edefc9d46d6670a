// SPDX-License-Identifier: GPL-3.0-or-later
// The causes of a document without text: content of a type not read, unknown type,
// unreadable file, a converter that could not start, refused the document or wrote
// nothing, or a text-less file.
#include "textextract/extractionfailure.h"

namespace tessaly {
namespace {

// The converter's file name: its messages to the user name it as they name themselves.
std::string programName(const std::string& program) {
  std::string::size_type slash = program.find_last_of("/\\");
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

// Exit statuses of tescvpdf and tescvwrd (converters/common/conversion.h).
constexpr int kConverterUnreadable = 2;
constexpr int kConverterEncrypted = 3;

}  // namespace

std::string describeRefusedContent(FileType content) {
  if (content == FileType::EncryptedOffice) {
    return std::string(describeFileType(content)) + ", which cannot be read without its password";
  }
  if (isDocumentType(content)) {
    return std::string(describeFileType(content)) + ", a type this program does not read";
  }
  return std::string(describeFileType(content)) + ", not a document";
}

std::string extractionFailure(const DocumentRecord& doc, short result, const ConverterRun& run,
                              ExtensionTable table) {
  if (result != 0 && doc.firstSentence) {
    return std::string();
  }
  if (run.refused) {
    return std::string("it is ") + describeRefusedContent(run.content);
  }
  if (!run.used && !isRecognisedExtension(doc.path, table)) {
    return "its type is not one that text extraction reads";
  }
  if (!run.used) {
    return result == 0 ? "it cannot be opened for reading" : "it holds no text";
  }
  const std::string name = programName(run.program);
  switch (run.status) {
    case -1:
      return "the converter program " + run.program + " could not be started";
    case 0:
      return result == 0 ? name + " wrote no text for it" : "it holds no text";
    case kConverterUnreadable:
      return name + " could not convert it: it is damaged, not of its format, or holds no text";
    case kConverterEncrypted:
      return "it is encrypted; " + name + " cannot read it";
    default:
      return name + " failed with exit status " + std::to_string(run.status);
  }
}

}  // namespace tessaly
