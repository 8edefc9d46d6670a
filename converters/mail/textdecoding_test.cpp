// SPDX-License-Identifier: GPL-3.0-or-later
// Header values, transfer encodings and charsets: encoded words and their joining,
// damaged base64, quoted-printable's soft breaks, parameters in their several forms.
#include "converters/mail/textdecoding.h"

#include <gtest/gtest.h>

#include "converters/mail/headers.h"

namespace tessaly {
namespace {

TEST(MailHeaderTest, EncodedWordsDecodeAndAdjacentOnesJoin) {
  struct HeaderCase {
    const char* value;
    const char* expected;
  };
  const HeaderCase cases[] = {
      {"=?utf-8?B?R3LDvMOfZQ==?=", "Gr\xFC\xDF" "e"},
      {"=?ISO-8859-1?Q?Gr=FC=DFe_aus_K=F6ln?=", "Gr\xFC\xDF" "e aus K\xF6ln"},
      // The blank between two encoded words is no text; "IFdlacOf" is " Wei\xDF".
      {"=?utf-8?Q?J=C3=BCrgen?= =?utf-8?B?IFdlacOf?= <j@example.org>", "J\xFCrgen Wei\xDF <j@example.org>"},
      {"=?utf-8?q?a?=\r\n =?utf-8?q?b?=", "ab"},
      // Between a word and plain text the blank stays.
      {"Re: =?windows-1252?Q?=84Angebot=93?= heute", "Re: \"Angebot\" heute"},
      {"=?iso-8859-15?Q?Preis_=A4?=", "Preis EUR"},
      {"=?us-ascii*en?Q?plain?=", "plain"},
      // A charset we cannot read gives blanks for its bytes, not wrong letters.
      {"=?koi8-r?B?8NLJ18XU?= x", "       x"},
      // Not encoded words: kept as they stand.
      {"=?utf-8?X?abc?= =?broken", "=?utf-8?X?abc?= =?broken"},
      {"50% =? off", "50% =? off"},
      // Undeclared 8-bit header text: UTF-8 when valid, else Windows-1252.
      {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xFC\xDF" "e"},
      {"Gr\xFC\xDF" "e \x80", "Gr\xFC\xDF" "e EUR"},
  };
  for (const HeaderCase& c : cases) EXPECT_EQ(decodeHeaderValue(c.value), c.expected) << c.value;
}

TEST(MailHeaderTest, HostileValuesAreReadInBoundedTime) {
  // Many unclosed encoded words, many parameters without a value: each one searched to
  // the value's end would take hours at this size. Only the value's first 64 KiB count.
  std::string words;
  for (int i = 0; i < 200000; ++i) words += "=?utf-8?Q?x";
  EXPECT_EQ(decodeHeaderValue(words), words.substr(0, 64 * 1024));
  std::string parameters = "text/plain";
  for (int i = 0; i < 1000000; ++i) parameters += ";";
  parameters += "; charset=utf-8";
  StructuredValue value = parseStructuredValue(parameters);
  ASSERT_NE(value.find("charset"), nullptr);
  EXPECT_EQ(value.find("charset")->value, "utf-8");
}

TEST(MailHeaderTest, FoldedFieldsUnfoldAndJunkLinesAreSkipped) {
  const std::vector<HeaderField> fields = parseHeaderBlock(
      "Subject: first\r\n  second\r\nnot a field line\r\n continuation of nothing kept\r\n"
      "X-Empty:\r\nCONTENT-type: text/plain\r\n");
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(findHeader(fields, "subject"), "first  second");
  EXPECT_EQ(findHeader(fields, "x-empty"), "");
  EXPECT_EQ(findHeader(fields, "Content-Type"), "text/plain");
  EXPECT_EQ(findHeader(fields, "To"), "");
}

TEST(MailHeaderTest, ParametersQuotedContinuedAndExtended) {
  StructuredValue value = parseStructuredValue(
      "Multipart/Mixed; BOUNDARY=\"a;b\\\"c\"; name*0=\"Ein\"; name*1=\"ladung.pdf\";"
      " filename*=UTF-8''Gr%C3%BC%C3%9Fe.txt; broken; charset = latin1 ");
  EXPECT_EQ(value.token, "multipart/mixed");
  ASSERT_NE(value.find("boundary"), nullptr);
  EXPECT_EQ(value.find("boundary")->value, "a;b\"c");
  ASSERT_NE(value.find("name"), nullptr);
  EXPECT_EQ(value.find("name")->value, "Einladung.pdf");
  ASSERT_NE(value.find("filename"), nullptr);
  EXPECT_EQ(value.find("filename")->value, "Gr\xC3\xBC\xC3\x9F" "e.txt");
  EXPECT_EQ(value.find("filename")->extendedCharset, "UTF-8");
  ASSERT_NE(value.find("charset"), nullptr);
  EXPECT_EQ(value.find("charset")->value, "latin1");
  EXPECT_EQ(value.find("broken"), nullptr);
}

TEST(MailTransferTest, Base64DecodesAcrossLinesAndRefusesDamage) {
  struct Base64Case {
    const char* text;
    bool valid;
    const char* decoded;
  };
  const Base64Case cases[] = {
      {"SGFsbG8g\r\nV2VsdA==\r\n", true, "Hallo Welt"},
      {"SGFsbG8", true, "Hallo"},  // missing padding is no damage
      {"", true, ""},
      {"SGFs*bG8=", false, "Hal"},   // a character outside the alphabet
      {"SGFsbA==SGFs", false, "Hal"},  // text after the padding
      {"SGFsb", false, "Hal"},       // one character of a group left over
  };
  for (const Base64Case& c : cases) {
    std::string out;
    EXPECT_EQ(decodeBase64(c.text, out), c.valid) << c.text;
    EXPECT_EQ(out, c.decoded) << c.text;
  }
}

TEST(MailTransferTest, QuotedPrintableJoinsSoftBreaksAndKeepsMalformedEquals) {
  EXPECT_EQ(decodeQuotedPrintable("Gr=C3=BC=\r\n=C3=9Fe  \r\nzweite =3D Zeile=\nx"),
            "Gr\xC3\xBC\xC3\x9F" "e\nzweite = Zeile" "x");
  EXPECT_EQ(decodeQuotedPrintable("50=%, a=b =4"), "50=%, a=b =4");
  EXPECT_EQ(decodeQuotedPrintable("--=20\n"), "-- \n");
}

TEST(MailCharsetTest, NamedCharsetsDecodeToLatin1) {
  struct CharsetCase {
    std::string bytes;
    const char* charset;
    std::string expected;
  };
  const CharsetCase cases[] = {
      {"K\xC3\xB6ln \xE2\x80\x93 \xEF\xAC\x81" "x", "UTF-8", "K\xF6ln - fix"},
      {"Ko\xCC\x88ln", "utf8", "K\xF6ln"},                 // a combining mark joins its letter
      {"\xC3(\xF0\x9F", "utf-8", " (  "},                  // broken sequences: blanks
      {"\x80\x84\x93", "windows-1252", "EUR\"\""},
      {"\xA4\xBD", "ISO-8859-15", "EURoe"},
      {"\xA4\xBD", "iso-8859-1", "\xA4\xBD"},
      {std::string("K\0\xF6\0l\0n\0", 8), "UTF-16LE", "K\xF6ln"},
      {std::string("\xFE\xFF\0K\0\xF6", 6), "utf-16", "K\xF6"},  // a mark turns the order
      {"a\xE4z", "iso-8859-2", "a z"},                      // unknown: ASCII stays
      {"Zeile\r\nzwei", "us-ascii", "Zeile\r\nzwei"},
  };
  for (const CharsetCase& c : cases) EXPECT_EQ(charsetToLatin1(c.bytes, c.charset), c.expected) << c.charset;
}

}  // namespace
}  // namespace tessaly
