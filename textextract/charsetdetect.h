// SPDX-License-Identifier: GPL-3.0-or-later
// Which character set a document's bytes are in: byte-order mark, a markup document's
// declaration, and whether the bytes are valid UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tessaly {

enum class Charset { Latin1, Windows1252, Latin9, Utf8, Utf16LE, Utf16BE };

// Checks bytes for well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF), fed in pieces of any size: a sequence may be split between two feeds.
class Utf8Validator {
 public:
  void feed(const unsigned char* data, std::size_t size);
  // True while everything fed so far is valid and no sequence is left open.
  bool valid() const { return !invalid_ && needed_ == 0; }
  // False once an invalid byte was seen; feeding more changes nothing then.
  bool stillPossible() const { return !invalid_; }
  // True when at least one multi-byte sequence was fed.
  bool sawMultibyte() const { return multibyte_; }

 private:
  int needed_ = 0;
  unsigned char lower_ = 0x80;
  unsigned char upper_ = 0xBF;
  bool invalid_ = false;
  bool multibyte_ = false;
};

struct ByteOrderMark {
  Charset charset;
  std::size_t length;  // bytes to skip before the text starts
};

// The byte-order mark at the start of prefix (UTF-8, UTF-16 LE or BE), if any.
std::optional<ByteOrderMark> findByteOrderMark(std::string_view prefix);

// UTF-16 without a byte-order mark: an XML declaration in UTF-16 ("<?" as 16-bit units),
// or zero bytes on one side of most 16-bit units, which no ISO-8859-1 or UTF-8 text has.
std::optional<Charset> guessUtf16WithoutMark(std::string_view prefix);

// The charset a markup document declares in its first bytes: an XML declaration's
// encoding, or a meta tag's charset (also inside an http-equiv content attribute).
// Letter case, quotes and blanks around "=" do not matter; comments are skipped.
// Empty when nothing is declared. Only the first kDeclarationWindow bytes are looked at.
inline constexpr std::size_t kDeclarationWindow = 4096;
std::string_view findDeclaredCharsetName(std::string_view prefix);

// The charset a declared name stands for, for the names of UTF-8, UTF-16 (both byte
// orders), ISO-8859-1, ISO-8859-15, Windows-1252 and US-ASCII (read as ISO-8859-1) in
// their usual spellings. Empty for a name not known here.
std::optional<Charset> charsetFromName(std::string_view name);

// The decision, in this order:
// 1. a byte-order mark;
// 2. UTF-16 recognised without a mark;
// 3. UTF-8 when all bytes are valid UTF-8 and hold a multi-byte sequence (a declaration
//    of another charset is then taken to be stale: text in ISO-8859-1 or Windows-1252
//    practically never forms valid multi-byte UTF-8);
// 4. a declared single-byte charset (markup only). A declaration of UTF-8 or UTF-16 that
//    the bytes do not bear out is ignored, as is an unknown name;
// 5. ISO-8859-1.
// prefix: the first bytes of the document (at least kDeclarationWindow where the
// document has them); utf8: the validator after it was fed the whole document.
struct CharsetDecision {
  Charset charset;
  std::size_t skip;  // length of the byte-order mark
};
CharsetDecision chooseCharset(std::string_view prefix, bool markup,
                              const Utf8Validator& utf8);

// The same for a document held in memory whole.
CharsetDecision detectCharset(std::string_view document, bool markup);

}  // namespace tessaly
