// SPDX-License-Identifier: GPL-3.0-or-later
// A document opened through a search filter (IFilter): the COM side of the chunk loop.
#pragma once

#include <memory>
#include <string>

#include "converters/filter/chunktext.h"

struct IFilter;

namespace tessaly {

// Why opening failed, so the program can tell a missing reader from a bad document.
enum class FilterOpenFailure { None, FilterNotLoaded, DocumentRejected, DocumentLocked };

struct FilterOpenResult {
  std::unique_ptr<ChunkedDocument> document;  // set when failure is None
  FilterOpenFailure failure = FilterOpenFailure::None;
  std::string message;  // one line when failed
};

// Creates the filter class filterClass ("{...}") in process, loads path into it through
// IPersistFile and initialises it for plain text with canonical paragraphs and line
// breaks. The calling thread must have COM initialised for as long as the document lives.
FilterOpenResult openFilterDocument(const std::string& filterClass, const std::string& path);

// HRESULT as "0x8004170B" for messages.
std::string statusText(long status);

}  // namespace tessaly
