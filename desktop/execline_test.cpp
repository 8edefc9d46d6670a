// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Exec-line quoting and of file URI decoding.
#include "desktop/execline.h"

#include <gtest/gtest.h>

namespace tessaly::desktop {
namespace {

// Pins the two quoting functions, the URI decoder and the UTF-8 check by literal input and output.
// The expected texts are C++ literals, so their backslashes are halved once more when reading
// them: four in the source stand for two in the key file. Refusals are checked as empty optionals,
// apart from the accepted cases.
TEST(DesktopExecArgument, QuotesReservedCharactersAndEscapesForTheKeyFile) {
  struct Case {
    const char* argument;
    const char* expected;
  };
  const Case cases[] = {
      {"/opt/t/DeskLore/Kinfold", "/opt/t/DeskLore/Kinfold"},
      {"/opt/My Tessaly/Kinfold", "\"/opt/My Tessaly/Kinfold\""},
      {"/opt/$HOME/`id`/Kinfold", "\"/opt/\\\\$HOME/\\\\`id\\\\`/Kinfold\""},
      {"/opt/a\"b/Kinfold", "\"/opt/a\\\\\"b/Kinfold\""},
      {"/opt/a\\b/Kinfold", "\"/opt/a\\\\\\\\b/Kinfold\""},  // four backslashes per one
      {"/opt/100%/Kinfold", "/opt/100%%/Kinfold"},
      {"/opt/caf\xc3\xa9/Kinfold", "/opt/caf\xc3\xa9/Kinfold"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktopExecArgument(c.argument), std::optional<std::string>(c.expected)) << c.argument;
  }
  // The three refusals: a control character, a lone ISO-8859-1 byte and an empty argument.
  EXPECT_FALSE(desktopExecArgument("/opt/a\nb").has_value());
  EXPECT_FALSE(desktopExecArgument("/opt/caf\xe9").has_value());
  EXPECT_FALSE(desktopExecArgument("").has_value());
}

TEST(SingleQuotedArgument, ClosesAndReopensAroundQuotes) {
  EXPECT_EQ(singleQuotedArgument("/opt/t/Kinfold"), "'/opt/t/Kinfold'");
  // The quote in it's is closed and reopened, while $(x) stays as it is because single quotes keep
  // it literal.
  EXPECT_EQ(singleQuotedArgument("/opt/it's/$(x)"), "'/opt/it'\\''s/$(x)'");
  EXPECT_FALSE(singleQuotedArgument("/opt/100%f").has_value());
  EXPECT_FALSE(singleQuotedArgument("/opt/a\tb").has_value());
}

TEST(LocalPathFromUri, DecodesFileUrisByteForByte) {
  struct Case {
    const char* uri;
    std::optional<std::string> expected;
  };
  // The escapes cover both cases of hex digits (%E9, %2f) and a byte that is not UTF-8. The
  // refusals cover a remote host, another scheme, a cut or non-hex escape, an escaped NUL, a URI
  // without a path and empty text.
  const Case cases[] = {
      {"file:///home/ann/a%20b.txt", "/home/ann/a b.txt"},
      {"file://localhost/home/ann/x", "/home/ann/x"},
      {"file:///tmp/caf%E9%2fx", "/tmp/caf\xe9/x"},
      {"file:///tmp/%22%27%24(x)%60", "/tmp/\"'$(x)`"},
      {"/home/ann/plain path.txt", "/home/ann/plain path.txt"},
      {"file://otherhost/home/x", std::nullopt},
      {"sftp:///home/x", std::nullopt},
      {"file:///tmp/bad%2", std::nullopt},
      {"file:///tmp/bad%zz", std::nullopt},
      {"file:///tmp/nul%00x", std::nullopt},
      {"file://", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(localPathFromUri(c.uri), c.expected) << c.uri;
  }
}

TEST(IsUtf8, AcceptsWellFormedOnly) {
  EXPECT_TRUE(isUtf8("plain"));
  // One sequence each of two, three and four bytes, next to plain ASCII.
  EXPECT_TRUE(isUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x84"));
  EXPECT_FALSE(isUtf8("caf\xe9"));
  EXPECT_FALSE(isUtf8("\xc0\xaf"));          // overlong '/'
  // ED A0 80 decodes to 0xD800, the first surrogate.
  EXPECT_FALSE(isUtf8("\xed\xa0\x80"));      // a surrogate
  // The lead byte asks for three bytes and the text has two, so the length check must refuse it
  // before the third is read.
  EXPECT_FALSE(isUtf8("\xe2\x82"));          // cut short
}

}  // namespace
}  // namespace tessaly::desktop
