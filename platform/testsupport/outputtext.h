// SPDX-License-Identifier: GPL-3.0-or-later
// What a program's text looks like on its standard output on this platform, for tests
// that compare a child's output: lines end in textLineEnd().
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace tessaly::testing {

// text with each "\n" written as the platform's line end.
inline std::string asOutputText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += platform::textLineEnd();
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tessaly::testing
