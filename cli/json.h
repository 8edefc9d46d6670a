// SPDX-License-Identifier: GPL-3.0-or-later
// JSON string literals for the commands' --json output: the quoting and escaping that
// keeps the output valid JSON whatever bytes a document or a path holds.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::cli {

// text as a JSON string literal, enclosing quotes included. text is taken as UTF-8 (turn
// ISO-8859-1 texts into UTF-8 first, textextract/latin1.h):
// - '"' and '\\' are escaped, as are the control characters U+0000..U+001F (\b \t \n
//   \f \r, else \u00XX) and U+007F..U+009F (\u00XX);
// - every other character is copied as its UTF-8 bytes;
// - a byte that does not start a well-formed UTF-8 sequence (a Latin-1 letter, a cut or
//   overlong sequence, an encoded surrogate, a code point past U+10FFFF) becomes U+FFFD,
//   one per byte, and the next byte starts afresh.
// So the result is valid UTF-8 and a valid JSON string for any input. Thread-safe.
std::string jsonString(std::string_view text);

}  // namespace tessaly::cli
