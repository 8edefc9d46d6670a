// SPDX-License-Identifier: GPL-3.0-or-later
// A search filter for tests (never installed): serves UTF-8 text files whose chunks are
// separated by form feeds. A chunk that starts with "!" makes the filter misbehave, so
// that the converter's handling of odd answers can be driven from a document:
//   !embedding   GetChunk: FILTER_E_EMBEDDING_UNAVAILABLE   !value     a value chunk
//   !fail        GetChunk: E_FAIL                           !password  FILTER_E_PASSWORD
//   !odd         GetChunk: a success code it never returns  !textfail  GetText: E_FAIL
//   !stall       GetText: S_OK with no text, for ever       !overcount GetText claims more
//                                                                      than the buffer
// A chunk that starts with "+" continues the text before it (CHUNK_NO_BREAK); any other
// chunk starts a paragraph (CHUNK_EOP). Text comes out in pieces of at most 1000 units.
#include <windows.h>
#include <filter.h>
#include <filterr.h>
#include <objidl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converters/filter/win/testsupport/textfilter.h"

namespace {

// Implements an in-process COM server whose filter plays back one file as a scripted sequence of
// answers. COM enters through DllGetClassObject, which hands out the static factory; the factory
// makes a TextFilter, on which the caller uses Load, Init, GetChunk and GetText in that order.
// Load splits the whole file at once, GetChunk makes the next entry current, and GetText copies
// from that entry until its text is used up. liveObjects counts filters and server locks together,
// and the DLL may be unloaded only when it is zero.
LONG liveObjects = 0;

// Holds either a directive or text, not both. An empty piece of the file leaves both empty and is
// served as a text chunk without text.
struct Chunk {
  std::string directive;  // after "!", empty for text
  std::wstring text;
  bool continues = false;
};

// Asks for the length first and converts second: the 4 bytes "Gr\xC3\xBC" give 3 units. The early
// return is needed because MultiByteToWideChar treats a length of zero as an error.
std::wstring fromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

class TextFilter final : public IFilter, public IPersistFile {
 public:
  TextFilter() { InterlockedIncrement(&liveObjects); }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IUnknown is answered through the IFilter base whichever interface the caller asks from,
    // since COM compares IUnknown pointers to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IFilter) {
      *object = static_cast<IFilter*>(this);
    } else if (iid == IID_IPersistFile || iid == IID_IPersist) {
      *object = static_cast<IPersistFile*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
  STDMETHODIMP_(ULONG) Release() override {
    // The new count is kept in a local variable because references_ no longer exists once the
    // object has deleted itself.
    const ULONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }

  // IPersistFile
  STDMETHODIMP GetClassID(CLSID* classId) override {
    return classId != nullptr ? CLSIDFromString(fromUtf8(tessaly::testing::kTextFilterClass).data(), classId)
                              : E_POINTER;
  }
  STDMETHODIMP IsDirty() override { return S_FALSE; }
  STDMETHODIMP Load(LPCOLESTR path, DWORD) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return STG_E_FILENOTFOUND;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    chunks_.clear();
    std::size_t start = 0;
    // The comparison includes the end of the file, so text after the last form feed counts even
    // when it is empty. "a\f" gives "a" and an empty chunk, and an empty file gives one empty
    // chunk.
    while (start <= bytes.size()) {
      std::size_t end = bytes.find('\f', start);
      if (end == std::string::npos) end = bytes.size();
      std::string piece = bytes.substr(start, end - start);
      Chunk chunk;
      if (!piece.empty() && piece[0] == '!') {
        // Takes the rest of the first line: in "!fail\r\n" the break is at 5, so 4 characters are
        // copied. Without a line break the count becomes huge and substr stops at the end of the
        // piece.
        chunk.directive = piece.substr(1, piece.find_first_of("\r\n") - 1);
      } else {
        if (!piece.empty() && piece[0] == '+') {
          chunk.continues = true;
          piece.erase(0, 1);
        }
        chunk.text = fromUtf8(piece);
      }
      chunks_.push_back(chunk);
      start = end + 1;
    }
    loaded_ = true;
    return S_OK;
  }
  STDMETHODIMP Save(LPCOLESTR, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP SaveCompleted(LPCOLESTR) override { return E_NOTIMPL; }
  STDMETHODIMP GetCurFile(LPOLESTR*) override { return E_NOTIMPL; }

  // IFilter
  STDMETHODIMP_(SCODE) Init(ULONG, ULONG, const FULLPROPSPEC*, ULONG* flags) override {
    // Refuses to start before a successful Load. After one, each Init rewinds to the first chunk,
    // so the same content can be read again.
    if (!loaded_) return E_FAIL;
    if (flags != nullptr) *flags = 0;
    next_ = 0;
    current_ = nullptr;
    return S_OK;
  }
  STDMETHODIMP_(SCODE) GetChunk(STAT_CHUNK* stat) override {
    if (stat == nullptr) return E_POINTER;
    // Cleared before anything can fail, so that GetText after a failed GetChunk reports no text
    // instead of going on with the chunk before.
    current_ = nullptr;
    if (next_ >= chunks_.size()) return FILTER_E_END_OF_CHUNKS;
    // Moves on before the directive is looked at, so a chunk that answers with an error is not met
    // again by the next call.
    Chunk& chunk = chunks_[next_++];
    const std::string& d = chunk.directive;
    if (d == "embedding") return FILTER_E_EMBEDDING_UNAVAILABLE;
    if (d == "fail") return E_FAIL;
    if (d == "password") return FILTER_E_PASSWORD;
    if (d == "odd") return 0x00041234;
    *stat = STAT_CHUNK{};
    // next_ has already moved on, so the ids start at 1. Chunks answered with an error use up a
    // number too.
    stat->idChunk = ULONG(next_);
    stat->breakType = chunk.continues ? CHUNK_NO_BREAK : CHUNK_EOP;
    // The directives that act in GetText are announced as ordinary text here, otherwise the caller
    // would have no reason to ask for their text.
    stat->flags = d == "value" ? CHUNK_VALUE : CHUNK_TEXT;
    stat->locale = 0x0409;
    stat->attribute.guidPropSet = GUID{0xB725F130, 0x47EF, 0x101A, {0xA5, 0xF1, 0x02, 0x60, 0x8C, 0x9E, 0xEB, 0xAC}};
    stat->attribute.psProperty.ulKind = PRSPEC_PROPID;
    stat->attribute.psProperty.propid = 19;  // the contents property
    // Points into chunks_, which only Load changes. A second Load must be followed by Init, which
    // drops the pointer.
    current_ = &chunk;
    offset_ = 0;
    return S_OK;
  }
  STDMETHODIMP_(SCODE) GetText(ULONG* count, WCHAR* buffer) override {
    if (count == nullptr || buffer == nullptr) return E_POINTER;
    if (current_ == nullptr || current_->directive == "value") return FILTER_E_NO_TEXT;
    const std::string& d = current_->directive;
    if (d == "textfail") return E_FAIL;
    if (d == "stall") {
      *count = 0;
      return S_OK;
    }
    // Claims 10 units more than the caller's buffer holds and writes none of them, so only the
    // count is wrong.
    if (d == "overcount") {
      *count += 10;
      return S_OK;
    }
    if (offset_ >= current_->text.size()) return FILTER_E_NO_MORE_TEXT;
    // The smallest of buffer, piece limit and remaining text wins. For 2500 units and a buffer of
    // 4096 the calls give 1000, 1000 and 500, and the next one reports the end. No terminating
    // zero is written.
    const std::size_t take = std::min<std::size_t>({*count, 1000, current_->text.size() - offset_});
    std::copy_n(current_->text.data() + offset_, take, buffer);
    offset_ += take;
    *count = ULONG(take);
    return S_OK;
  }
  STDMETHODIMP_(SCODE) GetValue(PROPVARIANT** value) override {
    if (value != nullptr) *value = nullptr;
    return FILTER_E_NO_VALUES;
  }
  STDMETHODIMP_(SCODE) BindRegion(FILTERREGION, REFIID, void** object) override {
    if (object != nullptr) *object = nullptr;
    return E_NOTIMPL;
  }

 private:
  // Private, so that an object can end only through Release.
  ~TextFilter() { InterlockedDecrement(&liveObjects); }

  LONG references_ = 1;
  bool loaded_ = false;
  std::vector<Chunk> chunks_;
  std::size_t next_ = 0;
  Chunk* current_ = nullptr;
  std::size_t offset_ = 0;
};

class Factory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;  // a static object: no count to keep
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts that are never zero, because the factory is static and no reference decides its
  // lifetime.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // The new filter starts with one reference and QueryInterface adds the caller's. Release then
    // leaves the caller as sole owner or, if the interface was refused, deletes the filter.
    TextFilter* filter = new TextFilter();
    const HRESULT status = filter->QueryInterface(iid, object);
    filter->Release();
    return status;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock) InterlockedIncrement(&liveObjects);
    else InterlockedDecrement(&liveObjects);
    return S_OK;
  }
};

Factory factory;

}  // namespace

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID classId, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  CLSID served{};
  CLSIDFromString(fromUtf8(tessaly::testing::kTextFilterClass).data(), &served);
  if (classId != served) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, object);
}

extern "C" HRESULT __stdcall DllCanUnloadNow() { return liveObjects == 0 ? S_OK : S_FALSE; }
