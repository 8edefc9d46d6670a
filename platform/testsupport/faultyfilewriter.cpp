// SPDX-License-Identifier: GPL-3.0-or-later
// The failing test writer: counts bytes, syncs, closes, renames, opens and folder
// creations and fails the planned one with the planned reason.
#include "platform/testsupport/faultyfilewriter.h"

#include <cerrno>

namespace tessaly::platform {

// A writable file that sends its bytes to a real one until the plan says stop.
class FaultyFile final : public WritableFile {
 public:
  // Keeps a reference to the owner, whose plan and counters all its files share, so the
  // FaultyFileWriter must outlive each file it opened.
  FaultyFile(FaultyFileWriter& owner, std::string path, std::unique_ptr<WritableFile> real)
      : owner_(owner), path_(std::move(path)), real_(std::move(real)) {}

  // With failAtByte 10 and 8 bytes written, an append of 5 has room for 2: it writes those, sets
  // the total to 10 and fails. The next non-empty append has no room and fails too. An append that
  // ends exactly at the limit succeeds.
  FileStatus append(std::string_view bytes) override {
    if (!owner_.counts(path_)) {
      return real_->append(bytes);
    }
    if (owner_.plan_.failAtByte) {
      const std::uint64_t limit = *owner_.plan_.failAtByte;
      // The comparison keeps the unsigned subtraction from wrapping round.
      const std::uint64_t room = owner_.bytes_ >= limit ? 0 : limit - owner_.bytes_;
      if (bytes.size() > room) {
        real_->append(bytes.substr(0, room));
        owner_.bytes_ += room;
        ++owner_.failures_;
        return owner_.failure(path_);
      }
    }
    owner_.bytes_ += bytes.size();
    return real_->append(bytes);
  }

  FileStatus sync() override {
    if (owner_.due(owner_.plan_.failAtSync, owner_.syncs_, path_)) {
      return owner_.failure(path_);
    }
    return real_->sync();
  }

  FileStatus close() override {
    // The real file is closed first, so a planned failure does not leave it open.
    FileStatus closed = real_->close();
    if (closedOnce_) {
      return closed;
    }
    // Only the first close of a file counts; repeated ones would shift the numbering that
    // failAtClose relies on.
    closedOnce_ = true;
    if (owner_.due(owner_.plan_.failAtClose, owner_.closes_, path_)) {
      return owner_.failure(path_);
    }
    return closed;
  }

  std::uint64_t size() const override { return real_->size(); }

 private:
  FaultyFileWriter& owner_;
  std::string path_;
  std::unique_ptr<WritableFile> real_;
  bool closedOnce_ = false;
};

namespace {

int osCode(FileError error) {
  switch (error) {
    case FileError::kNoSpace:
      return ENOSPC;
    case FileError::kPermissionDenied:
      return EACCES;
    case FileError::kNameTooLong:
      return ENAMETOOLONG;
    case FileError::kNotFound:
      return ENOENT;
    case FileError::kNotAFolder:
      return ENOTDIR;
    default:
      return EIO;
  }
}

}  // namespace

FileStatus FaultyFileWriter::failure(const std::string& path) const {
  return FileStatus::failure(plan_.error, path, osCode(plan_.error));
}

bool FaultyFileWriter::counts(const std::string& path) const {
  return plan_.pathFilter.empty() || path.find(plan_.pathFilter) != std::string::npos;
}

// Compares before it counts, so a plan of 1 lets the first call pass (counter 0), fails the second
// (counter 1) and lets the third pass. Such a failure therefore happens once, unlike failAtByte.
// Calls are counted without a plan too, and a failed call counts as well.
bool FaultyFileWriter::due(const std::optional<int>& planned, int& counter,
                           const std::string& path) {
  if (!counts(path)) {
    return false;
  }
  const bool now = planned && counter == *planned;
  ++counter;
  failures_ += now ? 1 : 0;
  return now;
}

FileStatus FaultyFileWriter::open(const std::string& path, OpenMode mode,
                                  std::unique_ptr<WritableFile>& file) {
  if (due(plan_.failAtOpen, opens_, path)) {
    return failure(path);
  }
  std::unique_ptr<WritableFile> real;
  FileStatus status = defaultFileWriter().open(path, mode, real);
  // Wrapped whether or not the filter matches, since the file checks its own path on each call. On
  // failure the caller's `file` is left untouched.
  if (status.ok()) {
    file = std::make_unique<FaultyFile>(*this, path, std::move(real));
  }
  return status;
}

FileStatus FaultyFileWriter::rename(const std::string& from, const std::string& to) {
  // The filter looks at the new name, not the old one.
  if (due(plan_.failAtRename, renames_, to)) {
    return failure(to);
  }
  FileStatus status = defaultFileWriter().rename(from, to);
  if (status.ok()) {
    // Holds successful renames only, matching the filter or not, whereas the counter holds
    // matching attempts, failed ones included.
    renamedTo_.push_back(to);
  }
  return status;
}

// No plan covers removals, so they are neither counted nor made to fail.
FileStatus FaultyFileWriter::remove(const std::string& path) {
  return defaultFileWriter().remove(path);
}

FileStatus FaultyFileWriter::createFolder(const std::string& path) {
  if (due(plan_.failAtCreateFolder, folders_, path)) {
    return failure(path);
  }
  return defaultFileWriter().createFolder(path);
}

bool FaultyFileWriter::isAlreadyExists(const FileStatus& status) const {
  return defaultFileWriter().isAlreadyExists(status);
}

}  // namespace tessaly::platform
