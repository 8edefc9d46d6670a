// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the in-memory zip writer.
#include "converters/zip/testsupport/zipwriter.h"

#include <zlib.h>

#include <stdexcept>

namespace tessaly::testsupport {
namespace {

// Builds zip archives in memory for tests, byte by byte in little-endian order. add() stores each
// entry in items_ with its data already in stored form and its header values already chosen, true
// or overridden. finish() then only lays them out: local headers with data, the directory, and the
// end records, noting each offset on the way because the directory repeats it. It changes no
// state, so one writer can produce several variants of the same archive.
void put16(std::string& out, std::uint64_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint64_t value) {
  put16(out, value & 0xFFFF);
  put16(out, (value >> 16) & 0xFFFF);
}

void put64(std::string& out, std::uint64_t value) {
  put32(out, value & 0xFFFFFFFF);
  put32(out, value >> 32);
}

}  // namespace

std::string deflateRaw(std::string_view data) {
  z_stream stream{};
  // Negative window bits make zlib leave out its own header and checksum, which is the form zip
  // entries hold.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound gives the largest size the output can take, so a single deflate() call with
  // Z_FINISH is enough and no output loop is needed.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Checked after deflateEnd(), so the stream's memory is released before the exception leaves.
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

ZipWriter& ZipWriter::add(std::string name, std::string_view data, ZipEntryOptions options) {
  Item item;
  item.name = std::move(name);
  item.data = options.deflate ? deflateRaw(data) : std::string(data);
  // The CRC covers the data before compression, as the zip format asks. The overrides change
  // header values only: method = 99 with deflate left on still stores deflated bytes.
  item.crc32 = options.crc32.value_or(static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()))));
  item.size = options.declaredSize.value_or(data.size());
  item.method = options.method.value_or(options.deflate ? 8 : 0);
  item.flags = options.encryptedFlag ? 1 : 0;
  items_.push_back(std::move(item));
  return *this;
}

std::string ZipWriter::finish(bool zip64, std::string_view prefix) const {
  std::string out(prefix);
  std::vector<std::uint64_t> offsets;
  for (const Item& item : items_) {
    // Taken relative to the end of prefix: with a 100-byte prefix the first entry's offset is
    // still 0.
    offsets.push_back(out.size() - prefix.size());
    put32(out, 0x04034b50);
    put16(out, zip64 ? 45 : 20);
    put16(out, item.flags);
    put16(out, item.method);
    put32(out, 0);  // time and date
    put32(out, item.crc32);
    // All ones marks a field whose real value is in the zip64 extra field.
    put32(out, zip64 ? 0xFFFFFFFF : item.data.size());
    put32(out, zip64 ? 0xFFFFFFFF : item.size);
    put16(out, item.name.size());
    // 20 bytes: id and length take 4, the two 64-bit sizes 16.
    put16(out, zip64 ? 20 : 0);
    out += item.name;
    if (zip64) {
      put16(out, 0x0001);
      put16(out, 16);
      put64(out, item.size);
      put64(out, item.data.size());
    }
    out += item.data;
  }
  const std::uint64_t directoryOffset = out.size() - prefix.size();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    put32(out, 0x02014b50);
    put16(out, zip64 ? 45 : 20);
    put16(out, zip64 ? 45 : 20);
    put16(out, item.flags);
    put16(out, item.method);
    put32(out, 0);
    put32(out, item.crc32);
    put32(out, zip64 ? 0xFFFFFFFF : item.data.size());
    put32(out, zip64 ? 0xFFFFFFFF : item.size);
    put16(out, item.name.size());
    // 28 bytes here, as the directory's extra field also carries the 64-bit offset. The order
    // size, compressed size, offset is fixed.
    put16(out, zip64 ? 28 : 0);
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, zip64 ? 0xFFFFFFFF : offsets[i]);
    out += item.name;
    if (zip64) {
      put16(out, 0x0001);
      put16(out, 24);
      put64(out, item.size);
      put64(out, item.data.size());
      put64(out, offsets[i]);
    }
  }
  // Must be computed before the zip64 records are appended, or they would count as part of the
  // directory.
  const std::uint64_t directorySize = out.size() - prefix.size() - directoryOffset;
  if (zip64) {
    const std::uint64_t recordOffset = out.size() - prefix.size();
    put32(out, 0x06064b50);
    // The record's length without its signature and this field: 56 - 12 = 44.
    put64(out, 44);
    put16(out, 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, items_.size());
    put64(out, items_.size());
    put64(out, directorySize);
    put64(out, directoryOffset);
    put32(out, 0x07064b50);
    put32(out, 0);
    // Without the prefix's length too, so a reader given a prefixed archive has to find the record
    // by its place before the locator.
    put64(out, recordOffset);
    put32(out, 1);
  }
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, zip64 ? 0xFFFF : items_.size());
  put16(out, zip64 ? 0xFFFF : items_.size());
  put32(out, zip64 ? 0xFFFFFFFF : directorySize);
  put32(out, zip64 ? 0xFFFFFFFF : directoryOffset);
  put16(out, 0);
  return out;
}

}  // namespace tessaly::testsupport
