// SPDX-License-Identifier: GPL-3.0-or-later
// Similarity search: the table of search contexts and the operations the finder calls,
// in this order: initContexts, openContext, setContextIndex, loadSlotLists, findSimilar,
// releaseContexts. A thin layer over Index (index.h), kept for the callers of these
// operations. The state (contexts, slot lists, current context, minVote) is
// process-wide; every operation holds one lock, so concurrent callers are serialized
// and never see each other's half-done work. An index build may append to the same
// index meanwhile: entries not yet complete on disk are left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

inline constexpr int kMaxContext = 510;  // context numbers 0..510

// Empties every context. Returns 1.
int initContexts();
// Fills context `context` with a new search context for indexBase and makes it current.
// Its searches use the search language profile ("tessaly.de" in the program folder,
// else the built-in primary profile). 1, or 0 for a number outside 0..510.
int openContext(int context, const std::string& indexBase);
// Stores indexBase in the context. 1, or 0 for a bad number or an empty context.
int setContextIndex(int context, const std::string& indexBase);
// Stores indexBase and loads indexBase + ".idx" as the process-wide slot lists. A
// missing or empty file leaves them empty and is no error. 1, or 0 for a bad number or
// an empty context.
int loadSlotLists(int context, const std::string& indexBase);
// As loadSlotLists, with the slot lists of indexBase + ".idx" already read (in host
// order, as checkIndexFiles hands them out), so a search reads the file once.
int useSlotLists(int context, const std::string& indexBase, std::vector<uint16_t> lists);
// Copies sourceContext into targetContext, ranks the index's documents against the
// document at referencePath (none when it is empty) and writes the result file at
// resultPath; converterOutput is the scratch file of text extraction. When the source
// context is empty nothing is searched and the current context's results are written.
// sourceContext == targetContext searches in place: the context is replaced by a fresh
// copy of itself before the search.
// A reference document that gives no text leaves the query vector all zero (no hits).
// Without queryProblem its cause goes to standard error: "Error could not open file %s
// for read" when it could not be read, "Error %s: <cause>" when its converter failed.
// With queryProblem, nothing is printed: it receives the cause, one line without the
// path ("it is encrypted; tescvpdf cannot read it"), or stays empty when the document
// gave text or no search ran.
// 1, or 0 when targetContext is outside 0..510, no context is open (never opened, or
// released since), or the result file cannot be created or written in full.
int findSimilar(int sourceContext, int targetContext, const std::string& referencePath,
                const std::string& resultPath, const std::string& converterOutput,
                int minVote, std::string* queryProblem = nullptr);
// Frees every context and the slot lists. 1, or 0 for a bad number or an empty context.
int releaseContexts(int context);

// The folder (with trailing separator) where openContext looks for "tessaly.de" and the
// converter programs. Defaults to the running program's folder.
void setSearchProgramFolder(const std::string& programFolder);

}  // namespace tessaly
