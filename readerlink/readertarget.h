// SPDX-License-Identifier: GPL-3.0-or-later
// Where the reader link points: a setting with the reader maker's download page as its
// default.
#pragma once

#include <string>

namespace tessaly {

inline constexpr const char* kDefaultReaderUrl = "https://get.adobe.com/reader/";

// The link target: the environment variable TESSALY_READER_URL when set and not empty,
// else the "url=" line of "readerlink.conf" in `programFolder` (empty programFolder: no
// file), else kDefaultReaderUrl.
std::string readerTarget(const std::string& programFolder);

// readerTarget with the environment variable's value given (null when it is not set).
std::string resolveReaderTarget(const char* environmentValue, const std::string& programFolder);

}  // namespace tessaly
