// The shared main of the converter programs: "PROGRAM INPUT OUTPUT", exit codes 0/2/3.
#pragma once

#include <string>
#include <vector>

#include "converters/common/conversion.h"

namespace tessaly {

using ConvertFunction = Conversion (*)(const std::string& inputPath);

// Checks that exactly two arguments follow the program path (usage message and exit 2
// otherwise; an argument enclosed in double quotes loses them), removes a stale output file, converts argv[1] and writes the HTML to
// argv[2]. A conversion without any visible text counts as unreadable. On failure one
// line "<programName>: <input>: <reason>" goes to standard error, no output file is
// left behind, and the result is 2 (unreadable) or 3 (encrypted); 0 on success.
int runConverter(int argc, char** argv, const char* programName, ConvertFunction convert);

// Reads the whole file at path into bytes. Files larger than maxBytes are refused.
// Returns false with a reason in error when the file cannot be read.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                   std::size_t maxBytes, std::string& error);

}  // namespace tessaly
