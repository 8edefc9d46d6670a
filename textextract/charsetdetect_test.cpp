// SPDX-License-Identifier: GPL-3.0-or-later
// Charset detection rules: byte-order marks, UTF-16 without a mark, declarations in their
// many spellings, declarations that lie, invalid UTF-8, and the ISO-8859-1 fallback.
#include "textextract/charsetdetect.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaly {
namespace {

// Pins down the detection rules with tables of inputs and a few targeted checks. The largest table
// runs whole documents through detectCharset and compares both the charset and the number of bytes
// to skip; the other tests go one level down, to charsetFromName, findDeclaredCharsetName and
// Utf8Validator. Rows do not depend on each other, so a new rule can be covered by adding a row
// with a telling name.
struct DetectCase {
  const char* name;
  // A std::string rather than a pointer, because the UTF-16 rows contain zero bytes; those rows
  // pass an explicit length, without which the text would end at the first zero.
  std::string bytes;
  bool markup;
  Charset expected;
  std::size_t skip;
};

// The literal is split before "e" because a hex escape takes every hex digit that follows: \x9Fe
// would be read as one escape.
const std::string kUmlautUtf8 = "Gr\xC3\xBC\xC3\x9F" "e";  // "Grüße" in UTF-8
const std::string kUmlautLatin1 = "Gr\xFC\xDF" "e";         // the same in Latin-1

TEST(CharsetDetect, ChoosesByMarkDeclarationAndContent) {
  // The invalid rows aim at the checks in Utf8Validator::feed: C0 is no permitted lead, A0 after
  // ED exceeds 9F, and 90 after F4 exceeds 8F. The truncated row leaves needed_ at 1, so valid()
  // is false and the result is Latin1.
  const DetectCase cases[] = {
      {"plain ASCII", "Hello world.", false, Charset::Latin1, 0},
      {"Latin-1 text", kUmlautLatin1, false, Charset::Latin1, 0},
      {"UTF-8 text", kUmlautUtf8, false, Charset::Utf8, 0},
      {"UTF-8 mark", "\xEF\xBB\xBFHi", false, Charset::Utf8, 3},
      {"UTF-8 mark only", "\xEF\xBB\xBF", false, Charset::Utf8, 3},
      {"UTF-16 LE mark", std::string("\xFF\xFEH\0i\0", 6), false, Charset::Utf16LE, 2},
      {"UTF-16 BE mark", std::string("\xFE\xFF\0H\0i", 6), false, Charset::Utf16BE, 2},
      {"UTF-16 mark, odd length", std::string("\xFF\xFEH\0i", 5), false, Charset::Utf16LE, 2},
      {"mark wins over content", "\xEF\xBB\xBF" + kUmlautLatin1, false, Charset::Utf8, 3},
      {"UTF-16 LE XML without mark", std::string("<\0?\0x\0m\0l\0", 10), true,
       Charset::Utf16LE, 0},
      {"UTF-16 BE text without mark", std::string("\0H\0e\0l\0l\0o", 10), false,
       Charset::Utf16BE, 0},
      {"invalid UTF-8: lone continuation", "a\x80z", false, Charset::Latin1, 0},
      {"invalid UTF-8: overlong", "\xC0\xAF", false, Charset::Latin1, 0},
      {"invalid UTF-8: surrogate", "\xED\xA0\x80", false, Charset::Latin1, 0},
      {"invalid UTF-8: past U+10FFFF", "\xF4\x90\x80\x80", false, Charset::Latin1, 0},
      {"truncated UTF-8 at the end", "ok \xE2\x82", false, Charset::Latin1, 0},
      {"valid then invalid", kUmlautUtf8 + kUmlautLatin1, false, Charset::Latin1, 0},
      {"four-byte sequence", "\xF0\x9F\x98\x80", false, Charset::Utf8, 0},
      // Declarations choose among the single-byte sets.
      {"meta charset windows-1252", "<meta charset=\"windows-1252\">\x93q\x94", true,
       Charset::Windows1252, 0},
      {"http-equiv latin9", "<META HTTP-EQUIV='Content-Type' "
                            "CONTENT='text/html; charset=ISO-8859-15'>\xA4",
       true, Charset::Latin9, 0},
      {"xml encoding cp1252", "<?xml version=\"1.0\" encoding='CP1252'?><a>\x80</a>", true,
       Charset::Windows1252, 0},
      {"xml after blanks", "\n  <?xml encoding = \"latin9\" ?>\xA4", true, Charset::Latin9, 0},
      {"declaration ignored in plain text", "<meta charset=windows-1252>\x93", false,
       Charset::Latin1, 0},
      {"declaration inside a comment", "<!-- <meta charset=windows-1252> -->\x93", true,
       Charset::Latin1, 0},
      {"unknown charset name", "<meta charset=\"klingon-8\">" + kUmlautLatin1, true,
       Charset::Latin1, 0},
      {"unknown name, UTF-8 content", "<meta charset=\"klingon-8\">" + kUmlautUtf8, true,
       Charset::Utf8, 0},
      // Declarations that lie.
      {"declared UTF-8, Latin-1 bytes", "<meta charset=utf-8>" + kUmlautLatin1, true,
       Charset::Latin1, 0},
      {"declared UTF-16 in ASCII bytes", "<meta charset=utf-16>" + kUmlautLatin1, true,
       Charset::Latin1, 0},
      {"declared Latin-1, UTF-8 bytes", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                                            kUmlautUtf8,
       true, Charset::Utf8, 0},
      {"declared UTF-8, UTF-8 bytes", "<meta charset=\"UTF-8\">" + kUmlautUtf8, true,
       Charset::Utf8, 0},
  };
  for (const DetectCase& c : cases) {
    CharsetDecision decision = detectCharset(c.bytes, c.markup);
    // EXPECT lets the loop go on after a mismatch, and the streamed name tells which row failed.
    EXPECT_EQ(decision.charset, c.expected) << c.name;
    EXPECT_EQ(decision.skip, c.skip) << c.name;
  }
}

TEST(CharsetDetect, KnowsTheUsualSpellings) {
  struct NameCase {
    const char* name;
    Charset expected;
  };
  const NameCase known[] = {
      {"utf-8", Charset::Utf8},           {"UTF8", Charset::Utf8},
      {"utf-16", Charset::Utf16LE},       {"UTF-16BE", Charset::Utf16BE},
      {"ISO-8859-1", Charset::Latin1},    {"iso_8859-1", Charset::Latin1},
      {"latin1", Charset::Latin1},        {"US-ASCII", Charset::Latin1},
      {"ANSI_X3.4-1968", Charset::Latin1}, {"windows-1252", Charset::Windows1252},
      {"CP1252", Charset::Windows1252},   {"ISO-8859-15", Charset::Latin9},
      {"Latin-9", Charset::Latin9},
  };
  for (const NameCase& c : known) {
    EXPECT_EQ(charsetFromName(c.name), c.expected) << c.name;
  }
  // Near misses matter here: "iso-8859-2" reduces to "iso88592", one digit away from a known key,
  // and the lookup accepts only whole keys.
  for (const char* unknown : {"", "koi8-r", "shift_jis", "utf-7", "iso-8859-2"}) {
    EXPECT_FALSE(charsetFromName(unknown).has_value()) << unknown;
  }
}

TEST(CharsetDetect, FindsDeclarationsOnlyInTheFirstBytes) {
  // Exactly kDeclarationWindow blanks put the "<" at the first byte outside the window, the
  // closest position that must be ignored.
  std::string late = std::string(kDeclarationWindow, ' ') + "<meta charset=windows-1252>";
  EXPECT_EQ(findDeclaredCharsetName(late), "");
  std::string early = std::string(100, ' ') + "<meta charset=windows-1252>";
  EXPECT_EQ(findDeclaredCharsetName(early), "windows-1252");
  // A meta tag without a charset does not end the search.
  EXPECT_EQ(findDeclaredCharsetName("<meta name=author content=x><meta charset=\"utf-8\">"),
            "utf-8");
}

TEST(Utf8Validator, AcceptsSequencesSplitAcrossFeeds) {
  const std::string text = "a\xE2\x82\xAC" "b\xF0\x9F\x98\x80";
  // The text has 9 bytes, so this tries 10 splits, with an empty piece at either extreme. At split
  // 6 the first feed stops after F0, and the second has to check 9F against the bound 90
  // remembered from it.
  for (std::size_t split = 0; split <= text.size(); ++split) {
    Utf8Validator utf8;
    utf8.feed(reinterpret_cast<const unsigned char*>(text.data()), split);
    utf8.feed(reinterpret_cast<const unsigned char*>(text.data()) + split,
              text.size() - split);
    EXPECT_TRUE(utf8.valid()) << "split at " << split;
    EXPECT_TRUE(utf8.sawMultibyte());
  }
  Utf8Validator open;
  // The two bytes are "a" and E2, which leaves two continuation bytes due.
  open.feed(reinterpret_cast<const unsigned char*>(text.data()), 2);
  EXPECT_FALSE(open.valid());  // a sequence left open is not valid
  // ByteStream's file scan goes on as long as this holds, since a block may end inside a sequence.
  EXPECT_TRUE(open.stillPossible());
}

}  // namespace
}  // namespace tessaly
