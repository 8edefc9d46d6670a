// Text for the terminal: Tessaly's texts are ISO-8859-1 bytes, terminals and pipes here
// expect UTF-8.
#pragma once

#include <string>

namespace tessaly::cli {

// Every byte of `text` read as ISO-8859-1 and written as UTF-8 (bytes below 0x80 stay).
std::string latin1ToUtf8(const std::string& text);

}  // namespace tessaly::cli
