// SPDX-License-Identifier: GPL-3.0-or-later
// Windows access rights: files and folders keep what their folder's access list gives
// them; the system does not change access lists.
#include "platform/access.h"

namespace tessaly::platform {

bool isOpenToEveryone(const std::string& /*path*/) { return true; }

FileStatus setOwnerOnly(const std::string& /*path*/, bool /*ownerOnly*/) {
  return FileStatus::success();
}

}  // namespace tessaly::platform
