// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the file writer every platform shares: error texts, the buffering of
// writable files and the whole-file write.
#include "platform/filewriter.h"

#include <cstring>

#include "platform/bufferedfile.h"

namespace tessaly::platform {

// Turns file errors into text, writes whole files through a FileWriter and buffers appended bytes
// on their way to the platform's writeOut. Small appends collect in the buffer, and sync and close
// flush it before they call the platform. What these steps report passes through remember, which
// keeps the first failure; after one, append and sync write nothing more.
const char* describeFileError(FileError error) {
  switch (error) {
    case FileError::kNone:
      return "no error";
    case FileError::kNoSpace:
      return "disk full";
    case FileError::kPermissionDenied:
      return "permission denied";
    case FileError::kNameTooLong:
      return "name too long";
    case FileError::kNotFound:
      return "no such file or folder";
    case FileError::kNotAFolder:
      return "not a folder";
    case FileError::kOther:
      break;
  }
  return "write error";
}

std::string describeFileStatus(const FileStatus& status) {
  std::string text = describeFileError(status.error);
  // Only kOther shows the OS number, since the other errors have words of their own: code 5 on /a
  // gives "write error (error 5): /a".
  if (status.error == FileError::kOther && status.code != 0) {
    text += " (error " + std::to_string(status.code) + ")";
  }
  if (!status.path.empty()) {
    text += ": " + status.path;
  }
  return text;
}

FileStatus writeWholeFile(FileWriter& writer, const std::string& path, std::string_view bytes) {
  std::unique_ptr<WritableFile> file;
  FileStatus status = writer.open(path, OpenMode::kTruncate, file);
  if (!status.ok()) {
    return status;
  }
  status = file->append(bytes);
  if (status.ok()) {
    status = file->sync();
  }
  // Closes after a failed append or sync too, so the file is no longer open when remove runs; the
  // earlier failure wins over one from close.
  FileStatus closed = file->close();
  if (status.ok()) {
    status = closed;
  }
  if (!status.ok()) {
    writer.remove(path);  // a cut file would pass for a whole one
  }
  return status;
}

BufferedFile::BufferedFile(std::string path, std::uint64_t initialSize)
    : path_(std::move(path)), size_(initialSize) {
  buffer_.reserve(kBufferSize);
}

FileStatus BufferedFile::remember(FileStatus status) {
  if (!status.ok() && firstFailure_.ok()) {
    firstFailure_ = status;
  }
  return firstFailure_.ok() ? status : firstFailure_;
}

FileStatus BufferedFile::flushBuffer() {
  if (buffer_.empty()) {
    return FileStatus::success();
  }
  FileStatus status = writeOut(buffer_.data(), buffer_.size());
  // Emptied after a failed write too: the callers remember the failure, so these bytes are not
  // tried again.
  buffer_.clear();
  return status;
}

FileStatus BufferedFile::append(std::string_view bytes) {
  if (!firstFailure_.ok() || closed_) {
    return closed_ && firstFailure_.ok()
               ? FileStatus::failure(FileError::kOther, path_)
               : firstFailure_;
  }
  size_ += bytes.size();
  // Filling the buffer to exactly 32768 bytes still fits. With 2 bytes buffered and 100000
  // arriving, the 2 go out first to keep the order, then the block goes straight to writeOut.
  if (buffer_.size() + bytes.size() <= kBufferSize) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return FileStatus::success();
  }
  FileStatus status = flushBuffer();
  if (status.ok()) {
    if (bytes.size() >= kBufferSize) {
      status = writeOut(bytes.data(), bytes.size());  // large blocks skip the buffer
    } else {
      buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
  }
  return remember(status);
}

FileStatus BufferedFile::sync() {
  if (closed_ || !firstFailure_.ok()) {
    return firstFailure_;
  }
  FileStatus status = flushBuffer();
  if (status.ok()) {
    status = syncOut();
  }
  return remember(status);
}

FileStatus BufferedFile::close() {
  if (closed_) {
    return firstFailure_;
  }
  // Set before the flush, so that closeOut runs once even when the flush fails.
  closed_ = true;
  FileStatus status = firstFailure_.ok() ? flushBuffer() : firstFailure_;
  FileStatus closed = closeOut();
  return remember(status.ok() ? closed : status);
}

void BufferedFile::closeQuietly() {
  if (!closed_) {
    close();
  }
}

}  // namespace tessaly::platform
