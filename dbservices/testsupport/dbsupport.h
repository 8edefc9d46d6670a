// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the finder tests: a scratch folder that removes itself, file reading and
// writing, and the fixture folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testsupport/scratchfolder.h"

namespace tessaly::testing {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string fixture(const std::string& name) {
  return std::string(TESSALY_SOURCE_DIR) + "/dbservices/testdata/" + name;
}

}  // namespace tessaly::testing
