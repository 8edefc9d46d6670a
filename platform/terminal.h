// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a standard stream is shown on a terminal, so progress bars are drawn only
// where someone watches them; and which encoding the user's locale expects of text.
#pragma once

#include <cstdio>
#include <string_view>

namespace tessaly::platform {

// True when `stream` is connected to a terminal; false for files, pipes and closed
// streams.
bool isTerminal(std::FILE* stream);

// True when the user's locale (LC_ALL, LC_CTYPE, LANG) names UTF-8 as its character set,
// so text meant for the user is written as UTF-8. False under the C/POSIX locale and
// for single-byte locales, where text stays in the system's ISO-8859-1 bytes, and always
// on Windows. Looks the locale up without changing the program's own (whose C library
// character classes the readers rely on). Safe for concurrent use.
bool localeUsesUtf8();

// The line end of text on standard output and standard error: "\n" here, "\r\n" on
// Windows, where the streams are in text mode as console programs there expect.
std::string_view textLineEnd();

}  // namespace tessaly::platform
