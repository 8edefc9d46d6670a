// The outcome of a document conversion: paragraphs of Latin-1 text, or the reason the
// document could not be converted, which the programs turn into their exit code.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessaly {

enum class ConversionStatus {
  Converted,   // paragraphs hold the text (exit code 0)
  Unreadable,  // missing, damaged, empty or not of the format (exit code 2)
  Encrypted,   // password-protected (exit code 3)
};

struct Conversion {
  ConversionStatus status = ConversionStatus::Unreadable;
  std::string message;                  // one line for standard error when not converted
  std::vector<std::string> paragraphs;  // Latin-1 text, one entry per paragraph

  static Conversion failed(ConversionStatus why, std::string text) {
    Conversion c;
    c.status = why;
    c.message = std::move(text);
    return c;
  }
};

// Exit code of a converter program for status: 0, 2 or 3.
int exitCodeFor(ConversionStatus status);

}  // namespace tessaly
