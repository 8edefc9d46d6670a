// SPDX-License-Identifier: GPL-3.0-or-later
// The mail converter: messages from the stream, each through the MIME reader, under the
// output caps.
#include "converters/mail/mailconvert.h"

#include <cstdio>

#include "converters/common/htmlwriter.h"
#include "converters/mail/attachmentfiles.h"
#include "converters/mail/messagestream.h"
#include "converters/mail/mimereader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tessaly {
namespace {

// Passes paragraphs on until the output caps are reached, then refuses more.
class CappedSink : public ParagraphSink {
 public:
  // Holds only a reference, so target must outlive this sink.
  explicit CappedSink(ParagraphSink& target) : target_(target) {}
  void add(std::string_view latin1Paragraph) override {
    // The caps are tested before a paragraph is added, never within one. The paragraph that
    // crosses kMaxMailTextBytes is still passed on whole, and the next is refused.
    if (!accepting()) return;
    bytes_ += latin1Paragraph.size();
    ++paragraphs_;
    target_.add(latin1Paragraph);
  }
  void setTitle(std::string_view latin1Title) override { target_.setTitle(latin1Title); }
  bool accepting() const override {
    return target_.accepting() && bytes_ < kMaxMailTextBytes && paragraphs_ < kMaxMailParagraphs;
  }

 private:
  ParagraphSink& target_;
  std::size_t bytes_ = 0;
  std::size_t paragraphs_ = 0;
};

// One converted message is enough for success; otherwise the first failure is reported. A read
// error outranks both.
ConversionOutcome convertStream(MessageStream& stream, ParagraphSink& sink, AttachmentShelf* attachments) {
  CappedSink capped(sink);
  MimeReader reader(capped, attachments);
  std::string message;
  bool cut = false;
  bool anyConverted = false;
  // A default outcome has status Converted, which here stands for "no failure recorded yet".
  ConversionOutcome firstFailure;
  std::size_t messages = 0;
  // The sink is asked first, so once a cap is reached no further message is fetched from the
  // stream.
  while (capped.accepting() && stream.next(message, cut)) {
    ++messages;
    ConversionOutcome outcome = reader.read(message, !stream.isMbox());
    if (outcome.status == ConversionStatus::Converted) {
      anyConverted = true;
    } else if (firstFailure.status == ConversionStatus::Converted) {
      firstFailure = std::move(outcome);
      // Says which message of a mailbox failed, counting from 1, as in "message 3: " before the
      // cause.
      if (stream.isMbox()) firstFailure.message = "message " + std::to_string(messages) + ": " + firstFailure.message;
    }
  }
  // Checked before anyConverted: paragraphs may already have reached sink when this failure is
  // returned.
  if (stream.readError()) return ConversionOutcome::failed(ConversionStatus::Unreadable, "read error");
  if (anyConverted) return {};
  if (messages == 0) return ConversionOutcome::failed(ConversionStatus::Unreadable, "empty file");
  return firstFailure;
}

}  // namespace

ConversionOutcome convertMail(std::string_view documentBytes, ParagraphSink& sink) {
  MessageStream stream(documentBytes);
  return convertStream(stream, sink, nullptr);
}

ConversionOutcome convertMailFile(const std::string& path, ParagraphSink& sink, AttachmentShelf* attachments) {
  std::FILE* file = platform::openRegularFileForRead(path);
  if (file == nullptr) return ConversionOutcome::failed(ConversionStatus::Unreadable, "cannot open the file");
  MessageStream stream(file);
  ConversionOutcome outcome = convertStream(stream, sink, attachments);
  // The stream reads from file, so it is closed only after convertStream has finished.
  std::fclose(file);
  return outcome;
}

ConversionOutcome convertMailWithAttachments(const std::string& inputPath, const std::string& outputPath,
                                             ParagraphSink& sink) {
  // The converters for attached documents lie beside this program.
  const std::optional<std::string> program = platform::ownExecutablePath();
  // Lives until this function returns, when its destructor removes scratch files left by a
  // conversion that stopped early.
  AttachmentFiles attachments(outputPath, program ? platform::folderOf(*program) : std::string());
  // Without the program's own path the converters' folder is unknown, so null is passed and
  // attached documents are skipped while the mail's own text still converts.
  return convertMailFile(inputPath, sink, program ? &attachments : nullptr);
}

}  // namespace tessaly
