// SPDX-License-Identifier: GPL-3.0-or-later
// Fields of the commands' tab-separated output lines (find, list), escaped so that a
// name holding a tab or a line break cannot split a field or a line.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::cli {

// `text` as one field: the backslash becomes \\, tab \t, line feed \n, carriage return
// \r, every other byte below 0x20 and 0x7F \xHH (two lower-case hex digits); all other
// bytes, UTF-8 and ISO-8859-1 ones included, stay as they are. The escapes are
// reversible: reading \\, \t, \n, \r and \xHH back gives the bytes again.
std::string tabField(std::string_view text);

}  // namespace tessaly::cli
