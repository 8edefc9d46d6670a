// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF tokenizer: control words with their numeric parameter and delimiter, "\binN"
// data taken as a whole so its bytes are never read as syntax.
#include "converters/rtf/rtftokenizer.h"

#include <limits>

namespace tessaly {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

RtfToken RtfTokenizer::next() {
  while (pos_ < input_.size()) {
    char c = input_[pos_];
    if (c == '\r' || c == '\n') {
      ++pos_;
      continue;
    }
    RtfToken token;
    if (c == '{') {
      ++pos_;
      token.kind = RtfToken::Kind::GroupStart;
      return token;
    }
    if (c == '}') {
      ++pos_;
      token.kind = RtfToken::Kind::GroupEnd;
      return token;
    }
    if (c == '\\') return readControl();
    ++pos_;
    token.kind = RtfToken::Kind::Text;
    token.byteValue = static_cast<unsigned char>(c);
    return token;
  }
  return RtfToken{};
}

RtfToken RtfTokenizer::readControl() {
  RtfToken token;
  ++pos_;  // the backslash
  if (pos_ >= input_.size()) return token;  // a lone "\" at the very end
  char c = input_[pos_];

  if (c == '\r' || c == '\n') {
    ++pos_;
    token.kind = RtfToken::Kind::ControlWord;
    token.name = "par";
    return token;
  }
  if (c == '\'') {
    ++pos_;
    int value = 0;
    for (int digits = 0; digits < 2 && pos_ < input_.size(); ++digits) {
      int v = hexValue(input_[pos_]);
      if (v < 0) break;
      value = value * 16 + v;
      ++pos_;
    }
    token.kind = RtfToken::Kind::HexByte;
    token.byteValue = static_cast<unsigned char>(value);
    return token;
  }
  if (!isLetter(c)) {
    ++pos_;
    token.kind = RtfToken::Kind::ControlSymbol;
    token.symbol = c;
    return token;
  }

  std::size_t start = pos_;
  while (pos_ < input_.size() && isLetter(input_[pos_]) && pos_ - start < kMaxControlWordLength) ++pos_;
  // A word longer than the cap is cut there; its remaining letters become text, which a
  // real document never has and a damaged one may.
  token.kind = RtfToken::Kind::ControlWord;
  token.name = input_.substr(start, pos_ - start);

  bool negative = false;
  if (pos_ + 1 < input_.size() && input_[pos_] == '-' && isDigit(input_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < input_.size() && isDigit(input_[pos_])) {
    long long value = 0;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    while (pos_ < input_.size() && isDigit(input_[pos_])) {
      if (value < kLimit) value = value * 10 + (input_[pos_] - '0');
      ++pos_;
    }
    if (value > kLimit) value = kLimit;
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    token.hasParameter = true;
    token.parameter = static_cast<long>(value);
  }
  if (pos_ < input_.size() && input_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word

  if (token.name == "bin") {
    std::size_t length = token.parameter > 0 ? static_cast<std::size_t>(token.parameter) : 0;
    if (length > input_.size() - pos_) length = input_.size() - pos_;
    token.kind = RtfToken::Kind::Binary;
    token.data = input_.substr(pos_, length);
    pos_ += length;
  }
  return token;
}

}  // namespace tessaly
