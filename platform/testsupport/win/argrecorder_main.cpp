// SPDX-License-Identifier: GPL-3.0-or-later
// Test stand-in for started programs: appends its raw command line and then each argument
// on a line of its own to the file named by TESSALY_RECORD_FILE, prints the arguments,
// and exits with the number of arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (const char* recordPath = std::getenv("TESSALY_RECORD_FILE")) {
    // Written under another name and renamed, so a waiting test never reads half a record.
    char partial[MAX_PATH * 2];
    std::snprintf(partial, sizeof partial, "%s.partial", recordPath);
    if (std::FILE* record = std::fopen(partial, "wb")) {
      std::fprintf(record, "%s\n", GetCommandLineA());
      for (int i = 1; i < argc; ++i) {
        std::fprintf(record, "[%s]\n", argv[i]);
      }
      char folder[MAX_PATH * 2];
      if (GetCurrentDirectoryA(sizeof folder, folder) > 0) {
        std::fprintf(record, "cwd=%s\n", folder);
      }
      std::fclose(record);
      MoveFileExA(partial, recordPath, MOVEFILE_REPLACE_EXISTING);
    }
  }
  for (int i = 1; i < argc; ++i) {
    std::printf("[%s]\n", argv[i]);
  }
  return argc - 1;
}
