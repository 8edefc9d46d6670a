// SPDX-License-Identifier: GPL-3.0-or-later
// Windows file and folder operations: '\' separates folders, '/' is accepted too.
#include "platform/files.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace tessaly::platform {

// Path questions are answered from file attributes, and Win32 failures are turned into plain
// results: false, a null pointer or none. Deleting a missing file and creating an existing folder
// count as success, so callers can repeat either call.
char pathSeparator() { return '\\'; }

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

bool deleteFile(const std::string& path) {
  if (DeleteFileA(path.c_str())) {
    return true;
  }
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool isDirectory(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
  // test a missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool pathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::FILE* openRegularFileForRead(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return nullptr;
  }
  // Devices such as CON or NUL open like files; only disk files are documents.
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    // fclose also closes the descriptor and the handle beneath it, so the handle must not be
    // closed separately.
    std::fclose(file);
    return nullptr;
  }
  return file;
}

bool createDirectory(const std::string& path) {
  // CreateDirectoryA fails when the name exists; isDirectory then accepts a folder but not a file
  // of that name.
  return CreateDirectoryA(path.c_str(), nullptr) || isDirectory(path);
}

bool removeEmptyFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  // FILETIME counts 100 ns steps since 1601; 11644473600 s lie between 1601 and 1970.
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime)
                                 << 32) |
                                data.ftLastWriteTime.dwLowDateTime);
  FileIdentity identity;
  identity.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // The offset is 11644473600 s times 10000000 ticks, and each tick is 100 ns: a file written one
  // second after the start of 1970 has 116444736010000000 ticks and gives 1000000000.
  identity.modifiedNs = (ticks - 116444736000000000LL) * 100;
  return identity;
}

}  // namespace tessaly::platform
