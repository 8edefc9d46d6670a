// ISO-8859-1 to UTF-8 for what the commands print.
#include "cli/terminaltext.h"

namespace tessaly::cli {

std::string latin1ToUtf8(const std::string& text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // Latin-1 code points are the byte values: two UTF-8 bytes for 0x80..0xFF.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

}  // namespace tessaly::cli
