// SPDX-License-Identifier: GPL-3.0-or-later
// One DB's index as an object, the engine's front door: open and check its files, rank
// its documents against a document or a vector, and build it anew. No process-wide state.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/records.h"
#include "retrieval/buildindex.h"
#include "retrieval/doclist.h"
#include "retrieval/searchwalk.h"
#include "retrieval/status.h"
#include "platform/filewriter.h"

namespace tessaly {

// One ranked document of a search, as values.
struct IndexHit {
  int32_t vote = 0;           // 0..100, the number the result file shows
  int32_t score = 0;          // 0..10,000
  uint32_t recordOffset = 0;  // where its record lies in the record file
  std::string id;             // the stored id
  std::string path;           // the stored path of the document
  // The stored summary sentence as it is (ISO-8859-1), commas, quotes and accents
  // included; empty when none was stored. The result file cleans it when it writes it.
  std::string summary;
};

struct SearchResult {
  // Best first; ties in record order. Exactly the hits the result file lists for the same
  // minVote: those whose vote reaches it, of the first 1001 counted, with a readable record.
  std::vector<IndexHit> hits;
  int32_t counted = 0;  // hits counted toward the 1001 (the result file's `written`)
  // Why the reference document gave nothing to compare (code kNoText or kUnreadable, the
  // cause one line without its path); ok when it gave text. hits is then empty.
  Status query;
};

struct IndexOptions {
  // Holds "tessaly.de" (the search profile) and the converter programs, with trailing
  // separator; empty: the running program's folder.
  std::string programFolder;
  unsigned threads = 0;  // threads a search may use (0: one per core)
};

struct BuildOptions {
  unsigned workers = 0;    // threads that read and analyse documents (0: one per core)
  bool fullBuild = false;  // true: read every document anew, reuse no record
  platform::FileWriter* writer = nullptr;  // the default writer when null
  bool ownerOnly = false;  // the new files are the user's alone (0600)
  // Called from the building thread after each document of the list (done of total),
  // skipped ones included, and once with done 0 when the staged files are ready, before
  // the first document is read.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // Set to true from any thread to stop the build between documents: the old index stays.
  const std::atomic<bool>* cancel = nullptr;
  // Taken while files are moved into place, so no search sees old and new files mixed;
  // called with no lock held, the returned object releases the lock when destroyed.
  // May be empty: no lock.
  std::function<std::shared_ptr<void>()> commitLock;
};

// One DB at indexBase (the record file's path; the other files add ".inh", ".idx", ...).
// open() once, then findSimilar from any number of threads at once: the loaded index is
// read-only. Several Index objects may live and search at once. Not copyable.
class Index {
 public:
  Index(std::string indexBase, IndexOptions options);
  ~Index();
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  const std::string& base() const;

  // Completes a move of new files that a killed build left halfway, checks the index
  // files and loads what a search needs, and the search profile. A DB without any index
  // file opens as an empty one (no hits); a partial or damaged set is kDamaged with
  // the cause (the check's sentence, which names the file too) and the file; a move
  // that cannot be completed is kWriteFailed. Not opened, a search finds nothing.
  // No lock is taken: callers that share the DB with builds hold its commit lock
  // around open() and their searches.
  Status open();

  // Ranks the documents against the document at documentPath, read as the finder reads
  // documents; its converter writes to scratchPath (a file of the caller's own).
  SearchResult findSimilar(const std::string& documentPath, int minVote,
                           const std::string& scratchPath) const;
  // Ranks them against a query vector already reduced by the search profile.
  SearchResult findSimilar(const BigramVector& query, int minVote) const;

  // For the numbered-context layer, whose slot lists were never checked: loads the
  // search profile and takes `slotLists` (the ".idx" units in host order) as they are,
  // without finishing a commit or checking a file. Instead of open().
  // The lists are shared, not copied: the layer keeps one set for every search.
  void openUnchecked(std::shared_ptr<const SlotLists> slotLists);

  // Why searches do not use the inverted slot file (invertedslots.h) but walk every
  // slot list: kNotFound when there is none (a DB built before it existed), kDamaged
  // when it is damaged or older than the index files. Ok when they use it, and before
  // open(). A file that loaded but turns out damaged in a search (a block fails its
  // checksum) is kDamaged from then on; that search and the later ones walk.
  Status invertedSlotsStatus() const;

  // Builds the index anew from `documents` (in list order) into staging files beside
  // the old one, reusing unchanged records unless options.fullBuild, and moves the new
  // files into place, with the inverted slot file made from them, when every write
  // succeeded. The report says what was read,
  // skipped and reused; a failure or cancel leaves the old index whole (kWriteFailed
  // with report.failure, or kCancelled). REQUIRES: no other build of this index runs
  // meanwhile, in any process (the finder holds the DB's build lock).
  // open() again afterwards to search the new files.
  Status build(const DocumentList& documents, const BuildOptions& options,
               BuildIndexReport& report);

 private:
  struct Loaded;
  // The candidates of a query: from the inverted slot file when it loaded, else (and
  // when a block of it turns out damaged) the walk over every slot list; both give the
  // same candidates.
  // In ascending record offset, one hit per offset.
  std::vector<HitRecord> collect(const QueryProfile& query) const;
  // Scores and ranks the candidates and reads the records of the selected hits.
  SearchResult rankAndSelect(const QueryProfile& query, int minVote) const;
  std::string base_;
  IndexOptions options_;
  std::unique_ptr<Loaded> loaded_;
};

}  // namespace tessaly
