// SPDX-License-Identifier: GPL-3.0-or-later
// One mail message (RFC 5322 with MIME) held in memory, walked into paragraphs: the
// subject, the text parts, nested messages, then the text of attached documents.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"
#include "converters/mail/attachments.h"

namespace tessaly {

// Multiparts and nested messages deeper than this are left out.
inline constexpr int kMaxMimeDepth = 16;
// Parts of one multipart past this count are left out.
inline constexpr std::size_t kMaxPartsPerMultipart = 1000;

// True when message begins like a mail: a header block (an mbox "From " line before it
// allowed) that holds at least one of From, To, Subject, Date, Message-ID,
// MIME-Version, Received or Content-Type.
bool looksLikeMessage(std::string_view message);

struct PartInfo;  // what the headers of one leaf part say (mimereader.cpp)

// Reads messages into sink. Not safe for concurrent use.
class MimeReader {
 public:
  // attachments may be null: attached documents are then skipped.
  MimeReader(ParagraphSink& sink, AttachmentShelf* attachments) : out_(sink), attachments_(attachments) {}

  // Reads one message. The subject is the first paragraph, and also the document's
  // title when subjectIsTitle. Text parts come in their order; of alternatives the
  // plain text is read, else the HTML; message/rfc822 parts and attached .eml files are
  // read as nested messages. Attached documents the shelf accepts follow the message's
  // text. Converted when text was found; Encrypted when the body is encrypted (S/MIME,
  // OpenPGP) and nothing but the subject could be read (the subject has reached sink
  // then); Unreadable, with the first damage met (bad base64, a multipart without its
  // boundary) or "not a mail message", otherwise.
  ConversionOutcome read(std::string_view message, bool subjectIsTitle);

 private:
  void readEntity(std::string_view entity, int depth, bool digestPart);
  void readMessage(std::string_view message, int depth, bool subjectIsTitle);
  void readMultipart(std::string_view body, std::string_view subtype, std::string_view boundary, int depth);
  void readLeaf(std::string_view body, const PartInfo& part, int depth);
  void noteDamage(std::string text);

  // Passes paragraphs on and counts those with visible text.
  class CountingSink : public ParagraphSink {
   public:
    explicit CountingSink(ParagraphSink& target) : target_(target) {}
    void add(std::string_view latin1Paragraph) override;
    void setTitle(std::string_view latin1Title) override { target_.setTitle(latin1Title); }
    bool accepting() const override { return target_.accepting(); }
    std::size_t visible = 0;

   private:
    ParagraphSink& target_;
  };

  CountingSink out_;
  AttachmentShelf* attachments_;
  std::string damage_;     // the first damage met, for an unreadable message
  bool encrypted_ = false;  // an encrypted body was met
  std::size_t afterSubject_ = 0;  // visible paragraphs once the subject was given
};

}  // namespace tessaly
