// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX local time through localtime_r (reentrant, unlike localtime).
#include "platform/clock.h"

#include <time.h>

namespace tessaly::platform {

LocalDateTime localNow() {
  time_t now = time(nullptr);
  struct tm parts {};
  localtime_r(&now, &parts);
  return LocalDateTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace tessaly::platform
