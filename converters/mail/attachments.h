// SPDX-License-Identifier: GPL-3.0-or-later
// Where a mail's attached documents go: the reader hands each one over while it walks
// the message, and their text follows the message's own text.
#pragma once

#include <string_view>

#include "converters/common/paragraphsink.h"

namespace tessaly {

class AttachmentShelf {
 public:
  virtual ~AttachmentShelf() = default;

  // True when a document with this extension (".pdf", lower case) can be read.
  virtual bool accepts(std::string_view extension) const = 0;

  // Keeps one attachment's decoded bytes until takeText; may refuse (a cap, a failed
  // write), which only loses this attachment.
  virtual void keep(std::string_view extension, std::string_view bytes) = 0;

  // Hands the text of every attachment kept since the last call to sink, one paragraph
  // per sentence, in the order they were kept, and forgets them.
  virtual void takeText(ParagraphSink& sink) = 0;
};

// The extension a mail attachment is read as, lower case with its dot, or empty: the
// file name's own extension when shelf accepts it, else the one its MIME type stands
// for, else the one its first bytes show (a PDF, RTF or Word 97-2003 document).
std::string attachmentExtension(std::string_view fileName, std::string_view mimeType,
                                std::string_view bytes, const AttachmentShelf& shelf);

}  // namespace tessaly
