// SPDX-License-Identifier: GPL-3.0-or-later
// ISO-8859-1 to the locale's encoding for what the commands print.
#include "cli/terminaltext.h"

#include <cstdlib>
#include <string_view>

#include "platform/terminal.h"
#include "textextract/latin1.h"

namespace tessaly::cli {

std::string textForOutput(const std::string& text) {
  static const bool utf8 = platform::localeUsesUtf8();
  return utf8 ? latin1ToUtf8(text) : text;
}

bool messagesInGerman() {
  // The order in which the C library picks the locale of messages.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view name(value);
    return name.rfind("de", 0) == 0 &&
           (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
  }
  return false;
}

}  // namespace tessaly::cli
