// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered search contexts as a thin layer over Index: the table, the process-wide
// slot lists and minVote, serialized by one process-wide lock.
#include "retrieval/search.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "retrieval/index.h"
#include "retrieval/resultfile.h"
#include "retrieval/searchwalk.h"

namespace tessaly {
namespace {

constexpr int kContextTableSize = 512;  // context number c uses entry c + 1

struct SearchContext {
  std::string programFolder;
  std::string indexBase;
  std::string referencePath;
  std::string converterOutput;
  // The hits of the search that ran in this context, selected with minVote 0; none
  // until one ran. A later write with a higher minVote keeps the hits that reach it.
  std::optional<SearchResult> found;
};

struct SearchState {
  std::mutex lock;
  std::array<std::unique_ptr<SearchContext>, kContextTableSize> contexts;
  int currentEntry = -1;  // table entry openContext filled last
  std::shared_ptr<const SlotLists> slotLists = std::make_shared<const SlotLists>();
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

// Empty without an override: Index then takes the running program's folder.
std::string searchProgramFolder(const SearchState& s) {
  return s.programFolderOverride.value_or(std::string());
}

// The search in a context whose referencePath is set, over the process-wide slot lists.
void runSearch(SearchState& s, SearchContext& context, std::string* queryProblem) {
  Index index(context.indexBase, IndexOptions{context.programFolder, 1});
  index.openUnchecked(s.slotLists);
  // minVote 0: the context may be written again later with another minVote.
  SearchResult found = index.findSimilar(context.referencePath, 0, context.converterOutput);
  if (queryProblem != nullptr) {
    *queryProblem = found.query.cause;
  } else if (found.query.code == StatusCode::kUnreadable) {
    std::fprintf(stderr, "Error could not open file %s for read\n",
                 context.referencePath.c_str());
  } else if (!found.query.ok()) {
    // The file was there; its converter gave no text, and says why.
    std::fprintf(stderr, "Error %s: %s\n", context.referencePath.c_str(),
                 found.query.cause.c_str());
  }
  context.found = std::move(found);
}

// The hits of a minVote 0 selection that a selection with minVote makes: the ranking is
// by score and the vote grows with it, so those that reach minVote (compared unsigned,
// as the result file compares) are the first ones, and the 1001 counted hold them all.
SearchResult selectedWith(const SearchResult& all, int32_t minVote) {
  SearchResult selected;
  const auto threshold = static_cast<uint32_t>(minVote);
  for (const IndexHit& hit : all.hits) {
    if (static_cast<uint32_t>(hit.vote) < threshold) break;
    selected.hits.push_back(hit);
  }
  return selected;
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
  SlotLists lists;
  loadSlotListsFile(indexBase + ".idx", lists);
  s.slotLists = std::make_shared<const SlotLists>(std::move(lists));
  return 1;
}

int useSlotLists(int context, const std::string& indexBase, std::vector<uint16_t> lists) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  SearchContext* filled = filledContext(s, context);
  if (filled == nullptr) return 0;
  filled->indexBase = indexBase;
  s.slotLists = std::make_shared<const SlotLists>(std::move(lists));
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
  if (context->found) {
    const SearchResult selected = selectedWith(*context->found, s.minVote);
    writeResultFile(out, &selected);
  } else {
    writeResultFile(out, nullptr);
  }
  const bool writeOk = std::ferror(out) == 0;
  return std::fclose(out) == 0 && writeOk ? 1 : 0;
}

int releaseContexts(int context) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (filledContext(s, context) == nullptr) return 0;
  s.slotLists = std::make_shared<const SlotLists>();
  for (auto& entry : s.contexts) entry.reset();
  return 1;
}

void setSearchProgramFolder(const std::string& programFolder) {
  SearchState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.programFolderOverride = programFolder;
}

}  // namespace tessaly
