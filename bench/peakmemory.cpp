// SPDX-License-Identifier: GPL-3.0-or-later
// Peak resident memory, read from the VmHWM line of /proc/self/status.
#include "bench/peakmemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace tessaly::bench {

int64_t peakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      std::istringstream fields(line.substr(6));
      int64_t kilobytes = -1;
      fields >> kilobytes;
      return kilobytes;
    }
  }
  return -1;
}

}  // namespace tessaly::bench
