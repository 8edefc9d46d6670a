// SPDX-License-Identifier: GPL-3.0-or-later
// The tooltip object: converts between the Explorer's wide strings and the narrow ANSI
// strings of the summarizer, and allocates the answer with the shell's allocator.
#include "shellext/win/infotipext.h"

#include <io.h>
#include <share.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "platform/settings.h"
#include "shellext/infotip.h"
#include "shellext/win/comobject.h"

namespace tessaly::shell {
namespace {

// Text mode, writers kept out while the tooltip reads the document.
std::optional<OpenedDocument> openDenyingWriters(const std::string& path) {
  if (path.empty()) {
    return std::nullopt;
  }
  std::FILE* file = _fsopen(path.c_str(), "r", _SH_DENYWR);
  if (file == nullptr) {
    return std::nullopt;
  }
  long long length = _filelengthi64(_fileno(file));
  OpenedDocument document{file, length < 0 ? kInfoTipSizeLimit
                                           : static_cast<std::uint64_t>(length)};
  return document;
}

class InfoTipExtension final : public DispatchObject<IPersistFile, IQueryInfo> {
 public:
  explicit InfoTipExtension(REFIID dualInterface) : DispatchObject(dualInterface) {}

  // IPersistFile: only Load is used.
  STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
  STDMETHODIMP IsDirty() override { return E_NOTIMPL; }
  STDMETHODIMP Load(LPCOLESTR fileName, DWORD) override {
    documentPath_.clear();
    if (fileName == nullptr) {
      return S_OK;
    }
    // A path the ANSI code page cannot represent stays empty, so GetInfoTip fails
    // instead of opening some other file whose name has '?' in its place.
    BOOL lossy = FALSE;
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, fileName, -1, nullptr, 0,
                                   nullptr, &lossy);
    if (size > 0 && !lossy) {
      std::string narrow(static_cast<std::size_t>(size), '\0');
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, fileName, -1, narrow.data(), size,
                          nullptr, nullptr);
      narrow.resize(static_cast<std::size_t>(size - 1));
      documentPath_ = narrow;
    }
    return S_OK;
  }
  STDMETHODIMP Save(LPCOLESTR, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP SaveCompleted(LPCOLESTR) override { return E_NOTIMPL; }
  STDMETHODIMP GetCurFile(LPOLESTR*) override { return E_NOTIMPL; }

  // IQueryInfo
  STDMETHODIMP GetInfoTip(DWORD, PWSTR* tipText) override {
    if (tipText == nullptr) {
      return E_POINTER;
    }
    *tipText = nullptr;
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || allocator == nullptr) {
      return E_FAIL;
    }
    std::optional<std::string> tip =
        BuildInfoTip(documentPath_, platform::installRoot(platform::kKeyGlimpse).value_or(""),
                     openDenyingWriters);
    if (!tip) {
      allocator->Release();
      return E_FAIL;
    }
    // Two bytes per narrow character and a terminator: every ANSI character becomes at
    // most one UTF-16 unit.
    const std::size_t bytes = 2 * tip->size() + 2;
    auto* wide = static_cast<wchar_t*>(allocator->Alloc(bytes));
    allocator->Release();
    if (wide == nullptr) {
      return E_OUTOFMEMORY;
    }
    int written = MultiByteToWideChar(CP_ACP, 0, tip->c_str(), -1, wide,
                                      static_cast<int>(tip->size() + 1));
    if (written == 0) {
      wide[0] = L'\0';
    }
    *tipText = wide;
    return S_OK;
  }
  STDMETHODIMP GetInfoFlags(DWORD*) override { return E_NOTIMPL; }

 private:
  ~InfoTipExtension() override = default;

  void* extensionInterface(REFIID iid) override {
    if (IsEqualIID(iid, IID_IPersistFile) || IsEqualIID(iid, IID_IPersist)) {
      return static_cast<IPersistFile*>(this);
    }
    if (IsEqualIID(iid, IID_IQueryInfo)) {
      return static_cast<IQueryInfo*>(this);
    }
    return nullptr;
  }

  std::string documentPath_;
};

}  // namespace

HRESULT createInfoTipExtension(REFIID dualInterface, REFIID iid, void** object) {
  return createComObject<InfoTipExtension>(iid, object, dualInterface);
}

}  // namespace tessaly::shell
