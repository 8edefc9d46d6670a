// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX file writer: open/write/fsync/close, rename with a sync of the folder, unlink
// and mkdir, with errno turned into the reasons a user can act on.
#include "platform/filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/bufferedfile.h"
#include "platform/paths.h"

namespace tessaly::platform {
namespace {

FileStatus fromErrno(int code, const std::string& path) {
  switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileStatus::failure(FileError::kNoSpace, path, code);
    case EACCES:
    case EPERM:
    case EROFS:
      return FileStatus::failure(FileError::kPermissionDenied, path, code);
    case ENAMETOOLONG:
      return FileStatus::failure(FileError::kNameTooLong, path, code);
    case ENOENT:
      return FileStatus::failure(FileError::kNotFound, path, code);
    case ENOTDIR:
      return FileStatus::failure(FileError::kNotAFolder, path, code);
    default:
      return FileStatus::failure(FileError::kOther, path, code);
  }
}

// The folder to sync after a rename: a bare file name lies in the current folder.
std::string folderOrCurrent(const std::string& path) {
  std::string folder = folderOf(path);
  return folder.empty() ? "." : folder;
}

class PosixFile final : public BufferedFile {
 public:
  PosixFile(std::string path, int handle, std::uint64_t size)
      : BufferedFile(std::move(path), size), handle_(handle) {}
  ~PosixFile() override { closeQuietly(); }

 protected:
  FileStatus writeOut(const char* data, std::size_t size) override {
    while (size > 0) {
      ssize_t written = ::write(handle_, data, size);
      if (written < 0) {
        if (errno == EINTR) {
          continue;
        }
        return fromErrno(errno, path());
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    return FileStatus::success();
  }
  FileStatus syncOut() override {
    return ::fsync(handle_) == 0 ? FileStatus::success() : fromErrno(errno, path());
  }
  FileStatus closeOut() override {
    int result = ::close(handle_);
    handle_ = -1;
    return result == 0 ? FileStatus::success() : fromErrno(errno, path());
  }

 private:
  int handle_;
};

class PosixFileWriter final : public FileWriter {
 public:
  FileStatus open(const std::string& path, OpenMode mode,
                  std::unique_ptr<WritableFile>& file) override {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    if (mode == OpenMode::kTruncate) flags |= O_TRUNC;
    if (mode == OpenMode::kAppend) flags |= O_APPEND;
    if (mode == OpenMode::kExclusive || mode == OpenMode::kExclusiveOwnerOnly) flags |= O_EXCL;
    // The usual permissions (0666 less the umask), like any file the user creates; a
    // private file is private from its first byte, so no other user can hold it open.
    int handle = ::open(path.c_str(), flags, mode == OpenMode::kExclusiveOwnerOnly ? 0600 : 0666);
    if (handle < 0) {
      return fromErrno(errno, path);
    }
    struct stat info {};
    std::uint64_t size = 0;
    if (mode == OpenMode::kAppend && ::fstat(handle, &info) == 0) {
      size = static_cast<std::uint64_t>(info.st_size);
    }
    file = std::make_unique<PosixFile>(path, handle, size);
    return FileStatus::success();
  }

  FileStatus rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      return fromErrno(errno, to);
    }
    // Makes the rename itself durable; a failure here does not undo it.
    int folder = ::open(folderOrCurrent(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
    return FileStatus::success();
  }

  FileStatus remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      return fromErrno(errno, path);
    }
    return FileStatus::success();
  }

  FileStatus createFolder(const std::string& path) override {
    if (::mkdir(path.c_str(), 0777) == 0) {
      return FileStatus::success();
    }
    int code = errno;
    struct stat info {};
    if (code == EEXIST) {
      if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return FileStatus::success();
      }
      return FileStatus::failure(FileError::kNotAFolder, path, code);
    }
    return fromErrno(code, path);
  }

  bool isAlreadyExists(const FileStatus& status) const override {
    return status.error == FileError::kOther && status.code == EEXIST;
  }
};

}  // namespace

FileWriter& defaultFileWriter() {
  static PosixFileWriter writer;
  return writer;
}

}  // namespace tessaly::platform
