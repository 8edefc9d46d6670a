// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the profile match, the subtraction, the language choice and the profile file.
#include "engine/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/testsupport/vectorsupport.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::makeDocument;
using testing::sentencesOf;

// Table-driven checks feed small hand-built vectors and profiles to the match, the subtraction and
// the language choice, comparing exact integers so that rounding, truncation and saturation are
// pinned down. The file tests work on real files in a fresh temporary folder per test, going
// through raw bytes as well as through the writer, so reader and writer are also checked
// independently of each other. Expected values depend on the slot layout and the 13004-byte
// format, so a change to either has to be carried over here.
struct Weight {
  int slot;
  int32_t value;
};

// Slots not listed stay 0, and a slot listed twice keeps its last value. Slot numbers are not
// range-checked, so they must lie in 0..3248.
BigramVector vectorOf(std::initializer_list<Weight> weights) {
  BigramVector vector{};
  for (const auto& w : weights) vector[w.slot] = w.value;
  return vector;
}

struct MatchCase {
  const char* name;
  BigramVector vector;
  BigramVector profile;
  int32_t expected;
};

// The signed rows follow from the overlap rule. For weights 300000 and -100000 against 600000 and
// 400000, slot 0 adds min(600000, 300000) = 300000 and slot 1 adds -max(400000, -100000) =
// -400000. That leaves -100000 over a sum of 1,000,000, so the match itself can be negative.
TEST(ProfileMatch, Cases) {
  const MatchCase cases[] = {
      // 29 × 1,000,000 / 29 is exact when the product comes first.
      {"vector equal to profile", vectorOf({{0, 29}}), vectorOf({{0, 29}}), 1000000},
      {"equal, many slots", vectorOf({{0, 400000}, {5, 350000}, {9, 249999}}),
       vectorOf({{0, 400000}, {5, 350000}, {9, 249999}}), 1000000},
      {"zero vector", vectorOf({}), vectorOf({{0, 500000}, {1, 500000}}), 0},
      {"zero profile", vectorOf({{0, 500000}}), vectorOf({}), 0},
      {"smaller of the two", vectorOf({{0, 100}, {1, 900}}), vectorOf({{0, 500}, {1, 500}}), 600000},
      {"slots outside the profile ignored", vectorOf({{0, 500}, {7, 999}}), vectorOf({{0, 1000}}),
       500000},
      {"truncated", vectorOf({{0, 1}}), vectorOf({{0, 1}, {1, 1}, {2, 1}}), 333333},
      {"negative weight takes away the profile weight",
       vectorOf({{0, 300000}, {1, -100000}}), vectorOf({{0, 600000}, {1, 400000}}), -100000},
      {"negative profile uses its absolute sum", vectorOf({{0, -200000}, {1, 100000}}),
       vectorOf({{0, -500000}, {1, 500000}}), 300000},
      {"positive weight on a negative profile slot", vectorOf({{0, 300000}}),
       vectorOf({{0, -500000}, {1, 500000}}), -500000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(profileMatch(c.vector, c.profile), c.expected) << c.name;
  }
}

TEST(ProfileMatch, ExtremeProfileWeightsDoNotWrap) {
  // Sums beyond int32 are formed exactly: the vector covers half of the profile.
  BigramVector profile{};
  BigramVector vector{};
  // Ten weights of 2147483647 sum to 21474836470, about ten times the int32 range, while the five
  // covered slots give exactly half of that.
  for (int slot = 0; slot < 10; ++slot) {
    profile[slot] = std::numeric_limits<int32_t>::max();
    vector[slot] = slot < 5 ? std::numeric_limits<int32_t>::max() : 0;
  }
  EXPECT_EQ(profileMatch(vector, profile), 500000);
}

struct SubtractCase {
  int32_t weight;
  int32_t background;
  int32_t expected;
};

// Applies the cases to the document vector and both sentence vectors of one document
// with one profile, then checks them.
void checkSubtraction(const std::vector<SubtractCase>& cases) {
  // All slots not filled below keep background 0, so they do not influence which subtraction path
  // is taken.
  LanguageProfile profile;
  auto document = makeDocument({"one", "two"});
  auto sentences = sentencesOf(*document);
  for (std::size_t slot = 0; slot < cases.size(); ++slot) {
    profile.weights[slot] = cases[slot].background;
    // The second sentence uses slots shifted by 100, so its results come from a different part of
    // the vector than the first sentence's. Case lists must stay at 100 entries or fewer, or the
    // two ranges would overwrite each other's backgrounds.
    profile.weights[slot + 100] = cases[slot].background;
    document->vector[slot] = cases[slot].weight;
    sentences[0]->vector[slot] = cases[slot].weight;
    sentences[1]->vector[slot + 100] = cases[slot].weight;
  }
  subtractProfile(*document, profile);
  for (std::size_t slot = 0; slot < cases.size(); ++slot) {
    const SubtractCase& c = cases[slot];
    SCOPED_TRACE(::testing::Message() << c.weight << " - " << c.background);
    EXPECT_EQ(document->vector[slot], c.expected);
    EXPECT_EQ(sentences[0]->vector[slot], c.expected);
    EXPECT_EQ(sentences[1]->vector[slot + 100], c.expected);
  }
}

// Every background here lies in 0..INT32_MAX-1, which selects the plain int32 loop. The last row
// is the edge of that range: p + 1 is just INT32_MAX, and a difference of 1 still becomes 0.
const std::vector<SubtractCase> kOrdinaryCases = {
    {10, 9, 0},  // profile + 1
    {11, 9, 2},  // profile + 2
    {9, 9, 0},   {3, 9, 0},   {0, 0, 0},  {1, 0, 0},  {2, 0, 2},  {-7, 0, 0},
    {std::numeric_limits<int32_t>::min(), 5, 0},
    {std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::max()},
    {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() - 1, 0},
};

TEST(SubtractProfile, KeepsOnlyWeightsClearlyAboveTheBackground) {
  checkSubtraction(kOrdinaryCases);
}

TEST(SubtractProfile, NegativeAndExtremeBackgroundWeightsDoNotWrap) {
  // One background outside the ordinary range switches the whole profile to the 64-bit loop, so
  // repeating the ordinary cases here shows that both loops agree on them.
  std::vector<SubtractCase> cases = kOrdinaryCases;
  cases.push_back({0, -5, 5});
  cases.push_back({100, -50, 150});
  // 1000000 + 2147483648 = 2148483648 exceeds int32 and is saturated to 2147483647.
  cases.push_back({1000000, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()});
  cases.push_back({5, std::numeric_limits<int32_t>::max(), 0});
  checkSubtraction(cases);
}

struct LanguageCase {
  const char* name;
  BigramVector vector;
  int32_t expected;
};

// In the "secondary fits better" row the primary match is min(400000, 100000) = 100000, while the
// secondary gets 100000 + min(500000, 900000) = 600000. The tie row gives 100000 on both sides: a
// non-zero tie returns 0, whereas a tie at zero returns 1.
TEST(ChooseIndexLanguage, Cases) {
  LanguageProfile primary;
  primary.weights = vectorOf({{0, 600000}, {1, 400000}});
  LanguageProfile secondary;
  // The choice does not read this flag; the result depends on the argument order alone.
  secondary.languageFlag = 1;
  secondary.weights = vectorOf({{1, 500000}, {2, 500000}});
  const LanguageCase cases[] = {
      {"no overlap with either profile", vectorOf({{kOtherPairSlot, 1000000}}), 1},
      {"all-zero vector", vectorOf({}), 1},
      {"secondary fits better", vectorOf({{2, 900000}, {1, 100000}}), 1},
      {"primary fits better", vectorOf({{0, 900000}, {1, 100000}}), 0},
      {"equal matches keep the primary", vectorOf({{0, 100000}, {2, 100000}}), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chooseIndexLanguage(c.vector, primary, secondary), c.expected) << c.name;
  }
}

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number together with the test name keeps concurrent runs out of each other's
    // folders.
    std::random_device random;
    folder_ = fs::temp_directory_path() /
              ("tessaly-profile-test-" + std::to_string(random()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // Owner rights are restored before the removal, and the error_code overloads keep a failed
    // cleanup from throwing out of the teardown.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  // Binary mode prevents newline translation from altering the bytes. A file that cannot be opened
  // yields an empty vector.
  static std::vector<unsigned char> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void writeBytes(const std::string& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Weight 0 has four different bytes to expose a wrong byte order, and the negative values
  // exercise the sign bits. The flag and reserved[0] are non-default so that a test can notice if
  // they reach the file.
  static LanguageProfile sampleProfile() {
    LanguageProfile profile;
    for (int slot = 0; slot < kBigramSlots; ++slot) profile.weights[slot] = slot * 7;
    profile.weights[0] = 0x01020304;
    profile.weights[1] = -2;
    profile.weights[kBigramSlots - 1] = std::numeric_limits<int32_t>::min();
    profile.languageFlag = 1;
    profile.reserved[0] = 77;
    return profile;
  }
  fs::path folder_;
};

TEST_F(ProfileFileTest, WritesExactLittleEndianBytes) {
  const LanguageProfile profile = sampleProfile();
  ASSERT_EQ(writeProfileFile(path("tessaly.de"), profile), 1);
  const auto bytes = readBytes(path("tessaly.de"));
  ASSERT_EQ(bytes.size(), 13004u);
  const std::vector<unsigned char> head = {
      0x02, 0x00, 0x00, 0x00,  // version
      0xB1, 0x0C, 0x00, 0x00,  // dimension 3249
      0x04, 0x03, 0x02, 0x01,  // weight 0
      0xFE, 0xFF, 0xFF, 0xFF,  // weight 1: -2
      0x0E, 0x00, 0x00, 0x00,  // weight 2: 14
  };
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + head.size()), head);
  // Slot 1000: 7000 = 0x1B58.
  EXPECT_EQ(bytes[8 + 4 * 1000], 0x58);
  // Weights start after the 8 header bytes, so slot n begins at offset 8 + 4 × n.
  EXPECT_EQ(bytes[8 + 4 * 1000 + 1], 0x1B);
  const std::vector<unsigned char> tail = {0x00, 0x00, 0x00, 0x80};  // last weight: int32 min
  EXPECT_EQ(std::vector<unsigned char>(bytes.end() - 4, bytes.end()), tail);
}

TEST_F(ProfileFileTest, ReadsBackWhatWasWrittenAndKeepsFlagAndReserved) {
  ASSERT_EQ(writeProfileFile(path("p"), sampleProfile()), 1);
  LanguageProfile read;
  // A wrong version beforehand proves that the value 2 comes from the file and not from the
  // default.
  read.version = 99;
  read.languageFlag = 5;
  read.reserved[1] = 6;
  ASSERT_EQ(readProfileFile(path("p"), read), 1);
  EXPECT_EQ(read.version, 2);
  EXPECT_EQ(read.dimension, 3249);
  EXPECT_EQ(read.weights, sampleProfile().weights);
  EXPECT_EQ(read.languageFlag, 5);
  // The sample held 77 here; 0 shows that reserved words are not stored.
  EXPECT_EQ(read.reserved[0], 0);
  EXPECT_EQ(read.reserved[1], 6);
}

TEST_F(ProfileFileTest, ShortFileLeavesTheRestUnchanged) {
  // Version 7, dimension 9, then two bytes of weight 0: only its low two bytes change.
  writeBytes(path("short"), {7, 0, 0, 0, 9, 0, 0, 0, 0xAA, 0xBB});
  LanguageProfile profile;
  profile.weights.fill(0x11223344);
  ASSERT_EQ(readProfileFile(path("short"), profile), 1);
  EXPECT_EQ(profile.version, 7);
  EXPECT_EQ(profile.dimension, 9);
  // File offsets 8 and 9 are bytes 0 and 1 of word 2, which is weight 0, so 0x3344 becomes 0xBBAA
  // and the upper half stays.
  EXPECT_EQ(profile.weights[0], 0x1122BBAA);
  EXPECT_EQ(profile.weights[1], 0x11223344);
  EXPECT_EQ(profile.weights[kBigramSlots - 1], 0x11223344);
}

TEST_F(ProfileFileTest, OtherHeaderValuesAndExtraBytesAreTakenAsTheyAre) {
  // Reading stops at 13004 bytes, the last chunk being cut to 204, so the 50 extra bytes never
  // reach the flag or reserved words.
  std::vector<unsigned char> bytes(13004 + 50, 0x01);
  writeBytes(path("long"), bytes);
  LanguageProfile profile;
  profile.languageFlag = 3;
  ASSERT_EQ(readProfileFile(path("long"), profile), 1);
  EXPECT_EQ(profile.version, 0x01010101);
  EXPECT_EQ(profile.dimension, 0x01010101);
  EXPECT_EQ(profile.weights[kBigramSlots - 1], 0x01010101);
  EXPECT_EQ(profile.languageFlag, 3);
}

// The return value reports only that the file opened: the first read delivers 0 bytes, the loop
// ends and the result is still 1.
TEST_F(ProfileFileTest, EmptyFileOpensAndChangesNothing) {
  writeBytes(path("empty"), {});
  LanguageProfile profile;
  profile.weights[3] = 42;
  ASSERT_EQ(readProfileFile(path("empty"), profile), 1);
  EXPECT_EQ(profile.version, 2);
  EXPECT_EQ(profile.weights[3], 42);
}

TEST_F(ProfileFileTest, MissingFileGivesZeroAndChangesNothing) {
  LanguageProfile profile;
  profile.weights[3] = 42;
  EXPECT_EQ(readProfileFile(path("missing"), profile), 0);
  EXPECT_EQ(profile.weights[3], 42);
  EXPECT_EQ(profile.version, 2);
}

TEST_F(ProfileFileTest, WriteProtectedFileCountsAsMissing) {
  ASSERT_EQ(writeProfileFile(path("ro"), sampleProfile()), 1);
  fs::permissions(path("ro"), fs::perms::owner_read | fs::perms::group_read);
  // Permission bits do not stop every user, so the test first tries the same open mode as the
  // reader and skips if it succeeds.
  if (std::FILE* probe = std::fopen(path("ro").c_str(), "r+b")) {
    std::fclose(probe);
    GTEST_SKIP() << "running with rights that ignore write protection (root)";
  }
  LanguageProfile profile;
  EXPECT_EQ(readProfileFile(path("ro"), profile), 0);
  // A successful read would have put 0x01020304 here.
  EXPECT_EQ(profile.weights[0], 0);
}

// Opening for writing creates a file but not its parent folders.
TEST_F(ProfileFileTest, WriteToMissingFolderFails) {
  EXPECT_EQ(writeProfileFile(path("no/such/folder/p"), sampleProfile()), 0);
}

// In "/opt/prog" the last separator is at index 4, so the first 5 characters are kept. Without a
// separator nothing is kept and the bare file name remains.
TEST(ProfileFilePath, CutsAfterTheLastSeparator) {
  const struct {
    const char* folder;
    const char* path;
  } cases[] = {{"/opt/prog/", "/opt/prog/tessaly.de"},
               {"/opt/prog", "/opt/tessaly.de"},
               {"prog", "tessaly.de"},
               {"", "tessaly.de"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(profileFilePath(c.folder), c.path);
  }
}

}  // namespace
}  // namespace tessaly
