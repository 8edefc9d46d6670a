// SPDX-License-Identifier: GPL-3.0-or-later
// Why a document search of the finder window has no hits to show: the document, the
// DB's folder or its index is missing, or the search could not compare or write.
#pragma once

#include <optional>
#include <string>

#include "finder/kinfoldtexts.h"
#include "dbservices/searchworker.h"

namespace tessaly {

// The document types the finder reads, as file patterns: "*.htm *.html ... *.ppt".
std::string documentPatterns();

// Checked before the search runs, in this order: the document is missing; it is not a
// regular file that can be read; its type is not one the finder reads; the DB's folder
// (job.searchFolder) is gone; the DB has no index where a search looks for it. The
// message names the cause; nullopt when the search can run.
std::optional<WindowText> searchPrecheck(const SearchJob& job);

// After the search ran: its document gave no text to compare (outcome.queryProblem), or
// the result file the job asked for was not written. nullopt when the hits (also none)
// stand. A damaged index is no concern here: the window reports it on its own
// (kDbDamagedText).
std::optional<WindowText> searchOutcomeProblem(const SearchJob& job, const SearchOutcome& outcome);

}  // namespace tessaly
