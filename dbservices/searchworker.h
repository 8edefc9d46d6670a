// SPDX-License-Identifier: GPL-3.0-or-later
// The search worker as a plain function: ranks a DB's documents against one document
// through the engine's Index and hands the hits back as values. The window runs it on a
// thread.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "dbservices/progress.h"
#include "retrieval/index.h"

namespace tessaly {

struct SearchJob {
  std::string documentPath;   // the document to compare
  std::string searchFolder;   // F, the folder of the selected DB
  std::string dbName;         // N; the index base is F/N/N
  std::string tempFolder;     // RankOutput.xml and the converter's scratch file go here
  // FinderPaths::indexCacheFolder: where the index lies when not in F/N; empty: in F/N.
  std::string indexCacheFolder;
  std::string programFolder;  // "tessaly.de" and the converters, with trailing separator
  int minVote = 60;           // hits below this vote (0..100) are left out
  // True: the hits are also written to T/RankOutput.xml, the file other programs read
  // (the window); false: they are only handed back (the command line).
  bool writeResultFile = true;
  // Set from any thread to call the search off: checked before it starts and before it
  // hands back its hits; a search called off hands back none. May be null.
  const std::atomic<bool>* cancel = nullptr;
  // The window's search-idle flag, set to 1 when the search is over; may be null.
  std::atomic<int>* searchIdle = nullptr;
};

struct SearchOutcome {
  // What is wrong with the DB's index files; empty when they were fit to search. A
  // damaged DB is not searched (searched stays false).
  std::string indexProblem;
  bool searched = false;           // the DB was searched: hits is the answer
  bool cancelled = false;          // called off through the job's cancel flag; no hits
  bool resultFileWritten = false;  // RankOutput.xml was written in full (when asked for)
  // Best first, as the engine ranked them; each summary the stored sentence as it is.
  std::vector<IndexHit> hits;
  // Why the document gave no text to compare (one line without its path: "it is
  // encrypted; tescvpdf cannot read it"); empty when it gave text. The hits are then
  // empty: they say nothing about the DB.
  std::string queryProblem;
  // Why the search walked every slot list instead of reading the DB's inverted slot
  // file: that file is damaged or older than the index files ("PATH: CAUSE"). Empty when
  // it was used, and for a DB built before the file existed. The hits are right either way.
  std::string invertedSlotsProblem;
};

// The index base the search reads (F/N/N, or its place in the index cache as
// platform::locateIndex finds it), T/RankOutput.xml, and T/test.html: the pattern of the scratch files that the
// converter of a search's document writes (each search gets one of its own,
// T/test-<unique part>.html, removed when the search ends).
std::string searchIndexBase(const SearchJob& job);
std::string resultFilePath(const std::string& tempFolder);
std::string scratchFilePath(const std::string& tempFolder);

// Runs one search: opens the DB's Index (which completes a move of new index files that
// a killed build left halfway and checks the files; a DB without any index file is
// searched as an empty one, as before its first build) and ranks its documents against
// the document. The DB's commit lock is held meanwhile, so a build never moves files
// under a search. A document read through a converter gets a new scratch file, so
// searches of several processes or threads never share one. With writeResultFile the
// hits are written to RankOutput.xml, under a lock file beside it, since the file is
// shared by every search of this install; the hits come from memory, never from the
// file. Searches of one process run at once. Sets the search-idle flag to 1 at the end.
SearchOutcome runSearchWorker(const SearchJob& job);

}  // namespace tessaly
