// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a DB's index files as a whole: a build writes them under staging names
// beside the old ones and moves them into place only when all of them are complete,
// so a failed or killed build leaves the old DB and a search never sees a mix.
#pragma once

#include <array>
#include <string>

#include "platform/filewriter.h"
#include "retrieval/indexfiles.h"

namespace tessaly {

// indexBase + ".building": the base path a build writes its new index files under.
std::string stagingBase(const std::string& indexBase);

// indexBase + ".commit": present while the staged files are being moved into place.
std::string commitMarkerPath(const std::string& indexBase);

// True when `fileName` (without folder) is a staging file or the commit marker of the
// DB named `dbName`: what a killed build may leave in the index folder.
bool isStagingFileName(const std::string& fileName, const std::string& dbName);

// Completes an interrupted commit, then creates the staged build files empty (the
// index files and the stamp, replacing any a killed build left), so that buildIndex
// calls on stagingBase(indexBase) append to a fresh index. An empty stamp means "no
// stamp": a build that writes none commits one that the next build ignores.
platform::FileStatus startStagedIndex(platform::FileWriter& writer, const std::string& indexBase);

// Syncs every staged file (index files and stamp) to the disk, writes the commit marker
// and moves the staged files over the old ones, then removes the marker. A failure up to the first move
// leaves the old index whole (the caller then discards the staged files); a failure or
// a kill after it leaves the marker, and finishInterruptedCommit completes the move.
// Callers hold the DB's commit lock, so that no search reads during the moves.
platform::FileStatus commitStagedIndex(platform::FileWriter& writer, const std::string& indexBase);

// Completes a commit that a killed build left halfway (its marker exists): moves the
// staged files still there into place and removes the marker. Does nothing without a
// marker. Callers hold the DB's commit lock.
platform::FileStatus finishInterruptedCommit(platform::FileWriter& writer,
                                             const std::string& indexBase);

// Removes the staged files of a build that did not finish; keeps them while a commit
// marker says they are needed to complete a move.
void discardStagedIndex(platform::FileWriter& writer, const std::string& indexBase);

}  // namespace tessaly
