// SPDX-License-Identifier: GPL-3.0-or-later
// The body of the tescvbin program, shared by its POSIX main and its Windows WinMain:
// two file names in, the input's readable text as HTML paragraphs in the output file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tessaly {

// Converts the file named files[0] into the file named files[1] (further names are
// ignored). Returns the exit code: 0 when the output was written whole, 2 when fewer
// than two names are given, 1 when the output cannot be created or closed, or when the
// input cannot be opened (the output is then left empty, so the reader finds no
// sentence). The usage text and the name of an output that cannot be created go to
// `messages` when it is not null. Not reentrant: one input stream buffer per process.
int runTescvbin(const std::vector<std::string>& files, std::FILE* messages);

}  // namespace tessaly
