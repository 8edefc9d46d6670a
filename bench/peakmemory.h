// SPDX-License-Identifier: GPL-3.0-or-later
// Peak resident memory of the running benchmark process.
#pragma once

#include <cstdint>

namespace tessaly::bench {

// The peak resident set size (VmHWM) of this process in kB, or -1 when the system does
// not report it (it is read from /proc/self/status).
int64_t peakResidentKilobytes();

}  // namespace tessaly::bench
