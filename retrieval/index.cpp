// SPDX-License-Identifier: GPL-3.0-or-later
// The search side of Index: opening and checking a DB's files, the query of a document,
// the candidate walk, the ranking and the hits as values.
#include "retrieval/index.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "engine/arithmetic.h"
#include "engine/bigram.h"
#include "engine/profile.h"
#include "retrieval/indexcheck.h"
#include "retrieval/indexcommit.h"
#include "retrieval/indexfiles.h"
#include "retrieval/indexprofile.h"
#include "retrieval/invertedslots.h"
#include "retrieval/resultfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "textextract/extractionfailure.h"
#include "textextract/textextract.h"

namespace tessaly {

// What open() loaded. Never changed afterwards, so searches on several threads share it
// without a lock.
struct Index::Loaded {
  std::shared_ptr<const SlotLists> slotLists;  // never null; empty for a DB never built
                                               // and when `inverted` loaded
  std::optional<InvertedSlots> inverted;       // the postings, when the file is fit
  Status invertedStatus;                       // why `inverted` is none
  // Set by the first search that finds a block of `inverted` damaged; later ones walk.
  mutable std::atomic<bool> invertedFailed{false};
  std::unique_ptr<LanguageProfile> profile;
  std::string recordPath;
  std::string vecPath;
};

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string defaultProgramFolder() {
  const std::optional<std::string> own = platform::ownExecutablePath();
  if (!own) return std::string(1, platform::pathSeparator());
  return platform::folderOf(*own);
}

// No index file at all: a DB that was never built searches as an empty one (the finder
// searches a new DB when it starts in index mode). Only a partial set is damage.
bool neverBuilt(const std::string& indexBase) {
  for (const char* extension : kIndexFileExtensions) {
    if (platform::pathExists(indexBase + extension)) return false;
  }
  return true;
}

// The two numbers of the query the filters and scores use. weightSum is the sum the
// scoring of sentences takes of a reference vector (vectorOverlapScore), so a vector
// given directly ranks exactly as the same vector made from a document.
QueryProfile profileOf(const BigramVector& vector) {
  int64_t absoluteSum = 0;
  for (int32_t weight : vector) absoluteSum += weight < 0 ? -int64_t{weight} : int64_t{weight};
  return QueryProfile{&vector, saturateToInt32(absoluteSum), countPositive(vector)};
}

}  // namespace

Index::Index(std::string indexBase, IndexOptions options)
    : base_(std::move(indexBase)), options_(std::move(options)) {
  if (options_.programFolder.empty()) options_.programFolder = defaultProgramFolder();
}

Index::~Index() = default;

const std::string& Index::base() const { return base_; }

Status Index::open() {
  loaded_.reset();
  // No lock taken here: the caller holds the DB's commit lock around open and search.
  const platform::FileStatus finished =
      finishInterruptedCommit(platform::defaultFileWriter(), base_);
  if (!finished.ok()) {
    return Status::failure(StatusCode::kWriteFailed,
                           "an interrupted update of the index could not be completed: " +
                               platform::describeFileStatus(finished),
                           base_);
  }
  // The inverted slot file checks itself against every index file it was made from,
  // so a DB that has a fit one needs no read of ".idx" at all.
  Status invertedWhy;
  std::optional<InvertedSlots> inverted = InvertedSlots::load(base_, &invertedWhy);
  if (inverted) {
    openUnchecked(std::make_shared<const SlotLists>());
    loaded_->inverted = std::move(inverted);
    return Status::success();
  }
  SlotLists checked;
  std::string concerns;
  if (std::optional<std::string> problem = checkIndexFiles(base_, &checked, &concerns)) {
    if (!neverBuilt(base_)) {
      // The check's sentence names the file itself; users have read it that way.
      return Status::failure(StatusCode::kDamaged, *problem, concerns);
    }
    checked.clear();
  }
  openUnchecked(std::make_shared<const SlotLists>(std::move(checked)));
  if (!neverBuilt(base_)) loaded_->invertedStatus = std::move(invertedWhy);
  return Status::success();
}

Status Index::invertedSlotsStatus() const {
  if (!loaded_) return Status::success();
  if (loaded_->invertedFailed.load()) {
    return Status::failure(StatusCode::kDamaged,
                           "a block of it failed its check during a search",
                           base_ + kInvertedSlotsExtension);
  }
  return loaded_->invertedStatus;
}

void Index::openUnchecked(std::shared_ptr<const SlotLists> slotLists) {
  if (!slotLists) slotLists = std::make_shared<const SlotLists>();
  auto loaded = std::make_unique<Loaded>();
  loaded->slotLists = std::move(slotLists);
  loaded->profile = loadIndexProfile(options_.programFolder);
  loaded->recordPath = base_;
  loaded->vecPath = base_ + ".vec";
  loaded_ = std::move(loaded);
}

SearchResult Index::findSimilar(const std::string& documentPath, int minVote,
                                const std::string& scratchPath) const {
  SearchResult result;
  auto query = std::make_unique<DocumentRecord>(documentPath);
  ConverterRun converter;
  const short extracted = textExtract(*query, options_.programFolder, scratchPath,
                                      ExtensionTable::Finder, &converter);
  std::string cause = extractionFailure(*query, extracted, converter, ExtensionTable::Finder);
  if (!cause.empty()) {
    // Unreadable: nothing came of the file itself; no text: it was read, or its converter
    // ran, and gave none.
    const StatusCode code =
        extracted == 0 && !converter.used ? StatusCode::kUnreadable : StatusCode::kNoText;
    result.query = Status::failure(code, std::move(cause));
    return result;
  }
  countBigrams(*query);
  normalizeVectors(*query);
  // No language choice for the query: the index was reduced by the primary profile.
  if (loaded_) subtractProfile(*query, *loaded_->profile);
  // Only the vector is needed from here on.
  query->releaseSentences();
  return rankAndSelect(profileOf(query->vector), minVote);
}

SearchResult Index::findSimilar(const BigramVector& query, int minVote) const {
  return rankAndSelect(profileOf(query), minVote);
}

namespace {

// The walk over `lists`; ".vec" is opened per search, so every search reads it through
// its own file position.
void walk(const SlotLists& lists, const std::string& vecPath, const QueryProfile& query,
          Candidates& candidates) {
  if (lists.empty()) return;
  std::FILE* vec = std::fopen(vecPath.c_str(), "rb");
  if (vec == nullptr) return;
  collectCandidates(lists, vec, query, candidates);
  std::fclose(vec);
}

}  // namespace

std::vector<HitRecord> Index::collect(const QueryProfile& query) const {
  std::vector<HitRecord> hits;
  if (!loaded_) return hits;
  Candidates candidates;
  if (loaded_->inverted) {
    if (!loaded_->invertedFailed.load() &&
        loaded_->inverted->collectHits(query, options_.threads, hits).ok()) {
      return hits;
    }
    // A block that failed its checksum (the file changed after open): the walk over slot
    // lists checked now answers instead, in this search and the later ones; a damaged
    // index answers nothing.
    loaded_->invertedFailed.store(true);
    hits.clear();
    SlotLists checked;
    if (!checkIndexFiles(base_, &checked)) walk(checked, loaded_->vecPath, query, candidates);
  } else {
    walk(*loaded_->slotLists, loaded_->vecPath, query, candidates);
  }
  hits.reserve(candidates.size());
  for (const auto& [offset, hit] : candidates) hits.push_back(hit);
  return hits;
}

SearchResult Index::rankAndSelect(const QueryProfile& query, int minVote) const {
  SearchResult result;
  std::vector<HitRecord> candidates = collect(query);
  // Best first, equal scores in ascending record offset (the candidates' order), as the
  // result file's ranking has them. At most 1002 are ever looked at (1001 counted, and
  // one more that may fail the threshold), so only those are put in order.
  std::vector<std::pair<int32_t, uint32_t>> ranking;  // score, index into candidates
  ranking.reserve(candidates.size());
  for (uint32_t i = 0; i < candidates.size(); ++i) {
    candidates[i].score = scoreCandidate(candidates[i], query);
    ranking.emplace_back(candidates[i].score, i);
  }
  const auto better = [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  };
  const std::size_t ordered =
      std::min<std::size_t>(ranking.size(), static_cast<std::size_t>(kMaxWrittenCount) + 2);
  std::partial_sort(ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(ordered),
                    ranking.end(), better);
  ranking.resize(ordered);
  // One open record file for every hit read.
  std::unique_ptr<std::FILE, FileCloser> records(
      ranking.empty() ? nullptr : std::fopen(loaded_->recordPath.c_str(), "rb"));
  // The result file's selection: the vote value (before truncation) against minVote
  // taken unsigned, so a negative minVote keeps none; at most 1001 counted; a record
  // that cannot be read is counted but left out.
  const double threshold = static_cast<double>(static_cast<uint32_t>(minVote));
  for (const auto& [score, index] : ranking) {
    const HitRecord* hit = &candidates[index];
    const double vote = voteValue(score);
    if (threshold > vote) break;  // the ranking is by score, so no later hit reaches it
    if (result.counted > kMaxWrittenCount) break;
    ++result.counted;
    const std::unique_ptr<DocumentRecord> record =
        records ? readIndexRecord(records.get(), hit->recordOffset) : nullptr;
    if (!record) continue;
    IndexHit found;
    found.vote = truncateToInt32(vote);
    found.score = score;
    found.recordOffset = hit->recordOffset;
    found.id = record->idText();
    found.path = record->path;
    if (record->firstSentence) found.summary = record->firstSentence->text;
    result.hits.push_back(std::move(found));
  }
  return result;
}

}  // namespace tessaly
