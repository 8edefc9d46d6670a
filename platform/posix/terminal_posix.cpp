// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX terminal test through isatty; the locale's character set through nl_langinfo_l.
#include "platform/terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tessaly::platform {

bool isTerminal(std::FILE* stream) {
  if (stream == nullptr) {
    return false;
  }
  int handle = fileno(stream);
  return handle >= 0 && isatty(handle) == 1;
}

namespace {

// The locale name in force for character types: LC_ALL, else LC_CTYPE, else LANG.
std::string localeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// True when a name such as "de_DE.UTF-8" or "C.utf8@euro" names UTF-8 as its codeset.
bool nameSaysUtf8(const std::string& name) {
  std::size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  std::string codeset;
  for (std::size_t at = dot + 1; at < name.size() && name[at] != '@'; ++at) {
    if (name[at] != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(name[at])));
  }
  return codeset == "utf8";
}

}  // namespace

bool localeUsesUtf8() {
  // A locale object of its own: setlocale would change what tolower and isspace do for
  // the whole program.
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user != static_cast<locale_t>(nullptr)) {
    const char* codeset = nl_langinfo_l(CODESET, user);
    bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(user);
    if (utf8) return true;
  }
  // The locale's data may be missing (a name never generated on this machine), or not
  // loadable at all by a statically linked program: the name still says what the user's
  // terminal speaks.
  return nameSaysUtf8(localeName());
}

std::string_view textLineEnd() { return "\n"; }

}  // namespace tessaly::platform
