// Argument handling, output and error reporting common to tescvpdf and tescvwrd.
#include "converters/common/convertermain.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "converters/common/htmlwriter.h"

namespace tessaly {

int exitCodeFor(ConversionStatus status) {
  switch (status) {
    case ConversionStatus::Converted: return 0;
    case ConversionStatus::Encrypted: return 3;
    case ConversionStatus::Unreadable: return 2;
  }
  return 2;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                   std::size_t maxBytes, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open the file";
    return false;
  }
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  if (size < 0) {
    error = "cannot read the file";
    return false;
  }
  if (static_cast<std::uintmax_t>(size) > maxBytes) {
    error = "file too large";
    return false;
  }
  file.seekg(0, std::ios::beg);
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read the file";
    return false;
  }
  return true;
}

int runConverter(int argc, char** argv, const char* programName, ConvertFunction convert) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", programName);
    return 2;
  }
  // On Windows the caller quotes each argument; a caller that passes the quotes through
  // must still reach the file.
  auto unquote = [](std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
  };
  const std::string input = unquote(argv[1]);
  const std::string output = unquote(argv[2]);
  // A stale file from an earlier run must not pass for this run's result.
  std::error_code ignored;
  std::filesystem::remove(output, ignored);

  Conversion result = convert(input);
  if (result.status == ConversionStatus::Converted) {
    bool anyText = false;
    for (const std::string& paragraph : result.paragraphs) {
      if (!cleanParagraph(paragraph).empty()) {
        anyText = true;
        break;
      }
    }
    if (!anyText) result = Conversion::failed(ConversionStatus::Unreadable, "no text found");
  }
  if (result.status != ConversionStatus::Converted) {
    std::fprintf(stderr, "%s: %s: %s\n", programName, input.c_str(), result.message.c_str());
    return exitCodeFor(result.status);
  }
  std::string error;
  if (!writeWholeFile(output, renderHtml(result.paragraphs), error)) {
    std::fprintf(stderr, "%s: %s\n", programName, error.c_str());
    return 2;
  }
  return 0;
}

}  // namespace tessaly
