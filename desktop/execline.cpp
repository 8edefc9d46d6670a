// SPDX-License-Identifier: GPL-3.0-or-later
// Exec-line quoting for desktop entries and GLib command lines, and file URI decoding.
#include "desktop/execline.h"

namespace tessaly::desktop {
namespace {

// Turns single arguments into text for two kinds of command line and turns file URIs back into
// paths. Both quoting functions first refuse control characters and text that is not UTF-8, then
// escape character by character; they return an empty optional instead of altering an argument
// they cannot carry. The URI decoder works on bytes and skips the UTF-8 check, so its result may
// be a path that the quoting functions refuse.
bool hasControlCharacter(std::string_view text) {
  for (char c : text) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass for a control character
    // without this cast.
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      return true;
    }
  }
  return false;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Zero is a valid digit, so failure is reported as -1 and callers test for a negative value.
  return -1;
}

}  // namespace

// Reads the sequence length from the lead byte, gathers the payload bits and then checks the
// resulting code point. Empty text counts as valid.
bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    // The smallest code point that needs this length; a smaller result means an overlong form. C0
    // AF decodes to 0x2F, below 0x80, and is refused.
    unsigned minimum;
    unsigned codePoint;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xe0) == 0xc0) {
      length = 2, minimum = 0x80, codePoint = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3, minimum = 0x800, codePoint = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
      // A continuation byte without a lead (0x80 to 0xBF) ends here, as do 0xF8 and above.
      return false;
    }
    // Must come before the loop, which reads text[i + k] up to length - 1 without a check of its
    // own.
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) {
        return false;
      }
      // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
      codePoint = (codePoint << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::optional<std::string> desktopExecArgument(std::string_view argument) {
  // An empty argument holds no reserved character, so it would come out unquoted as nothing at all
  // and vanish from the line.
  if (hasControlCharacter(argument) || !isUtf8(argument) || argument.empty()) {
    return std::nullopt;
  }
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  bool quote = argument.find_first_of(kReserved) != std::string_view::npos;
  std::string exec;
  if (quote) exec += '"';
  for (char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
      exec += '\\';
    }
    exec += c;
    // '%' is not in kReserved, so it is doubled with or without quotes: /opt/100% becomes
    // /opt/100%% unquoted.
    if (c == '%') exec += '%';  // a literal percent sign, not a field code
  }
  if (quote) exec += '"';
  // The key file's own escape comes last: each backslash of the Exec value is doubled.
  std::string value;
  // For a\b the loop above yields "a\\b" in quotes, and this one makes it "a\\\\b": four
  // backslashes for one.
  for (char c : exec) {
    value += c;
    if (c == '\\') value += '\\';
  }
  return value;
}

std::optional<std::string> singleQuotedArgument(std::string_view argument) {
  if (hasControlCharacter(argument) || !isUtf8(argument) ||
      argument.find('%') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string quoted = "'";
  for (char c : argument) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::optional<std::string> localPathFromUri(std::string_view uriOrPath) {
  // A plain path is not decoded: a "%20" in it is part of the file name.
  if (!uriOrPath.empty() && uriOrPath.front() == '/') {
    return std::string(uriOrPath);
  }
  constexpr std::string_view kScheme = "file://";
  if (uriOrPath.substr(0, kScheme.size()) != kScheme) {
    return std::nullopt;
  }
  std::string_view rest = uriOrPath.substr(kScheme.size());
  std::string_view::size_type slash = rest.find('/');
  if (slash == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") {
    return std::nullopt;  // another machine's file has no local path
  }
  // Starts at the slash itself, so the decoded path is absolute.
  std::string_view encoded = rest.substr(slash);
  std::string path;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      path += encoded[i];
      continue;
    }
    // Both digits must lie within the text; "%2" at the end fails here.
    if (i + 2 >= encoded.size()) {
      return std::nullopt;
    }
    int high = hexValue(encoded[i + 1]);
    int low = hexValue(encoded[i + 2]);
    // A NUL byte would cut the path short wherever it is used as a C string.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) {
      return std::nullopt;
    }
    // %E9 gives 14 * 16 + 9 = 233, stored as that one byte.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

}  // namespace tessaly::desktop
