// SPDX-License-Identifier: GPL-3.0-or-later
// Language profiles: the profile record and file, how well a vector fits a profile,
// the language choice and the subtraction of the language background.
#pragma once

#include <cstdint>
#include <string>

#include "engine/records.h"

namespace tessaly {

inline constexpr int32_t kProfileVersion = 2;
inline constexpr std::size_t kProfileFileSize = 13004;  // version, dimension, 3249 weights

struct LanguageProfile {
  int32_t version = kProfileVersion;
  int32_t dimension = kBigramSlots;
  BigramVector weights{};   // parts per million
  int32_t languageFlag = 0; // 0 primary (German), 1 secondary (English)
  int32_t reserved[2] = {0, 0};
};

// Reads a profile file into profile: version, dimension and weights, without checking
// counts or values; a short file leaves the rest of profile unchanged. The file is
// opened for read/update, so a write-protected file counts as missing.
// Returns 1 when the file could be opened, 0 otherwise.
int readProfileFile(const std::string& path, LanguageProfile& profile);

// Writes the 13004-byte profile file (little-endian). Returns 1 on success, 0 otherwise.
int writeProfileFile(const std::string& path, const LanguageProfile& profile);

// The folder part of programFolder followed by "tessaly.de": everything after the last
// separator is cut first, so "/opt/prog" looks for "/opt/tessaly.de".
std::string profileFilePath(const std::string& programFolder);

// How much of the profile's weight the vector covers, in parts per million.
int32_t profileMatch(const BigramVector& vector, const BigramVector& profile);
inline int32_t profileMatch(const BigramVector& vector, const LanguageProfile& profile) {
  return profileMatch(vector, profile.weights);
}

// Subtracts the profile from the document's vector and every sentence's vector; a
// result of 1 or less becomes 0.
void subtractProfile(DocumentRecord& document, const LanguageProfile& profile);

// Language choice of the index build: 1 when both matches are 0 or the secondary
// profile fits better, else 0. REQUIRES: the document vector is normalized, not reduced.
int32_t chooseIndexLanguage(const BigramVector& documentVector,
                            const LanguageProfile& primary, const LanguageProfile& secondary);

// The two built-in profiles, generated at build time from the language samples under
// samples/language/. Thread safe (immutable).
const LanguageProfile& builtinPrimaryProfile();
const LanguageProfile& builtinSecondaryProfile();

}  // namespace tessaly
