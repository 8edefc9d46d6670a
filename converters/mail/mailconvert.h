// SPDX-License-Identifier: GPL-3.0-or-later
// Converts a mail file, one message (.eml) or a mailbox (.mbox), into paragraphs of
// Latin-1 text.
//
// An mbox converts into one document, not one per message: an index entry is a file a
// user opens from the result list, and a message inside a mailbox is no such file. The
// mailbox is found as the file that holds the similar mail, and its summary draws from
// all of its messages. Each message gives its subject as a paragraph, then its text; a
// mailbox has no title of its own (readers show its file name). A single message's
// subject is also the document's title.
#pragma once

#include <string>
#include <string_view>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"
#include "converters/mail/attachments.h"

namespace tessaly {

// Output stops after this much text or this many paragraphs, far more than the sentence
// reader takes (about 4,000 sentences), so that a huge mailbox converts in bounded time;
// the conversion still counts as converted then.
inline constexpr std::size_t kMaxMailTextBytes = 8u << 20;
inline constexpr std::size_t kMaxMailParagraphs = 20000;

// The mail held in memory, without attachments. Never throws. Unreadable when the input
// is no mail message (a mailbox: when none of its messages is one) or holds no text,
// naming the first damage met (bad base64, a multipart without its boundary line).
ConversionOutcome convertMail(std::string_view documentBytes, ParagraphSink& sink);

// The mail in the file at path, read as a stream: memory holds one message (see
// kMaxMessageBytes) whatever the file's size. attachments may be null (attached
// documents skipped).
ConversionOutcome convertMailFile(const std::string& path, ParagraphSink& sink,
                                  AttachmentShelf* attachments = nullptr);

// The converter program's conversion: as convertMailFile, with attached documents read
// through scratch files beside outputPath by the converters in the running program's
// folder.
ConversionOutcome convertMailWithAttachments(const std::string& inputPath, const std::string& outputPath,
                                             ParagraphSink& sink);

}  // namespace tessaly
