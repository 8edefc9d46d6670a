// Similarity search: the table of search contexts and the operations the finder calls,
// in this order: initContexts, openContext, setContextIndex, loadSlotLists, findSimilar,
// releaseContexts. Process-wide state; one search runs at a time (calls are serialized).
#pragma once

#include <string>

namespace tessaly {

inline constexpr int kMaxContext = 510;  // context numbers 0..510

int initContexts();
// Fills context `context` with a new search context for indexBase and makes it current;
// loads the search language profile from the program folder. 1, or 0 for a bad number.
int openContext(int context, const std::string& indexBase);
int setContextIndex(int context, const std::string& indexBase);
// Loads indexBase + ".idx" as the process-wide slot lists. A missing file is no error.
int loadSlotLists(int context, const std::string& indexBase);
// Copies sourceContext into targetContext, ranks the index's documents against the
// document at referencePath and writes the result file at resultPath.
// 1, or 0 when targetContext is out of range, no context was ever opened, or the result
// file cannot be created.
int findSimilar(int sourceContext, int targetContext, const std::string& referencePath,
                const std::string& resultPath, const std::string& converterOutput,
                int minVote);
int releaseContexts(int context);

// The folder (with trailing separator) where openContext looks for "tessaly.de" and the
// converter programs. Defaults to the running program's folder.
void setSearchProgramFolder(const std::string& programFolder);

}  // namespace tessaly
