// SPDX-License-Identifier: GPL-3.0-or-later
// Text for the user's terminal or pipe: Tessaly's texts are ISO-8859-1 bytes; under a
// UTF-8 locale they are written as UTF-8, under the C locale as they are.
#pragma once

#include <string>

namespace tessaly::cli {

// text (ISO-8859-1) in the encoding of the user's locale. Only for texts taken from
// documents and the system's own texts: paths are file-system bytes and are printed as
// they are.
std::string textForOutput(const std::string& text);

// True when the user's locale for messages is German: the first of LC_ALL, LC_MESSAGES
// and LANG that is set names the language "de" ("de_DE.UTF-8", "de_AT", "de"). Commands
// that speak the user's language then write German, any other locale gets English.
bool messagesInGerman();

}  // namespace tessaly::cli
