// SPDX-License-Identifier: GPL-3.0-or-later
// The search context table and the search operations, serialized by one process-wide
// lock.
#include "retrieval/search.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/bigram.h"
#include "retrieval/buildindex.h"
#include "engine/profile.h"
#include "engine/records.h"
#include "retrieval/resultfile.h"
#include "engine/scoring.h"
#include "retrieval/searchwalk.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "textextract/extractionfailure.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

constexpr int kContextTableSize = 512;  // context number c uses entry c + 1

struct SearchContext {
  std::string programFolder;
  std::string indexBase;
  std::string referencePath;
  std::string converterOutput;
  std::unique_ptr<DocumentRecord> query;  // null until a search ran in this context
  int32_t queryWeightSum = 0;
  int32_t queryNonZero = 0;
  Candidates candidates;
  Ranking ranked;  // refers to the hits in candidates
  int32_t written = 0;
};

struct SearchState {
  std::mutex lock;
  std::array<std::unique_ptr<SearchContext>, kContextTableSize> contexts;
  int currentEntry = -1;  // table entry openContext filled last
  SlotLists slotLists;
  std::unique_ptr<LanguageProfile> profile = std::make_unique<LanguageProfile>();
  int32_t minVote = 0;
  std::optional<std::string> programFolderOverride;
};

SearchState& state() {
  static SearchState instance;
  return instance;
}

bool validContext(int context) { return context >= 0 && context <= kMaxContext; }

SearchContext* filledContext(SearchState& s, int context) {
  return validContext(context) ? s.contexts[context + 1].get() : nullptr;
}

std::string searchProgramFolder(const SearchState& s) {
  if (s.programFolderOverride) return *s.programFolderOverride;
  const std::optional<std::string> own = platform::ownExecutablePath();
  if (!own) return std::string(1, platform::pathSeparator());
  return platform::folderOf(*own);
}

// The search in a context whose referencePath is set: query vector, candidate walk,
// scores and ranking.
void runSearch(SearchState& s, SearchContext& context, std::string* queryProblem) {
  context.query = std::make_unique<DocumentRecord>(context.referencePath);
  DocumentRecord& query = *context.query;
  ConverterRun converter;
  const short extracted = textExtract(query, context.programFolder, context.converterOutput,
                                      ExtensionTable::Finder, &converter);
  if (queryProblem != nullptr) {
    *queryProblem = extractionFailure(query, extracted, converter, ExtensionTable::Finder);
  } else if (extracted == 0 && converter.used) {
    // The file was there; its converter gave no text, and says why.
    std::fprintf(stderr, "Error %s: %s\n", context.referencePath.c_str(),
                 extractionFailure(query, extracted, converter, ExtensionTable::Finder).c_str());
  } else if (extracted == 0) {
    std::fprintf(stderr, "Error could not open file %s for read\n",
                 context.referencePath.c_str());
  }
  if (extracted != 0) {
    countBigrams(query);
    normalizeVectors(query);
    // No language choice for the query: the index was reduced by the primary profile.
    subtractProfile(query, *s.profile);
    vectorOverlapScore(query, query);
    context.queryWeightSum = query.weightSum;
    context.queryNonZero = countPositive(query.vector);
  }
  // The sentences are not needed any more; only the vector is.
  query.releaseSentences();

  const QueryProfile profile{&query.vector, context.queryWeightSum, context.queryNonZero};
  const std::string vecPath = context.indexBase + ".vec";
  if (std::FILE* vec = std::fopen(vecPath.c_str(), "rb")) {
    collectCandidates(s.slotLists, vec, profile, context.candidates);
    std::fclose(vec);
  }
  rankCandidates(context.candidates, profile, context.ranked);
}

}  // namespace

int initContexts() {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  for (auto& context : s.contexts) context.reset();
  return 1;
}

int openContext(int context, const std::string& indexBase) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!validContext(context)) return 0;
  auto fresh = std::make_unique<SearchContext>();
  fresh->programFolder = searchProgramFolder(s);
  fresh->indexBase = indexBase;
  if (readProfileFile(profileFilePath(fresh->programFolder), *s.profile) == 0) {
    *s.profile = builtinPrimaryProfile();
  }
  s.contexts[context + 1] = std::move(fresh);
  s.currentEntry = context + 1;
  return 1;
}

int setContextIndex(int context, const std::string& indexBase) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  SearchContext* filled = filledContext(s, context);
  if (filled == nullptr) return 0;
  filled->indexBase = indexBase;
  return 1;
}

int loadSlotLists(int context, const std::string& indexBase) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  SearchContext* filled = filledContext(s, context);
  if (filled == nullptr) return 0;
  filled->indexBase = indexBase;
  loadSlotListsFile(indexBase + ".idx", s.slotLists);
  return 1;
}

int useSlotLists(int context, const std::string& indexBase, std::vector<uint16_t> lists) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  SearchContext* filled = filledContext(s, context);
  if (filled == nullptr) return 0;
  filled->indexBase = indexBase;
  s.slotLists = std::move(lists);
  return 1;
}

int findSimilar(int sourceContext, int targetContext, const std::string& referencePath,
                const std::string& resultPath, const std::string& converterOutput,
                int minVote, std::string* queryProblem) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (queryProblem != nullptr) queryProblem->clear();
  s.minVote = minVote;
  if (!validContext(targetContext)) return 0;

  SearchContext* context = nullptr;
  if (const SearchContext* source = filledContext(s, sourceContext)) {
    // Built completely before the target is replaced, so a source equal to the target
    // is copied before it is dropped: the search then runs in place.
    auto copy = std::make_unique<SearchContext>();
    copy->programFolder = source->programFolder;
    copy->indexBase = source->indexBase;
    copy->queryWeightSum = source->queryWeightSum;
    copy->queryNonZero = source->queryNonZero;
    copy->converterOutput = converterOutput;
    copy->referencePath = referencePath;
    s.contexts[targetContext + 1] = std::move(copy);
    context = s.contexts[targetContext + 1].get();
    if (!referencePath.empty()) runSearch(s, *context, queryProblem);
  } else {
    // No source: write the current context as it stands. A released table has no
    // current context left, which counts as never opened.
    if (s.currentEntry < 0) return 0;
    context = s.contexts[s.currentEntry].get();
    if (context == nullptr) return 0;
  }

  std::FILE* out = std::fopen(resultPath.c_str(), "wb");
  if (out == nullptr) return 0;
  std::vector<ResultHit> hits;
  if (context->query) {
    hits.reserve(context->ranked.size());
    for (const auto& [score, hit] : context->ranked) hits.push_back({hit->recordOffset, score});
  }
  context->written =
      writeResultFile(out, context->indexBase, context->query ? &hits : nullptr, s.minVote);
  const bool writeOk = std::ferror(out) == 0;
  return std::fclose(out) == 0 && writeOk ? 1 : 0;
}

int releaseContexts(int context) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (filledContext(s, context) == nullptr) return 0;
  s.slotLists.clear();
  s.slotLists.shrink_to_fit();
  for (auto& entry : s.contexts) entry.reset();
  return 1;
}

void setSearchProgramFolder(const std::string& programFolder) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.programFolderOverride = programFolder;
}

}  // namespace tessaly
