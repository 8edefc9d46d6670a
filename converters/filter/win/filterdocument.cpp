// SPDX-License-Identifier: GPL-3.0-or-later
// IFilter calls and the mapping of their status codes onto chunk steps and text pieces.
// Codes a filter may not return for a call count as failures, never as text.
#include "converters/filter/win/filterdocument.h"

#include <windows.h>
#include <filter.h>
#include <filterr.h>
#include <objidl.h>

#include <cstdio>
#include <vector>

namespace tessaly {
namespace {

std::wstring widen(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(length > 0 ? length : 0, L'\0');
  if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

ChunkBreak breakOf(CHUNK_BREAKTYPE type) {
  switch (type) {
    case CHUNK_NO_BREAK: return ChunkBreak::None;
    case CHUNK_EOW: return ChunkBreak::Word;
    case CHUNK_EOS: return ChunkBreak::Sentence;
    case CHUNK_EOC: return ChunkBreak::Chapter;
    default: return ChunkBreak::Paragraph;  // CHUNK_EOP and anything unknown
  }
}

class FilterDocument : public ChunkedDocument {
 public:
  explicit FilterDocument(IFilter* filter) : filter_(filter) {}
  ~FilterDocument() override { filter_->Release(); }
  FilterDocument(const FilterDocument&) = delete;
  FilterDocument& operator=(const FilterDocument&) = delete;

  ChunkStep nextChunk() override {
    STAT_CHUNK chunk{};
    const HRESULT status = filter_->GetChunk(&chunk);
    ++chunks_;
    if (status == S_OK) {
      if ((chunk.flags & CHUNK_TEXT) == 0) return {ChunkStep::Kind::NonText, ChunkBreak::None, {}};
      return {ChunkStep::Kind::Text, breakOf(chunk.breakType), {}};
    }
    switch (status) {
      case FILTER_E_END_OF_CHUNKS: return {ChunkStep::Kind::End, ChunkBreak::None, {}};
      case FILTER_E_EMBEDDING_UNAVAILABLE:
      case FILTER_E_LINK_UNAVAILABLE: return {ChunkStep::Kind::Unavailable, ChunkBreak::None, {}};
      case FILTER_E_PASSWORD:
        return {ChunkStep::Kind::Locked, ChunkBreak::None, "the document is protected by a password"};
      case FILTER_E_ACCESS:
        return {ChunkStep::Kind::Locked, ChunkBreak::None, "the document filter was denied access"};
      default: break;
    }
    return {ChunkStep::Kind::Failed, ChunkBreak::None,
            std::string(SUCCEEDED(status) ? "the document filter returned the unexpected status "
                                          : "the document filter failed with status ") +
                statusText(status) + " at chunk " + std::to_string(chunks_)};
  }

  TextPiece nextText(std::span<char16_t> buffer) override {
    static_assert(sizeof(WCHAR) == sizeof(char16_t));
    ULONG count = ULONG(buffer.size());
    const HRESULT status = filter_->GetText(&count, reinterpret_cast<WCHAR*>(buffer.data()));
    switch (status) {
      case S_OK: return {TextPiece::Kind::Text, count, {}};
      case FILTER_S_LAST_TEXT: return {TextPiece::Kind::LastText, count, {}};
      case FILTER_E_NO_MORE_TEXT:
      case FILTER_E_NO_TEXT: return {TextPiece::Kind::End, 0, {}};
      default: break;
    }
    return {TextPiece::Kind::Failed, 0,
            std::string(SUCCEEDED(status) ? "the document filter returned the unexpected status "
                                          : "the document filter failed with status ") +
                statusText(status) + " reading the text of chunk " + std::to_string(chunks_)};
  }

 private:
  IFilter* filter_;
  long chunks_ = 0;
};

}  // namespace

std::string statusText(long status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(status));
  return text;
}

FilterOpenResult openFilterDocument(const std::string& filterClass, const std::string& path) {
  FilterOpenResult result;
  CLSID classId{};
  std::wstring classText = widen(filterClass, CP_ACP);
  if (CLSIDFromString(classText.data(), &classId) != NOERROR) {
    result.failure = FilterOpenFailure::FilterNotLoaded;
    result.message = "the search filter class " + filterClass + " is no class identifier";
    return result;
  }
  IFilter* filter = nullptr;
  HRESULT status = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IFilter,
                                    reinterpret_cast<void**>(&filter));
  if (FAILED(status) || filter == nullptr) {
    result.failure = FilterOpenFailure::FilterNotLoaded;
    result.message = "the search filter " + filterClass + " cannot be loaded (status " + statusText(status) + ")";
    return result;
  }
  // From here on the filter is released with the document, also on failure.
  auto document = std::make_unique<FilterDocument>(filter);
  IPersistFile* file = nullptr;
  status = filter->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (FAILED(status) || file == nullptr) {
    result.failure = FilterOpenFailure::FilterNotLoaded;
    result.message = "the search filter " + filterClass + " cannot open files (status " + statusText(status) + ")";
    return result;
  }
  const std::wstring widePath = widen(path, CP_ACP);
  status = file->Load(widePath.c_str(), STGM_READ | STGM_SHARE_DENY_NONE);
  file->Release();
  if (status == FILTER_E_PASSWORD || status == FILTER_E_ACCESS) {
    result.failure = FilterOpenFailure::DocumentLocked;
    result.message = "the document is protected (status " + statusText(status) + ")";
    return result;
  }
  if (FAILED(status)) {
    result.failure = FilterOpenFailure::DocumentRejected;
    result.message = "the search filter cannot open the document (status " + statusText(status) + ")";
    return result;
  }
  ULONG flags = 0;
  status = filter->Init(IFILTER_INIT_CANON_PARAGRAPHS | IFILTER_INIT_HARD_LINE_BREAKS |
                            IFILTER_INIT_CANON_HYPHENS | IFILTER_INIT_CANON_SPACES,
                        0, nullptr, &flags);
  if (status == FILTER_E_PASSWORD || status == FILTER_E_ACCESS) {
    result.failure = FilterOpenFailure::DocumentLocked;
    result.message = "the document is protected (status " + statusText(status) + ")";
    return result;
  }
  if (FAILED(status)) {
    result.failure = FilterOpenFailure::DocumentRejected;
    result.message = "the search filter cannot read the document (status " + statusText(status) + ")";
    return result;
  }
  result.document = std::move(document);
  return result;
}

}  // namespace tessaly
