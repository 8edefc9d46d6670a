// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' own writer of index entries: appends one document to index files opened
// with stdio, as hand-made fixtures need them, in the bytes a build writes.
#pragma once

#include <cstdio>
#include <string>

#include "retrieval/indexfiles.h"

namespace tessaly {

// Appends `record` to the index files, each opened for appending and positioned at its
// end (the offsets are the streams' positions): ".inh", record file, ".idx" and ".vec"
// get the entries formatIndexEntries makes; `wdx` is accepted and never written.
// Returns 1 when every write succeeded; 0 when one failed or the path does not fit the
// reader's buffer (then nothing is written).
inline int writeIndexRecord(std::FILE* recordFile, std::FILE* inh, std::FILE* idx,
                            std::FILE* /*wdx*/, std::FILE* vec, const DocumentRecord& record) {
  const long idxOffset = std::ftell(idx);
  const long vecOffset = std::ftell(vec);
  const long recordOffset = std::ftell(recordFile);
  if (idxOffset < 0 || vecOffset < 0 || recordOffset < 0) return 0;
  IndexEntries entries;
  if (!formatIndexEntries(record, static_cast<std::uint64_t>(recordOffset),
                          static_cast<std::uint64_t>(idxOffset),
                          static_cast<std::uint64_t>(vecOffset), entries)) {
    return 0;
  }
  const auto writeAll = [](std::FILE* file, const std::string& bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  };
  const bool ok = writeAll(inh, entries.inh) && writeAll(recordFile, entries.record) &&
                  writeAll(idx, entries.idx) && writeAll(vec, entries.vec);
  return ok ? 1 : 0;
}

}  // namespace tessaly
