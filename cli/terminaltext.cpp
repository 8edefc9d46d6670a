// ISO-8859-1 to the locale's encoding for what the commands print.
#include "cli/terminaltext.h"

#include "platform/terminal.h"
#include "textextract/latin1.h"

namespace tessaly::cli {

std::string textForOutput(const std::string& text) {
  static const bool utf8 = platform::localeUsesUtf8();
  return utf8 ? latin1ToUtf8(text) : text;
}

}  // namespace tessaly::cli
