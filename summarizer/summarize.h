// SPDX-License-Identifier: GPL-3.0-or-later
// The extractive summary of one document: reading, scoring, choosing the sentences and
// writing them into a caller's buffer. Used by the summarizer program and the tooltip.
#pragma once

#include <string>

namespace tessaly {

// Writes the summary of documentPath into out.
// - folderPath: a path whose folder (everything up to its last '/' or '\\') holds
//   "tessaly.de" and the converter programs; a program path or a folder with a trailing
//   separator both work.
// - scratchOutput: where converter programs write their HTML (deleted after reading).
// - referencePath: a reference document; empty means the document is its own reference.
// - out, outSize: the caller's buffer of outSize bytes, terminating zero included. It is
//   reset to an empty string on entry (when outSize > 0) and nothing is ever written at
//   or past out[outSize]; with outSize 0 (or out null) nothing is written at all.
// - percentMode 1: value is a percentage of the sentences; otherwise a sentence count.
// - similarity, documentSimilarity: minimum relative similarities 0..100 of a written
//   sentence and of the document (best-first output only).
// - documentOrder 1: the chosen sentences in document order; quiet 1: no percentage lines.
// Returns 0 when a summary was produced (possibly empty) and -1 on failure; out then
// holds the error message, or stays empty when the similarity checks rejected the
// document. Not safe for concurrent calls that share scratchOutput.
int summarizeDocument(const std::string& folderPath, const std::string& documentPath,
                      const std::string& scratchOutput, const std::string& referencePath,
                      char* out, int outSize, int percentMode, int value, int similarity,
                      int documentSimilarity, short documentOrder, short quiet);

}  // namespace tessaly
