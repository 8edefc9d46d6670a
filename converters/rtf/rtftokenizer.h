// SPDX-License-Identifier: GPL-3.0-or-later
// Splits RTF bytes into groups, control words, control symbols, hex bytes, binary data
// and text bytes, without any knowledge of what the words mean.
#pragma once

#include <cstddef>
#include <string_view>

namespace tessaly {

struct RtfToken {
  enum class Kind {
    GroupStart,     // "{"
    GroupEnd,       // "}"
    ControlWord,    // "\word" or "\wordN"; name and, when hasParameter, parameter
    ControlSymbol,  // "\" and one byte that is no letter (symbol); "\'" is HexByte
    HexByte,        // "\'hh": the byte in byteValue
    Binary,         // the data of "\binN": N raw bytes in data
    Text,           // one byte of plain text in byteValue
    End,            // no more input
  };
  Kind kind = Kind::End;
  std::string_view name;   // ControlWord only; up to kMaxControlWordLength letters
  bool hasParameter = false;
  long parameter = 0;      // clamped to -2^31 .. 2^31-1
  char symbol = 0;
  unsigned char byteValue = 0;
  std::string_view data;   // Binary only
};

// Reads tokens from a view it does not own; the views in a token point into it. Line
// feeds and carriage returns in plain text are layout of the file, not of the document,
// and are skipped; a "\" before one stands for "\par" and comes back as the control word
// "par". A damaged or cut-off token ends as well as it can: a "\'" with fewer than two
// hex digits gives the digits it has, "\binN" past the end gives the bytes left.
class RtfTokenizer {
 public:
  static constexpr std::size_t kMaxControlWordLength = 32;

  explicit RtfTokenizer(std::string_view input) : input_(input) {}

  RtfToken next();

  // Bytes consumed so far.
  std::size_t position() const { return pos_; }

 private:
  RtfToken readControl();

  std::string_view input_;
  std::size_t pos_ = 0;
};

}  // namespace tessaly
