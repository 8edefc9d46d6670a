// SPDX-License-Identifier: GPL-3.0-or-later
// Escapes for one field of a tab-separated output line.
#include "cli/tabfields.h"

namespace tessaly::cli {

std::string tabField(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    switch (c) {
      // The backslash too, or "\t" in a name could not be told from an escaped tab.
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0x0F];
        } else {
          out += byte;
        }
    }
  }
  return out;
}

}  // namespace tessaly::cli
