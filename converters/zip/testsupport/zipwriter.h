// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: builds zip archives in memory, stored or deflated, and damaged ones on
// request (wrong CRC or sizes, encrypted flag, other methods, zip64 records).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::testsupport {

struct ZipEntryOptions {
  bool deflate = true;                            // else stored
  bool encryptedFlag = false;                     // sets the flag bit only; data stays plain
  std::optional<std::uint16_t> method = {};          // method number written in the headers
  std::optional<std::uint32_t> crc32 = {};           // CRC written instead of the true one
  std::optional<std::uint64_t> declaredSize = {};     // inflated size written instead of the true one
};

class ZipWriter {
 public:
  // Adds an entry; entries keep the order of the calls.
  ZipWriter& add(std::string name, std::string_view data, ZipEntryOptions options = {});

  // The archive: local headers and data, the directory, the end record. With zip64 the
  // directory's sizes and offsets and the end record's fields are written as zip64
  // records, as a writer does for archives beyond 4 GiB. prefix goes in front of the
  // archive (a self-extracting stub) without changing the stored offsets.
  std::string finish(bool zip64 = false, std::string_view prefix = {}) const;

 private:
  struct Item {
    std::string name;
    std::string data;  // as stored: deflated or plain
    std::uint32_t crc32;
    std::uint64_t size;
    std::uint16_t method;
    std::uint16_t flags;
  };
  std::vector<Item> items_;
};

// Raw deflate data (no zlib header) of data, at the best compression.
std::string deflateRaw(std::string_view data);

}  // namespace tessaly::testsupport
