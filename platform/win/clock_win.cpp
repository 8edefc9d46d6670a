// SPDX-License-Identifier: GPL-3.0-or-later
// Windows local time through GetLocalTime.
#include "platform/clock.h"

#include <windows.h>

namespace tessaly::platform {

LocalDateTime localNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalDateTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace tessaly::platform
