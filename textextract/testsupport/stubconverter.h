// SPDX-License-Identifier: GPL-3.0-or-later
// installStubConverter: puts the stand-in converter program (stubconverter_main.cpp) into
// a test's converter folder under a converter's name, with the steps it is to take.
// Tests using it are set up with tessaly_use_stub_converter in CMake.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"

#ifndef TESSALY_STUB_CONVERTER
#error "TESSALY_STUB_CONVERTER is not set: call tessaly_use_stub_converter for this test"
#endif

namespace tessaly::testing {

// Copies the stub to `folder` + programFileName(name) (folder ends in a separator) and
// writes its behaviour file `folder` + name + ".stub", one step per line, replacing any
// earlier converter or behaviour of that name. Returns the program's path.
inline std::string installStubConverter(const std::string& folder, const std::string& name,
                                        const std::vector<std::string>& behaviourLines) {
  const std::string program = folder + platform::programFileName(name);
  std::filesystem::copy_file(TESSALY_STUB_CONVERTER, program,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  std::ofstream behaviour(folder + name + ".stub", std::ios::binary | std::ios::trunc);
  for (const std::string& line : behaviourLines) {
    behaviour << line << "\n";
  }
  return program;
}

// text escaped for a "write", "append" or "stderr" step: each backslash doubled, so a
// Windows path reaches the output as it is.
inline std::string stubText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    escaped += c;
    if (c == '\\') escaped += c;
  }
  return escaped;
}

}  // namespace tessaly::testing
