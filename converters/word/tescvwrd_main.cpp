// tescvwrd INPUT OUTPUT: converts a Word 97-2003 document into HTML paragraphs.
#include <string>
#include <vector>

#include "converters/common/convertermain.h"
#include "converters/word/wordconvert.h"

namespace {

// Word 97-2003 files cannot exceed 2 GB; reading them whole keeps every check simple.
constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 31;

tessaly::Conversion convertFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::string error;
  if (!tessaly::readWholeFile(path, bytes, kMaxDocumentBytes, error))
    return tessaly::Conversion::failed(tessaly::ConversionStatus::Unreadable, error);
  return tessaly::convertWordDocument(bytes);
}

}  // namespace

int main(int argc, char** argv) { return tessaly::runConverter(argc, argv, "tescvwrd", convertFile); }
