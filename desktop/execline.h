// SPDX-License-Identifier: GPL-3.0-or-later
// Quoting for the command lines that file managers keep in their action files, and the
// way back from a file URI to a path. The file managers split these lines into an
// argument vector themselves; nothing here is ever handed to a shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly::desktop {

// One argument of a desktop entry's Exec key, already escaped as a string value: quoted
// when it holds a reserved character, with '"', '`', '$' and '\' escaped inside the
// quotes, '%' doubled, then every '\' of the result doubled for the key file. None for
// text that an Exec line cannot carry (control characters) or that is not UTF-8.
std::optional<std::string> desktopExecArgument(std::string_view argument);

// One argument in single quotes for a GLib-style command line (g_shell_parse_argv):
// '...' with each ' written as '\''. None for control characters, '%' (the file
// managers' field codes) or text that is not UTF-8.
std::optional<std::string> singleQuotedArgument(std::string_view argument);

// The local path of a "file://" URI with an empty or "localhost" host, percent escapes
// decoded byte by byte (so non-UTF-8 names come back as they lie on disk). Text that does
// not start with "/" or "file:" is returned unchanged when it is an absolute path. None
// for other schemes, remote hosts, broken escapes or an escaped NUL.
std::optional<std::string> localPathFromUri(std::string_view uriOrPath);

// True when `text` is valid UTF-8.
bool isUtf8(std::string_view text);

}  // namespace tessaly::desktop
