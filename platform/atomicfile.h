// Replacing a file as a whole: readers and a killed writer see the old content or the
// new one, never a part of either.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::platform {

// Writes `contents` to a new temporary file in the folder of `path`, flushes it to the
// disk and renames it over `path`. Returns true on success; on failure `path` is left
// as it was and the temporary file is removed. A process killed halfway leaves at most
// a stray temporary file named after `path` with a ".tmp" suffix and a random part.
// Safe for concurrent use; of two concurrent writers, the later rename wins.
bool replaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace tessaly::platform
