// Whether a standard stream is shown on a terminal, so progress bars are drawn only
// where someone watches them.
#pragma once

#include <cstdio>

namespace tessaly::platform {

// True when `stream` is connected to a terminal; false for files, pipes and closed
// streams.
bool isTerminal(std::FILE* stream);

}  // namespace tessaly::platform
