// SPDX-License-Identifier: GPL-3.0-or-later
// Attachments through scratch files and textExtract.
#include "converters/mail/attachmentfiles.h"

#include <cstdio>

#include "engine/records.h"
#include "platform/files.h"
#include "textextract/textextract.h"

namespace tessaly {

AttachmentFiles::~AttachmentFiles() {
  for (const std::string& path : kept_) platform::deleteFile(path);
}

bool AttachmentFiles::accepts(std::string_view extension) const {
  if (extension == ".eml" || extension == ".mbox") return false;
  // A name of the extension alone; appended rather than "x" + string, which g++ 12 warns
  // about wrongly (-Wrestrict) in optimised builds.
  std::string name = "x";
  name.append(extension);
  return isRecognisedExtension(name, ExtensionTable::Finder);
}

void AttachmentFiles::keep(std::string_view extension, std::string_view bytes) {
  if (taken_ >= kMaxAttachments || bytes.size() > kMaxAttachmentBytes || bytes.empty()) return;
  const std::string path = outputPath_ + ".part" + std::to_string(++taken_) + std::string(extension);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  kept_.push_back(path);  // from here on it is removed whatever happens
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    platform::deleteFile(path);
    kept_.pop_back();
  }
}

void AttachmentFiles::takeText(ParagraphSink& sink) {
  const std::string scratch = outputPath_ + ".part.html";
  for (const std::string& path : kept_) {
    DocumentRecord doc(path);
    if (sink.accepting() && textExtract(doc, converterFolder_, scratch, ExtensionTable::Finder) != 0) {
      for (const SentenceRecord* sentence = doc.firstSentence.get(); sentence != nullptr;
           sentence = sentence->next.get()) {
        sink.add(sentence->text);
      }
    }
    platform::deleteFile(path);
  }
  platform::deleteFile(scratch);
  kept_.clear();
}

}  // namespace tessaly
