// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian integers in byte strings, byte by byte, so stored files (the index
// files, Word documents) read and write the same on every host whatever its byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tessaly {

inline void appendUint16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void appendInt32(std::string& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  out.push_back(static_cast<char>(bits & 0xFF));
  out.push_back(static_cast<char>((bits >> 8) & 0xFF));
  out.push_back(static_cast<char>((bits >> 16) & 0xFF));
  out.push_back(static_cast<char>((bits >> 24) & 0xFF));
}

// REQUIRES: `bytes` points at 2 (decodeUint16) or 4 readable bytes.
inline uint16_t decodeUint16(const unsigned char* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t decodeUint32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline int32_t decodeInt32(const unsigned char* bytes) {
  return static_cast<int32_t>(decodeUint32(bytes));
}

// The integer at byte offset `at` of `bytes`. REQUIRES: at + 2 (readUint16) or at + 4
// (readUint32) <= bytes.size(); callers check the bounds first, as a damaged file's
// offsets come from the file itself.
inline uint16_t readUint16(std::span<const uint8_t> bytes, std::size_t at) {
  return decodeUint16(bytes.data() + at);
}

inline uint32_t readUint32(std::span<const uint8_t> bytes, std::size_t at) {
  return decodeUint32(bytes.data() + at);
}

}  // namespace tessaly
