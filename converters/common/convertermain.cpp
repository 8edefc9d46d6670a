// SPDX-License-Identifier: GPL-3.0-or-later
// Argument handling, output and error reporting common to tescvpdf and tescvwrd.
#include "converters/common/convertermain.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "converters/common/htmlwriter.h"

namespace tessaly {
namespace {

// A stale file from an earlier run must not pass for this run's result. Only a regular
// file is stale output: a device or pipe named as output stays where it is.
void removeStaleOutput(const std::string& output) {
  std::error_code ignored;
  if (std::filesystem::is_regular_file(std::filesystem::status(output, ignored)))
    std::filesystem::remove(output, ignored);
}

}  // namespace

int exitCodeFor(ConversionStatus status) {
  switch (status) {
    case ConversionStatus::Converted: return 0;
    case ConversionStatus::Encrypted: return 3;
    case ConversionStatus::Unreadable: return 2;
  }
  return 2;
}

namespace {

using ConvertCall = std::function<ConversionOutcome(const std::string&, const std::string&, ParagraphSink&)>;

int runConversion(int argc, char** argv, const char* programName, const ConvertCall& convert) {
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
  removeStaleOutput(output);

  HtmlFileWriter writer(output);
  ConversionOutcome result = convert(input, output, writer);
  if (result.status == ConversionStatus::Converted && writer.accepting() && writer.paragraphsWritten() == 0)
    result = ConversionOutcome::failed(ConversionStatus::Unreadable, "no text found");
  if (result.status != ConversionStatus::Converted) {
    std::fprintf(stderr, "%s: %s: %s\n", programName, input.c_str(), result.message.c_str());
    return exitCodeFor(result.status);
  }
  std::string error;
  if (!writer.finish(error)) {
    std::fprintf(stderr, "%s: %s\n", programName, error.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int runConverter(int argc, char** argv, const char* programName, ConvertFunction convert) {
  return runConversion(argc, argv, programName,
                       [convert](const std::string& input, const std::string&, ParagraphSink& sink) {
                         return convert(input, sink);
                       });
}

int runConverter(int argc, char** argv, const char* programName, ConvertToFunction convert) {
  return runConversion(argc, argv, programName, convert);
}

}  // namespace tessaly
