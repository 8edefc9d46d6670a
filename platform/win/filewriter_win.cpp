// SPDX-License-Identifier: GPL-3.0-or-later
// Windows file writer: CreateFile/WriteFile/FlushFileBuffers, MoveFileEx with write
// through, DeleteFile and CreateDirectory, with GetLastError turned into the reasons a
// user can act on.
#include "platform/filewriter.h"

#include <windows.h>

#include "platform/bufferedfile.h"

namespace tessaly::platform {
namespace {

// "Disk quota exceeded": not named by every set of Windows headers.
constexpr DWORD kDiskQuotaExceeded = 1295;

// True when a folder on the way to `path` is a file. Windows reports "path not found"
// both for a missing folder and for a file in a folder's place; users need to know which.
bool aFileStandsForAFolder(const std::string& path) {
  std::string prefix = path;
  for (;;) {
    const std::string::size_type cut = prefix.find_last_of("\\/");
    if (cut == std::string::npos || cut == 0) return false;
    prefix.resize(cut);
    const DWORD attributes = GetFileAttributesA(prefix.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
  }
}

FileStatus fromLastError(DWORD code, const std::string& path) {
  if (code == ERROR_PATH_NOT_FOUND && aFileStandsForAFolder(path)) {
    return FileStatus::failure(FileError::kNotAFolder, path, static_cast<int>(code));
  }
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
      return FileStatus::failure(FileError::kNoSpace, path, static_cast<int>(code));
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
      return FileStatus::failure(FileError::kPermissionDenied, path, static_cast<int>(code));
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return FileStatus::failure(FileError::kNameTooLong, path, static_cast<int>(code));
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FileStatus::failure(FileError::kNotFound, path, static_cast<int>(code));
    case ERROR_DIRECTORY:
      return FileStatus::failure(FileError::kNotAFolder, path, static_cast<int>(code));
    default:
      return FileStatus::failure(FileError::kOther, path, static_cast<int>(code));
  }
}

class WinFile final : public BufferedFile {
 public:
  WinFile(std::string path, HANDLE handle, std::uint64_t size)
      : BufferedFile(std::move(path), size), handle_(handle) {}
  ~WinFile() override { closeQuietly(); }

 protected:
  FileStatus writeOut(const char* data, std::size_t size) override {
    while (size > 0) {
      DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
      DWORD written = 0;
      if (!WriteFile(handle_, data, chunk, &written, nullptr)) {
        return fromLastError(GetLastError(), path());
      }
      if (written == 0) {
        return FileStatus::failure(FileError::kNoSpace, path());
      }
      data += written;
      size -= written;
    }
    return FileStatus::success();
  }
  FileStatus syncOut() override {
    return FlushFileBuffers(handle_) ? FileStatus::success()
                                     : fromLastError(GetLastError(), path());
  }
  FileStatus closeOut() override {
    BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed ? FileStatus::success() : fromLastError(GetLastError(), path());
  }

 private:
  HANDLE handle_;
};

class WinFileWriter final : public FileWriter {
 public:
  FileStatus open(const std::string& path, OpenMode mode,
                  std::unique_ptr<WritableFile>& file) override {
    DWORD disposition = mode == OpenMode::kTruncate   ? CREATE_ALWAYS
                        : mode == OpenMode::kAppend ? OPEN_ALWAYS
                                                      : CREATE_NEW;
    // Readers may open the file meanwhile (a search beside a build).
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      return fromLastError(GetLastError(), path);
    }
    LARGE_INTEGER end{};
    if (mode == OpenMode::kAppend) {
      LARGE_INTEGER zero{};
      if (!SetFilePointerEx(handle, zero, &end, FILE_END)) {
        FileStatus status = fromLastError(GetLastError(), path);
        CloseHandle(handle);
        return status;
      }
    }
    file = std::make_unique<WinFile>(path, handle, static_cast<std::uint64_t>(end.QuadPart));
    return FileStatus::success();
  }

  FileStatus rename(const std::string& from, const std::string& to) override {
    // A file being replaced that some process holds open for a moment without sharing its
    // deletion (a virus scanner, the search indexer, a child process starting up) makes
    // the move fail with "access denied" or "sharing violation" although nothing is
    // wrong: such a move is tried again for up to a second before it counts as failed.
    constexpr int kAttempts = 20;
    constexpr DWORD kPauseMs = 50;
    for (int attempt = 1;; ++attempt) {
      if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return FileStatus::success();
      }
      const DWORD code = GetLastError();
      const bool held = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
      if (!held || attempt == kAttempts) return fromLastError(code, to);
      Sleep(kPauseMs);
    }
  }

  FileStatus remove(const std::string& path) override {
    if (!DeleteFileA(path.c_str())) {
      DWORD code = GetLastError();
      if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
        return fromLastError(code, path);
      }
    }
    return FileStatus::success();
  }

  FileStatus createFolder(const std::string& path) override {
    if (CreateDirectoryA(path.c_str(), nullptr)) {
      return FileStatus::success();
    }
    DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS) {
      DWORD attributes = GetFileAttributesA(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return FileStatus::success();
      }
      return FileStatus::failure(FileError::kNotAFolder, path, static_cast<int>(code));
    }
    return fromLastError(code, path);
  }

  bool isAlreadyExists(const FileStatus& status) const override {
    return status.error == FileError::kOther &&
           (status.code == ERROR_FILE_EXISTS || status.code == ERROR_ALREADY_EXISTS);
  }
};

}  // namespace

FileWriter& defaultFileWriter() {
  static WinFileWriter writer;
  return writer;
}

}  // namespace tessaly::platform
