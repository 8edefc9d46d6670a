// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the built-in profiles generated from the language samples: their totals,
// their largest pairs, and the language choice and subtraction they drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "textextract/readers.h"
#include "retrieval/profilebuilder.h"

namespace tessaly {
namespace {

struct ProfileCase {
  const char* name;
  const LanguageProfile& (*profile)();
  int32_t languageFlag;
  std::vector<const char*> topPairs;  // must be among the ten largest
};

int64_t sumOf(const BigramVector& weights) {
  int64_t sum = 0;
  for (int32_t w : weights) sum += w;
  return sum;
}

int nonZeroOf(const BigramVector& weights) {
  int count = 0;
  for (int32_t w : weights) count += w != 0 ? 1 : 0;
  return count;
}

TEST(BuiltinProfiles, HaveTheShapeOfALanguageProfile) {
  const ProfileCase cases[] = {
      {"primary (German)", builtinPrimaryProfile, 0, {"en", "er", "ch"}},
      {"secondary (English)", builtinSecondaryProfile, 1, {"in", "th", "er"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LanguageProfile& profile = c.profile();
    EXPECT_EQ(profile.version, 2);
    EXPECT_EQ(profile.dimension, 3249);
    EXPECT_EQ(profile.languageFlag, c.languageFlag);
    const int64_t sum = sumOf(profile.weights);
    const int nonZero = nonZeroOf(profile.weights);
    EXPECT_LE(sum, 1000000);
    EXPECT_GT(sum, 1000000 - nonZero);  // only truncation is lost
    // A language profile should hold about 1,000 non-zero slots. The project's samples
    // (20,000 to 30,000 words of everyday prose per language) use only some 400 to 600
    // distinct letter pairs, so the lower bound here guards against a floor or a counting
    // fault that thins the profile out, not against thin samples.
    EXPECT_GE(nonZero, 300);
    EXPECT_LE(nonZero, 1300);
    EXPECT_LE(profile.weights[3248], 10);
    EXPECT_LE(profile.weights[kOtherPairSlot], 10);
    std::vector<std::string> top;
    for (const SlotWeight& entry : largestWeights(profile.weights, 10)) {
      top.push_back(slotPairName(entry.slot));
    }
    for (const char* pair : c.topPairs) {
      EXPECT_NE(std::find(top.begin(), top.end(), pair), top.end()) << "«" << pair << "»";
    }
    for (int32_t w : profile.weights) EXPECT_GE(w, 0);
  }
}

std::vector<std::string> samplesOf(const std::string& language) {
  std::vector<std::string> paths;
  const std::filesystem::path folder =
      std::filesystem::path(TESSALY_SOURCE_DIR) / "samples" / "language" / language;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

struct ChoiceCase {
  const char* language;
  int32_t expected;
};

TEST(BuiltinProfiles, ChooseTheLanguageOfEverySample) {
  const ChoiceCase cases[] = {{"de", 0}, {"en", 1}};
  for (const auto& c : cases) {
    for (const std::string& path : samplesOf(c.language)) {
      DocumentRecord document(path);
      ASSERT_EQ(readPlainSentences(document), 1) << path;
      countBigrams(document);
      normalizeVectors(document);
      EXPECT_EQ(chooseIndexLanguage(document.vector, builtinPrimaryProfile(),
                                    builtinSecondaryProfile()),
                c.expected)
          << path;
    }
  }
}

int64_t weightLeftAfterPrimary(const std::string& path) {
  DocumentRecord document(path);
  EXPECT_EQ(readPlainSentences(document), 1) << path;
  countBigrams(document);
  normalizeVectors(document);
  subtractProfile(document, builtinPrimaryProfile());
  return sumOf(document.vector);
}

TEST(BuiltinProfiles, PrimaryProfileTakesMostWeightFromGermanText) {
  // A German sample is close to the German profile: subtraction leaves only the pairs the
  // text uses clearly more often than the language does. English text keeps far more.
  for (const std::string& path : samplesOf("de")) {
    int64_t left = weightLeftAfterPrimary(path);
    EXPECT_LT(left, 200000) << path;
  }
  for (const std::string& path : samplesOf("en")) {
    int64_t left = weightLeftAfterPrimary(path);
    EXPECT_GT(left, 300000) << path;
  }
}

}  // namespace
}  // namespace tessaly
