// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target of the mail converter: a message or mailbox from memory must convert or
// be refused, never crash or hang, and every paragraph it gives stays within the caps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "converters/mail/mailconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaly::ParagraphList list;
  tessaly::ConversionOutcome outcome =
      tessaly::convertMail(std::string_view(reinterpret_cast<const char*>(data), size), list);
  if (outcome.status == tessaly::ConversionStatus::Converted && list.paragraphs.empty()) std::abort();
  if (outcome.status != tessaly::ConversionStatus::Converted && outcome.message.empty()) std::abort();
  if (list.paragraphs.size() > tessaly::kMaxMailParagraphs) std::abort();
  return 0;
}
