// POSIX terminal test through isatty.
#include "platform/terminal.h"

#include <unistd.h>

namespace tessaly::platform {

bool isTerminal(std::FILE* stream) {
  if (stream == nullptr) {
    return false;
  }
  int handle = fileno(stream);
  return handle >= 0 && isatty(handle) == 1;
}

}  // namespace tessaly::platform
