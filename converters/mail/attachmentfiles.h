// SPDX-License-Identifier: GPL-3.0-or-later
// The converter program's attachment shelf: each attached document is written to a
// scratch file beside the output and read by text extraction, converters included.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "converters/mail/attachments.h"

namespace tessaly {

// At most this many attachments are read per conversion (each may start a converter),
// and none larger than kMaxAttachmentBytes.
inline constexpr std::size_t kMaxAttachments = 32;
inline constexpr std::size_t kMaxAttachmentBytes = 64u << 20;

// Files are named "<outputPath>.part<N><extension>" and removed after reading, and in
// the destructor whatever remains (a conversion that ends early). Documents are read
// with the finder's extension table; converters are found in converterFolder (ends with
// a separator). Mail files are not accepted: a nested mail is read in-process, where
// its depth is capped. Not safe for concurrent use.
class AttachmentFiles : public AttachmentShelf {
 public:
  AttachmentFiles(std::string outputPath, std::string converterFolder)
      : outputPath_(std::move(outputPath)), converterFolder_(std::move(converterFolder)) {}
  ~AttachmentFiles() override;
  AttachmentFiles(const AttachmentFiles&) = delete;
  AttachmentFiles& operator=(const AttachmentFiles&) = delete;

  bool accepts(std::string_view extension) const override;
  void keep(std::string_view extension, std::string_view bytes) override;
  void takeText(ParagraphSink& sink) override;

 private:
  std::string outputPath_;
  std::string converterFolder_;
  std::vector<std::string> kept_;  // scratch files waiting to be read
  std::size_t taken_ = 0;          // attachments accepted so far, for names and the cap
};

}  // namespace tessaly
