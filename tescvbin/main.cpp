// SPDX-License-Identifier: GPL-3.0-or-later
// tescvbin: writes the readable text of any binary file as HTML paragraphs.
//   tescvbin INPUT OUTPUT
// The exit code means nothing to textExtract, which only reads OUTPUT.
#include <cstdio>
#include <string>
#include <vector>

#include "tescvbin/run.h"

int main(int argc, char** argv) {
  // On POSIX the arguments arrive split; the Windows build splits its raw command line
  // with splitCommandLine and takes the first two tokens.
  const std::vector<std::string> files(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tessaly::runTescvbin(files, stderr);
}
