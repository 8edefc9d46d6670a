// SPDX-License-Identifier: GPL-3.0-or-later
// The check a search makes before it reads a DB: are its index files there, and do
// their counts and lengths agree with each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "retrieval/searchwalk.h"

namespace tessaly {

// The lengths of the files the slot lists are checked against.
struct IndexFileLengths {
  std::uint64_t record = 0;  // the record file
  std::uint64_t inh = 0;     // ".inh", 12 bytes per entry
  std::uint64_t vec = 0;     // ".vec", 4 bytes per slot of the slot lists
};

// Checks the content of an ".idx" file against the other lengths: every entry whole
// (count 0..3249, its slots below 3249 and inside the file), record offsets ascending
// and inside the record file, ".vec" exactly 4 bytes per slot, ".inh" exactly 12 bytes
// per entry. `idxName` names the file in the message. Returns what is wrong, in one
// sentence, or none when everything agrees. Any input is safe.
std::optional<std::string> checkSlotLists(std::string_view idx, const IndexFileLengths& lengths,
                                          const std::string& idxName);

// Checks the index files at indexBase (+ "", ".inh", ".idx", ".vec"): each must be a
// regular file that can be read, then checkSlotLists. Returns what is wrong, naming the
// file, or none when the DB can be searched. Reads ".idx" whole; writes nothing. When
// the DB can be searched and `checked` is given, the slot lists just checked are moved
// there (for useSlotLists, so a search reads ".idx" once); otherwise it is left alone.
// When something is wrong and `concerns` is given, it receives the file the problem is
// about: the missing or unreadable file, else ".idx", whose slot lists disagree with
// the other files.
std::optional<std::string> checkIndexFiles(const std::string& indexBase,
                                           SlotLists* checked = nullptr,
                                           std::string* concerns = nullptr);

}  // namespace tessaly
