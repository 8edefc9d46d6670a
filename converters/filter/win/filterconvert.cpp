// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows PDF conversion: document check, filter lookup, COM set-up, chunk loop.
#include "converters/filter/win/filterconvert.h"

#include <windows.h>
#include <objbase.h>

#include "converters/filter/filterlookup.h"
#include "converters/filter/win/filterdocument.h"
#include "converters/filter/win/registryclasses.h"

namespace tessaly {
namespace {

// Pairs CoInitializeEx with CoUninitialize; the documents must be gone before it ends.
// A single-threaded apartment: filters registered as "Apartment" (most readers' filters)
// or "Both" then live on this thread and need no marshalling of IFilter.
class ComScope {
 public:
  ComScope() : status_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(status_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool ok() const { return SUCCEEDED(status_); }
  HRESULT status() const { return status_; }

 private:
  HRESULT status_;
};

}  // namespace

ConversionOutcome convertWithSearchFilter(const std::string& path, ParagraphSink& sink) {
  // A missing document is the caller's fault, not a missing reader: say so first.
  // The path is in the ANSI code page, as the caller passed it: ask with the A call.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return ConversionOutcome::failed(ConversionStatus::Unreadable, "cannot open the document: no such file");
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return ConversionOutcome::failed(ConversionStatus::Unreadable, "cannot open the document: it is a folder");
  const std::string extension = extensionOf(path);
  const FilterLookup lookup = findDocumentFilter(SystemClassesRegistry(), extension);
  if (lookup.status != FilterLookupStatus::Found)
    return ConversionOutcome::failed(ConversionStatus::Unreadable, describeMissingFilter(lookup, extension));

  ComScope com;
  if (!com.ok()) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "COM cannot be initialised (status " + statusText(com.status()) + ")");
  }
  FilterOpenResult opened = openFilterDocument(lookup.filterClass, path);
  switch (opened.failure) {
    case FilterOpenFailure::None: break;
    case FilterOpenFailure::FilterNotLoaded:
      return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                       opened.message + ": a PDF reader with a search filter (IFilter) must be installed");
    case FilterOpenFailure::DocumentLocked:
      return ConversionOutcome::failed(ConversionStatus::Encrypted, opened.message);
    case FilterOpenFailure::DocumentRejected:
      return ConversionOutcome::failed(ConversionStatus::Unreadable, opened.message);
  }
  return convertChunks(*opened.document, sink);
}

}  // namespace tessaly
