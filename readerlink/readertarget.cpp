// SPDX-License-Identifier: GPL-3.0-or-later
// The reader link's target from the environment, a small settings file, or the default.
#include "readerlink/readertarget.h"

#include <cstdlib>
#include <fstream>

namespace tessaly {

std::string readerTarget(const std::string& programFolder) {
  return resolveReaderTarget(std::getenv("TESSALY_READER_URL"), programFolder);
}

std::string resolveReaderTarget(const char* environmentValue, const std::string& programFolder) {
  if (environmentValue != nullptr && *environmentValue != '\0') {
    return environmentValue;
  }
  if (!programFolder.empty()) {
    std::ifstream settings(programFolder + "/readerlink.conf");
    std::string line;
    while (std::getline(settings, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("url=", 0) == 0 && line.size() > 4) {
        return line.substr(4);
      }
    }
  }
  return kDefaultReaderUrl;
}

}  // namespace tessaly
