// SPDX-License-Identifier: GPL-3.0-or-later
// Test stand-in for the programs the extension starts: writes its argument vector, each
// argument ended by a NUL byte, to the file named by TESSALY_ARGRECORD.
#include <cstdlib>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
  const char* record = std::getenv("TESSALY_ARGRECORD");
  if (record == nullptr) return 2;
  std::ofstream out(record, std::ios::binary);
  for (int i = 0; i < argc; ++i) out.write(argv[i], static_cast<std::streamsize>(std::strlen(argv[i]) + 1));
  return out ? 0 : 1;
}
