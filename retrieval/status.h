// SPDX-License-Identifier: GPL-3.0-or-later
// The one error type of the engine's libraries: what went wrong (a code), why in words,
// and the file it concerns. Libraries return it and never print; programs print it.
#pragma once

#include <string>
#include <utility>

namespace tessaly {

enum class StatusCode {
  kOk,
  kNotFound,        // a file that must be there is missing
  kUnreadable,      // a file is there but cannot be opened or read
  kDamaged,         // a file's content does not agree with itself or its neighbours
  kWriteFailed,     // a file could not be created, written, synced or moved
  kNoText,          // a document gave no text to work on
  kCancelled,       // the caller's cancel request stopped the work
  kBusy,            // another build holds the files
  kInvalidArgument  // the caller asked for something that cannot be (a bad number, ...)
};

struct Status {
  StatusCode code = StatusCode::kOk;
  std::string cause;  // one line without the path, e.g. "its record offsets are not ascending"
  std::string path;   // the file it concerns, or empty

  bool ok() const { return code == StatusCode::kOk; }
  static Status success() { return Status{}; }
  static Status failure(StatusCode code, std::string cause, std::string path = {}) {
    return Status{code, std::move(cause), std::move(path)};
  }
  // "PATH: CAUSE", or CAUSE alone without a path; empty when ok.
  std::string message() const {
    if (ok()) return std::string();
    return path.empty() ? cause : path + ": " + cause;
  }
};

}  // namespace tessaly
