// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the index build's language profile, with the built-in one as fallback.
#include "retrieval/indexprofile.h"

namespace tessaly {

std::unique_ptr<LanguageProfile> loadIndexProfile(const std::string& programFolder) {
  // Heap, not stack: the finder's workers run on small stacks, and a profile takes 13 kB.
  auto profile = std::make_unique<LanguageProfile>();
  if (readProfileFile(profileFilePath(programFolder), *profile) == 0) {
    *profile = builtinPrimaryProfile();
  }
  return profile;
}

}  // namespace tessaly
