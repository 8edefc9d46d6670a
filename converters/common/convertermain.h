// SPDX-License-Identifier: GPL-3.0-or-later
// The shared main of the converter programs: "PROGRAM INPUT OUTPUT", exit codes 0/2/3.
#pragma once

#include <string>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// Converts the document at inputPath, handing its paragraphs to sink as they are found.
using ConvertFunction = ConversionOutcome (*)(const std::string& inputPath, ParagraphSink& sink);

// Checks that exactly two arguments follow the program path (usage message and exit 2
// otherwise; an argument enclosed in double quotes loses them), removes a stale output
// file, converts argv[1] and streams the HTML to argv[2]. A conversion without any
// visible text counts as unreadable. An output that is no regular file (a device, a
// pipe) is written into, never removed. On failure, also of any write or of the final
// flush, one line "<programName>: <input>: <reason>" or "<programName>: cannot write
// <output>: <reason>" goes to standard error, no output file is left behind, and the
// result is 2 (unreadable or not written) or 3 (encrypted); 0 on success.
int runConverter(int argc, char** argv, const char* programName, ConvertFunction convert);

// The same for a converter that also needs the output path: one that puts scratch files
// of its own beside the output (a mail's attachments, say).
using ConvertToFunction = ConversionOutcome (*)(const std::string& inputPath,
                                                const std::string& outputPath, ParagraphSink& sink);
int runConverter(int argc, char** argv, const char* programName, ConvertToFunction convert);

}  // namespace tessaly
