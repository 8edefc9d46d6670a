// SPDX-License-Identifier: GPL-3.0-or-later
// File and folder operations the system needs, routed through the OS layer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/filewriter.h"

namespace tessaly::platform {

// The separator this platform writes between path components ('/' here, '\\' on Windows).
char pathSeparator();

// True for '/' and, on every platform, '\\' too where the platform treats it as one;
// here only '/' separates folders.
bool isPathSeparator(char c);

// Deletes a file. Returns true when it was deleted or did not exist.
bool deleteFile(const std::string& path);

// True when path names an existing folder (symbolic links followed).
bool isDirectory(const std::string& path);

// True when path names an existing entry of any kind.
bool pathExists(const std::string& path);

// Opens a regular file for binary reading. nullptr when path is missing, unreadable or
// not a regular file: folders, FIFOs and devices are refused without blocking (opening a
// FIFO for reading would otherwise wait for a writer). The caller closes the stream.
std::FILE* openRegularFileForRead(const std::string& path);

// Creates one folder; true when it exists afterwards.
bool createDirectory(const std::string& path);

// Removes the folder `path` only when it is empty; true when it was removed.
bool removeEmptyFolder(const std::string& path);

// Why the file at `path` cannot be opened for reading (kNone when it can): a path
// beyond the platform's limit gives kNameTooLong.
FileError probeReadable(const std::string& path);

// What tells one version of a file from another without reading it: its length and
// its last modification time, in nanoseconds since 1970 where the file system keeps
// them that finely (100 ns steps on Windows).
struct FileIdentity {
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at `path` (symbolic links followed); none when it is
// missing, unreadable to the system or not a regular file.
std::optional<FileIdentity> fileIdentity(const std::string& path);

}  // namespace tessaly::platform
