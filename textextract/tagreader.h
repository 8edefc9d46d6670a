// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one tag or one character reference name from a document stream into a
// fixed reader buffer, with the input bounded by the buffer whatever the file holds.
#pragma once

#include <cstddef>

namespace tessaly {

class ByteStream;

// Size of each of a reader call's three buffers (tag, reference name, pending text).
inline constexpr std::size_t kReaderBufferSize = 100000;

// Called after "<" was read. Stores "<", the bytes up to the next ">" (or end of file),
// then ">" and a terminating zero; the ">" is consumed. At most 99,997 bytes of the tag's
// inside are stored; further bytes up to ">" are read and dropped.
// REQUIRES: buffer holds kReaderBufferSize bytes.
void readTag(char* buffer, ByteStream& stream);

// The same, called after "</" was read: stores "</", the bytes up to ">", then ">".
void readClosingTag(char* buffer, ByteStream& stream);

// Called after "&" was read. Stores the bytes up to ";" or end of file (the ";" is
// consumed, not stored), zero-terminated. A space also ends the name: it is consumed and
// "& " is appended, so the name matches no entity and a lone "&" vanishes with the space
// after it. Bytes beyond 99,997 are read and dropped.
// REQUIRES: buffer holds kReaderBufferSize bytes.
void readEntityName(char* buffer, ByteStream& stream);

}  // namespace tessaly
