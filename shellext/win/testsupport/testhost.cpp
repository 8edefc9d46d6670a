// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the extension test hosts: install layout, exports, registry and the
// CF_HDROP data object (the shell's own SHCreateDataObject is missing in Wine).
#include "shellext/win/testsupport/testhost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace tessaly::shell::testing {

// Gives the extension tests a disposable install directory, access to the DLL's exports, and ways
// to read back what the DLL did to registry, menus and files. The process ID in the directory name
// keeps concurrent runs apart, and leftovers under the same name are cleared before the DLL is
// copied in. The lookup helpers mostly answer nullopt or an empty result instead of failing, so
// the tests decide what absence means. Data objects for the shell interfaces are built here by
// hand, in memory, down to the byte layout.
ScratchInstall::ScratchInstall(const std::string& name, const std::string& builtDll) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  root_ = std::string(temp) + "tessaly_" + name + "_" + std::to_string(GetCurrentProcessId());
  fs::remove_all(root_);
  fs::create_directories(root_ + "\\DeskLore");
  fs::create_directories(root_ + "\\tmp");
  dllPath_ = root_ + "\\DeskLore\\" + fs::path(builtDll).filename().string();
  fs::copy_file(builtDll, dllPath_, fs::copy_options::overwrite_existing);
}

ScratchInstall::~ScratchInstall() {
  // The error_code overload keeps remove_all from throwing out of a destructor, for instance when
  // a file is still in use.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string ScratchInstall::writeFile(const std::string& relativePath,
                                      const std::string& contents) const {
  std::string path = root_ + "\\" + relativePath;
  fs::create_directories(fs::path(path).parent_path());
  // Binary mode keeps the contents byte for byte, without turning \n into \r\n. The temporary
  // stream closes at the end of the statement, so the file is complete when the path is returned.
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

ExtensionExports loadExports(const std::string& path) {
  ExtensionExports exports;
  exports.module = LoadLibraryA(path.c_str());
  // Callers recognize a failed load by the null module.
  if (exports.module == nullptr) {
    return exports;
  }
  auto find = [&](const char* name) {
    // A missing export gives a null pointer, not a failure, so check a function before calling it.
    // The module is not freed here, which keeps the pointers usable.
    return reinterpret_cast<void*>(GetProcAddress(exports.module, name));
  };
  exports.registerServer = reinterpret_cast<HRESULT(WINAPI*)()>(find("DllRegisterServer"));
  exports.unregisterServer = reinterpret_cast<HRESULT(WINAPI*)()>(find("DllUnregisterServer"));
  exports.canUnloadNow = reinterpret_cast<HRESULT(WINAPI*)()>(find("DllCanUnloadNow"));
  exports.getClassObject =
      reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(find("DllGetClassObject"));
  return exports;
}

std::optional<std::string> readString(HKEY root, const std::string& key, const char* valueName) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  char data[4096] = {};
  // One byte is held back so that the zeroed buffer always ends in a terminator, which stored
  // registry strings may lack. Data over 4095 bytes makes the query fail and gives nullopt.
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  LONG result = RegQueryValueExA(opened, valueName, nullptr, &type,
                                 reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(opened);
  // Another type, such as REG_EXPAND_SZ, counts as no string, so a test also notices a value
  // written with the wrong type.
  if (result != ERROR_SUCCESS || type != REG_SZ) {
    return std::nullopt;
  }
  return std::string(data);
}

bool keyExists(HKEY root, const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

namespace {

// Adds one line for the key itself, one for each value listed, then recurses into the subkeys with
// the path extended. An empty key therefore still shows up in the dump.
void dumpInto(HKEY key, const std::string& prefix, std::vector<std::string>& lines) {
  lines.push_back(prefix);
  for (DWORD index = 0;; ++index) {
    char name[16384];
    // Reset on each round because the call overwrites the sizes with the lengths it found.
    DWORD nameSize = sizeof name;
    char data[4096];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type,
                      reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS) {
      break;
    }
    // The data goes in as raw bytes with its type number, so the line of a REG_SZ value normally
    // includes the stored terminator.
    lines.push_back(prefix + " [" + name + "] " + std::to_string(type) + " " +
                    std::string(data, dataSize));
  }
  for (DWORD index = 0;; ++index) {
    char name[512];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    HKEY child = nullptr;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
      dumpInto(child, prefix + "\\" + name, lines);
      RegCloseKey(child);
    }
  }
}

}  // namespace

std::string dumpTree(HKEY root, const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return "";
  }
  std::vector<std::string> lines;
  dumpInto(opened, key, lines);
  RegCloseKey(opened);
  // Registry enumeration promises no useful order; sorting makes two dumps of equal trees compare
  // equal.
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void setInstallPath(const std::string& productKey, const std::optional<std::string>& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, productKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot create HKLM\\" << productKey;
    return;
  }
  if (path) {
    RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path->c_str()),
                   static_cast<DWORD>(path->size() + 1));
  } else {
    // Without a path the key stays and just its Path value goes, which lets a test present a
    // product key with no install path.
    RegDeleteValueA(key, "Path");
  }
  RegCloseKey(key);
}

namespace {

class DropDataObject final : public IDataObject {
 public:
  // The object starts with one reference, which belongs to the caller of newDropDataObject. The
  // destructor is private, so the last Release is what destroys it.
  explicit DropDataObject(std::vector<std::string> paths) : paths_(std::move(paths)) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    // A local copy of the count is returned because the member may be gone after the delete.
    return left;
  }

  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
    // tymed is a bit mask of the media the caller accepts, so it is tested for the HGLOBAL bit,
    // not for equality.
    if (format->cfFormat != CF_HDROP || (format->tymed & TYMED_HGLOBAL) == 0) {
      return DV_E_FORMATETC;
    }
    // DROPFILES, then the narrow paths, each terminated, and one more terminator.
    std::string list;
    // The paths "a" and "bc" become a, 0, b, c, 0, 0: six bytes, where the empty string at the end
    // closes the list.
    for (const std::string& path : paths_) {
      list += path;
      list += '\0';
    }
    list += '\0';
    // GHND also zeroes the block, so the DROPFILES fields not set below are 0.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // Offset of the list from the start of the structure; it must match the memcpy target below.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    // With no release object, the receiver owns the memory and frees it, normally through
    // ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* format) override {
    return format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // The interface asks for a null ptd even when the method is not implemented.
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ~DropDataObject() = default;
  LONG references_ = 1;
  std::vector<std::string> paths_;
};

}  // namespace

IDataObject* newDropDataObject(const std::vector<std::string>& paths) {
  return new DropDataObject(paths);
}

// Lists one level in menu order, with "-" for a separator, so the index in the result equals the
// menu position. Submenus appear by their own text and are not entered.
std::vector<std::string> menuEntries(HMENU menu) {
  std::vector<std::string> entries;
  int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(menu, position, TRUE, &item);
    if ((item.fType & MFT_SEPARATOR) != 0) {
      entries.push_back("-");
      continue;
    }
    // Longer texts are cut to 255 characters and the terminator.
    char text[256] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    entries.push_back(text);
  }
  return entries;
}

std::string smallBitmapFile() {
  // BITMAPFILEHEADER + BITMAPINFOHEADER + 2 rows of 2 BGR pixels padded to 8 bytes.
  std::string file;
  // Bitmap fields are little-endian: put32(70) appends 46 00 00 00 in hex, low byte first. Writing
  // byte by byte also avoids any structure padding.
  auto put16 = [&](int v) { file += static_cast<char>(v & 0xFF); file += static_cast<char>((v >> 8) & 0xFF); };
  auto put32 = [&](int v) { put16(v & 0xFFFF); put16((v >> 16) & 0xFFFF); };
  file += "BM";
  // The total file size, 70 bytes; the pixel data starts at offset 54, after the two headers.
  put32(14 + 40 + 16);
  put32(0);
  put32(14 + 40);
  put32(40);
  put32(2);
  put32(2);
  put16(1);
  put16(24);
  put32(0);
  // Size of the pixel data: a row of 2 pixels takes 6 bytes, padded to a multiple of 4 gives 8,
  // times 2 rows. It must agree with the filler appended below.
  put32(16);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  file += std::string(16, '\x7f');
  return file;
}

std::optional<std::string> waitForFile(const std::string& path, int seconds) {
  // Twenty tries of 50 ms make a second, so 5 seconds allow 100 tries; with 0 the file is not
  // looked for at all.
  for (int tick = 0; tick < seconds * 20; ++tick) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      // Returns at the first successful open, with whatever the file holds at that moment.
      return text.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

std::optional<std::string> versionString(const std::string& path, const std::string& name) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return std::nullopt;
  void* value = nullptr;
  UINT length = 0;
  // Only the 040904B0 string block is searched; a resource that keeps its strings under another
  // block gives nullopt.
  std::string query = "\\StringFileInfo\\040904B0\\" + name;
  if (!VerQueryValueA(block.data(), query.c_str(), &value, &length) || value == nullptr) {
    return std::nullopt;
  }
  // The value points into block, so it is copied before the buffer goes out of scope.
  return std::string(static_cast<const char*>(value));
}

std::optional<std::string> resourceString(HMODULE module, UINT id) {
  char text[256] = {};
  // LoadString returns 0 for a missing string; text beyond 255 characters is cut.
  if (LoadStringA(module, id, text, sizeof text) == 0) return std::nullopt;
  return std::string(text);
}

std::string guidText(REFGUID id) {
  wchar_t wide[64];
  // The text is 38 characters with braces and a terminator, well within the buffer. Its hex digits
  // are upper case, so compare without regard to case against a table that writes "11d6".
  StringFromGUID2(id, wide, 64);
  char narrow[64];
  WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
  return narrow;
}

}  // namespace tessaly::shell::testing
