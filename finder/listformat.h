// Line layout shared by the finder's XML list files (catalogue and document list).
#pragma once

#include <string_view>

namespace tessaly {

// Every line of a list file the finder writes ends with LF, the text-file convention
// here; the readers take CR LF (as written on Windows) and LF alike, so files move
// between the two systems.
inline constexpr std::string_view kListLineEnd = "\n";

inline constexpr std::string_view kListHeaderStart =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

}  // namespace tessaly
