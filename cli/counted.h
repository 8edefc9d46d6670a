// SPDX-License-Identifier: GPL-3.0-or-later
// Counts in the commands' messages with the noun in the right number: "1 document",
// "2 documents", "0 documents".
#pragma once

#include <string>
#include <string_view>

namespace tessaly::cli {

// `count` followed by a blank and `singular` when count is 1, else `plural`.
inline std::string counted(long long count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace tessaly::cli
