// SPDX-License-Identifier: GPL-3.0-or-later
// Index::build: a whole new index from one document list, written beside the old one
// and moved into place as one, or thrown away.
#include <memory>
#include <string>

#include "retrieval/index.h"
#include "retrieval/indexcommit.h"
#include "retrieval/indexreuse.h"
#include "retrieval/invertedslots.h"
#include "platform/access.h"

namespace tessaly {
namespace {

// Holds the caller's commit lock for as long as it lives; no lock without a callback.
std::shared_ptr<void> takeCommitLock(const BuildOptions& options) {
  return options.commitLock ? options.commitLock() : nullptr;
}

Status writeFailure(const platform::FileStatus& failure) {
  return Status::failure(StatusCode::kWriteFailed, platform::describeFileError(failure.error),
                         failure.path);
}

// Creates the staged files empty, after finishing a move a killed build left halfway,
// and gives them the rights the commit moves into place with them.
platform::FileStatus startStaging(platform::FileWriter& writer, const std::string& indexBase,
                                  const BuildOptions& options) {
  platform::FileStatus status;
  {
    // A search must not read while an interrupted move is being completed.
    std::shared_ptr<void> lock = takeCommitLock(options);
    status = startStagedIndex(writer, indexBase);
  }
  const std::string staging = stagingBase(indexBase);
  for (const char* extension : kBuildFileExtensions) {
    if (!status.ok()) break;
    status = platform::setOwnerOnly(staging + extension, options.ownerOnly);
  }
  return status;
}

}  // namespace

Status Index::build(const DocumentList& documents, const BuildOptions& options,
                    BuildIndexReport& report) {
  report = BuildIndexReport{};
  platform::FileWriter& writer = platform::fileWriterOr(options.writer);
  auto cancelled = [&options] { return options.cancel != nullptr && options.cancel->load(); };

  platform::FileStatus failure = startStaging(writer, base_, options);
  if (!failure.ok()) {
    report.failure = failure;
    report.writeFailed = true;
    discardStagedIndex(writer, base_);
    return writeFailure(failure);
  }
  const std::string staging = stagingBase(base_);
  // The old index stays in place until the commit: its unchanged records are copied
  // from there into the staged files. The object also stamps the new index.
  IndexReuse reuse(writer, base_, staging, options_.programFolder, !options.fullBuild);
  if (options.progress) options.progress(0, documents.size());
  buildIndex(options_.programFolder, staging, documents, report, options.writer, options.workers,
             &reuse, options.cancel, options.progress);
  report.fullBuildReason = reuse.fullBuildReason();

  failure = report.failure;
  if (failure.ok() && (report.cancelled || cancelled())) {
    // Whatever was staged is a part of the list: it never replaces the old index.
    report.cancelled = true;
    discardStagedIndex(writer, base_);
    return Status::failure(StatusCode::kCancelled, "the build was cancelled");
  }
  if (failure.ok()) {
    // Also closes the old index files, which the commit replaces.
    failure = reuse.writeStamp();
  }

  // Files derived from the finished index (the inverted slot file) are written to
  // their staged names here: after the stamp, before the commit moves them into place
  // with the others as one.
  if (failure.ok()) {
    const Status inverted =
        writeInvertedSlots(writer, staging, kDefaultSegmentDocuments, &failure);
    if (!inverted.ok()) {
      // Made from the staged files just written: anything but a failed write means they
      // are not what this build wrote, and must not replace the old index either.
      if (failure.ok()) {
        failure = platform::FileStatus::failure(platform::FileError::kOther, inverted.path);
      }
      report.failure = failure;
      report.writeFailed = true;
      discardStagedIndex(writer, base_);
      return inverted;
    }
  }

  if (failure.ok()) {
    std::shared_ptr<void> lock = takeCommitLock(options);
    failure = commitStagedIndex(writer, base_);
  }
  if (!failure.ok()) {
    report.failure = failure;
    report.writeFailed = true;
    discardStagedIndex(writer, base_);
    return writeFailure(failure);
  }
  return Status::success();
}

}  // namespace tessaly
