// SPDX-License-Identifier: GPL-3.0-or-later
// The local date and time, as the catalogue stamps a DB's last build.
#pragma once

namespace tessaly::platform {

struct LocalDateTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..60
};

// The current local date and time of this machine's time zone. Safe for concurrent use.
LocalDateTime localNow();

}  // namespace tessaly::platform
