// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the check a search makes of a DB's index files: every disagreement between
// the slot lists and the other files' lengths is named, agreeing files pass.
#include "retrieval/indexcheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "retrieval/testsupport/indexsupport.h"

namespace tessaly {
namespace {

using testing::le16;
using testing::le32;

// An ".idx" entry: count, record offset, slots.
std::string entryOf(int32_t recordOffset, std::initializer_list<uint16_t> slots) {
  std::string bytes = le32(static_cast<int32_t>(slots.size())) + le32(recordOffset);
  for (uint16_t slot : slots) bytes += le16(slot);
  return bytes;
}

TEST(CheckSlotLists, NamesWhatDisagrees) {
  const std::string two = entryOf(0, {3, 9}) + entryOf(80, {1});  // 3 slots, 2 entries
  const IndexFileLengths good{200, 24, 12};
  struct Case {
    std::string idx;
    IndexFileLengths lengths;
    const char* problem;  // empty: consistent
  };
  const Case cases[] = {
      {two, good, ""},
      {"", {0, 0, 0}, ""},  // an empty DB
      {entryOf(0, {}), {10, 12, 0}, ""},  // a document without letter pairs
      {two.substr(0, two.size() - 1), good, "cut short inside the entry at byte 12"},
      {two.substr(0, 20), good, "cut short inside the entry at byte 12"},
      {le32(-1) + le32(0), {10, 12, 0}, "slot count of -1"},
      {le32(3250) + le32(0), {10, 12, 0}, "slot count of 3250"},
      {entryOf(0, {3249}), {10, 12, 4}, "slot number beyond 3248 at byte 8"},
      {entryOf(80, {1}) + entryOf(0, {2}), good, "out of order at byte 10"},
      {two, {80, 24, 12}, "points past the end of the record file (80 of 80 bytes)"},
      {two, {200, 24, 8}, "(.vec) holds 8 bytes, but the slot lists of x.idx need 12"},
      {two, {200, 36, 12}, "(.inh) holds 3 entries, but x.idx holds 2"},
      {"", {5, 0, 0}, "holds 5 bytes, but x.idx lists no document"},
      {"", {1, 0, 0}, "holds 1 byte, but x.idx lists no document"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> problem = checkSlotLists(c.idx, c.lengths, "x.idx");
    if (*c.problem == '\0') {
      EXPECT_FALSE(problem.has_value()) << *problem;
    } else {
      ASSERT_TRUE(problem.has_value()) << c.problem;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
}

// The four files a check reads, with the given contents.
void writeIndex(const std::string& base, const std::string& record, const std::string& inh,
                const std::string& idx, const std::string& vec) {
  std::ofstream(base, std::ios::binary) << record;
  std::ofstream(base + ".inh", std::ios::binary) << inh;
  std::ofstream(base + ".idx", std::ios::binary) << idx;
  std::ofstream(base + ".vec", std::ios::binary) << vec;
}

void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(CheckIndexFiles, WantsEveryFileThereAndRegular) {
  testing::IndexScratch scratch;
  const std::string base = scratch.file("db");
  writeIndex(base, std::string(30, 'r'), std::string(12, 'i'), entryOf(0, {5}), le32(77));
  EXPECT_FALSE(checkIndexFiles(base).has_value());

  std::filesystem::remove(base + ".vec");
  EXPECT_EQ(checkIndexFiles(base), "the index file " + base + ".vec is missing");
  std::filesystem::create_directory(base + ".vec");
  EXPECT_EQ(checkIndexFiles(base), "the index file " + base + ".vec is not a regular file");
  std::filesystem::remove(base + ".vec");
  write(base + ".vec", le32(77) + le32(1));
  EXPECT_NE(checkIndexFiles(base)->find("(.vec) holds 8 bytes"), std::string::npos);

  // A large ".idx" is read to its end: a bad slot in its last entry is found there.
  std::string idx;
  for (int32_t entry = 0; entry < 5000; ++entry) idx += entryOf(entry, {1, 2, 3});
  const std::size_t lastEntry = idx.size();
  idx += entryOf(5000, {3249});
  writeIndex(base, std::string(6000, 'r'), std::string(12 * 5001, 'i'), idx,
             std::string(4 * 15001, 'v'));
  EXPECT_EQ(checkIndexFiles(base), "the index file " + base + ".idx holds a slot number beyond 3248 at byte " +
                                       std::to_string(lastEntry + 8));
}

TEST(CheckIndexFiles, HandsOverTheSlotListsItCheckedOnlyWhenTheyPass) {
  testing::IndexScratch scratch;
  const std::string base = scratch.file("db");
  writeIndex(base, std::string(300, 'r'), std::string(36, 'i'),
             entryOf(0, {5, 3248}) + entryOf(0x10203, {}) + entryOf(0x20304, {1}),
             std::string(12, 'v'));
  SlotLists loaded;
  loadSlotListsFile(base + ".idx", loaded);
  ASSERT_FALSE(loaded.empty());

  // Passing: the lists are those a load reads, in host order.
  SlotLists checked{9, 9};
  write(base, std::string(0x20305, 'r'));
  EXPECT_FALSE(checkIndexFiles(base, &checked).has_value());
  EXPECT_EQ(checked, loaded);

  // Failing: what the caller holds is left as it was.
  write(base + ".vec", std::string(8, 'v'));
  SlotLists untouched{9, 9};
  EXPECT_TRUE(checkIndexFiles(base, &untouched).has_value());
  EXPECT_EQ(untouched, (SlotLists{9, 9}));
}

}  // namespace
}  // namespace tessaly
