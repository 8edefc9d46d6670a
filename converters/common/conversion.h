// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of a document conversion: converted, or the reason the document could not
// be converted, which the programs turn into their exit code.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessaly {

enum class ConversionStatus {
  Converted,   // the paragraphs went to the sink (exit code 0)
  Unreadable,  // missing, damaged, empty or not of the format (exit code 2)
  Encrypted,   // password-protected (exit code 3)
};

// What a converter reports after it has handed its paragraphs to a ParagraphSink.
struct ConversionOutcome {
  ConversionStatus status = ConversionStatus::Converted;
  std::string message;  // one line for standard error when not converted

  static ConversionOutcome failed(ConversionStatus why, std::string text) {
    return {why, std::move(text)};
  }
};

// A conversion held in memory whole: the outcome and the paragraphs (Latin-1 text, one
// entry per paragraph; empty unless converted).
struct Conversion {
  ConversionStatus status = ConversionStatus::Unreadable;
  std::string message;
  std::vector<std::string> paragraphs;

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
