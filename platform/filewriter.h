// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the system writes files it must not lose: index files, the catalogue and
// output files. A narrow interface so tests can swap in a writer that fails on purpose.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessaly::platform {

// Why a file operation failed, in the terms a user can act on.
enum class FileError {
  kNone,
  kNoSpace,           // the disk (or the user's quota) is full
  kPermissionDenied,  // no right to write there, or a read-only medium
  kNameTooLong,       // a path or one of its names passes the platform's limit
  kNotFound,          // a folder on the path does not exist
  kNotAFolder,        // a path component (or the folder to create) is a file
  kOther,             // anything else; `code` holds the OS's number
};

// The result of one operation: success, or the reason with the path it concerned.
struct FileStatus {
  FileError error = FileError::kNone;
  int code = 0;      // the OS's error number (errno or GetLastError), 0 when unknown
  std::string path;  // the file or folder the failed operation was about

  bool ok() const { return error == FileError::kNone; }
  static FileStatus success() { return FileStatus{}; }
  static FileStatus failure(FileError error, std::string path, int code = 0) {
    return FileStatus{error, code, std::move(path)};
  }
};

// "disk full", "permission denied", "name too long", ... for kNone "no error".
const char* describeFileError(FileError error);

// The reason and the path in one line: "disk full: /a/b.idx".
std::string describeFileStatus(const FileStatus& status);

// A file open for writing. append() buffers (up to about 32 KiB), so a failure may be
// reported by a later append, by sync() or by close(); every one of them must be
// checked. Not safe for concurrent use; one owner writes it.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Adds bytes at the end of the file.
  virtual FileStatus append(std::string_view bytes) = 0;
  // Writes the buffer out and asks the OS to put the file on the disk.
  virtual FileStatus sync() = 0;
  // Writes the buffer out and closes the file; later calls return the first result.
  // The destructor closes an open file too, ignoring the result.
  virtual FileStatus close() = 0;
  // The file's length including what is still buffered: the offset of the next byte.
  virtual std::uint64_t size() const = 0;
};

enum class OpenMode {
  kTruncate,   // create, or empty an existing file
  kAppend,     // create, or keep the content and write at its end
  kExclusive,  // create; fail (kOther with the OS's "exists" code) when it exists
  kExclusiveOwnerOnly,  // kExclusive, and from its creation readable by the owner alone
                        // (0600 on POSIX; Windows: as kExclusive)
};

// Creates and opens files, moves and removes them. The default writer is safe for
// concurrent use; a test writer documents its own rules.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Opens `path` for writing; on success `file` holds the open file.
  virtual FileStatus open(const std::string& path, OpenMode mode,
                          std::unique_ptr<WritableFile>& file) = 0;
  // Moves `from` over `to` in one step (replacing `to`), and makes the move durable.
  virtual FileStatus rename(const std::string& from, const std::string& to) = 0;
  // Deletes a file; a file that does not exist counts as removed.
  virtual FileStatus remove(const std::string& path) = 0;
  // Creates one folder; an existing folder counts as created.
  virtual FileStatus createFolder(const std::string& path) = 0;
  // True when an existing open with kExclusive failed because the file was there.
  virtual bool isAlreadyExists(const FileStatus& status) const = 0;
};

// The writer of this platform (POSIX or Windows).
FileWriter& defaultFileWriter();

// `writer` when it is not null, else the default writer.
inline FileWriter& fileWriterOr(FileWriter* writer) {
  return writer != nullptr ? *writer : defaultFileWriter();
}

// Creates `path`, writes `bytes`, syncs and closes it, reporting the first failure;
// a file left half-written by a failure is removed.
FileStatus writeWholeFile(FileWriter& writer, const std::string& path, std::string_view bytes);

}  // namespace tessaly::platform
