// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML/XML reader: strips markup, decodes character references, folds white space,
// captures the title and attempts sentence breaks at punctuation and block tags.
#include <cstring>
#include <memory>
#include <new>

#include "textextract/bytestream.h"
#include "textextract/entities.h"
#include "textextract/pendingtext.h"
#include "textextract/readers.h"
#include "textextract/tagreader.h"
#include "textextract/tags.h"

namespace tessaly {

namespace {

constexpr int kMaxHtmlBreaks = 4000;

bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// One call's state; the three buffers are allocated once per call.
class HtmlReader {
 public:
  HtmlReader(DocumentRecord& doc, ByteStream& stream, HtmlVariant variant, char* tag,
             char* reference, char* text)
      : doc_(doc), stream_(stream), variant_(variant), tag_(tag), reference_(reference),
        pending_(doc, text) {}

  void run() {
    bool reachedEnd = false;
    while (pending_.attempts() <= kMaxHtmlBreaks && pending_.length() <= kMaxPendingBytes) {
      int byte = stream_.get();
      if (byte == kEndOfStream) {
        reachedEnd = true;
        break;
      }
      if (byte == '<') {
        onTag();
      } else if (byte == '&') {
        onReference();
      } else if (isWhiteSpaceByte(byte)) {
        if (!inWhiteRun_) {
          pending_.append(' ');
        }
        inWhiteRun_ = true;
      } else {
        onTextByte(byte);
      }
    }
    pending_.attemptBreak();
    if (!reachedEnd) {
      doc_.readInPart = textFollows();
    }
  }

 private:
  // After a limit stopped the reading: whether any text is left, not only markup and
  // white space (closing tags after the last sentence are no part left out).
  bool textFollows() {
    bool inTag = false;
    for (int byte = stream_.get(); byte != kEndOfStream; byte = stream_.get()) {
      if (inTag) {
        inTag = byte != '>';
      } else if (byte == '<') {
        inTag = true;
      } else if (!isWhiteSpaceByte(byte)) {
        return true;
      }
    }
    return false;
  }

  bool hasAnchorRule() const { return variant_ != HtmlVariant::ConvertedPdf; }

  void onTag() {
    readTag(tag_, stream_);
    normalizeTag(tag_);
    bool isBreakTag = std::strcmp(tag_, "<br") == 0;
    if (variant_ == HtmlVariant::SourceHtml && !isBreakTag) {
      lastTagWasBreak_ = false;
    }
    if (hasAnchorRule()) {
      if (startsWith(tag_, "<a")) {
        inAnchor_ = true;
        // Two links with nothing visible between them belong to different sentences.
        if (anchorJustClosed_) {
          pending_.attemptBreak();
        }
      } else if (startsWith(tag_, "</a")) {
        inAnchor_ = false;
        anchorJustClosed_ = true;
      }
    }
    if (isBreakTag && variant_ == HtmlVariant::SourceHtml) {
      // Two line breaks in a row (text between them allowed) end a sentence.
      if (lastTagWasBreak_) {
        pending_.attemptBreak();
        lastTagWasBreak_ = false;
      } else {
        lastTagWasBreak_ = true;
      }
    }
    if (isSentenceEndingTag(tag_)) {
      pending_.attemptBreak();
    }
    if (std::strcmp(tag_, "<title") == 0) {
      collectTitle();
    } else if (std::strcmp(tag_, "<script") == 0) {
      skipUntilClosing("</script");
    } else if (std::strcmp(tag_, "<style") == 0) {
      skipUntilClosing("</style");
    }
  }

  // Copies the title bytes unchanged (no folding, no decoding) through the sentence
  // buffer; text pending before the title is discarded.
  void collectTitle() {
    pending_.reset();
    char* title = pending_.start();
    std::size_t length = 0;
    for (int byte = stream_.get(); byte != kEndOfStream; byte = stream_.get()) {
      if (byte == '<') {
        readTag(tag_, stream_);
        normalizeTag(tag_);
        if (startsWith(tag_, "</title")) {
          break;
        }
        continue;
      }
      if (length < kMaxPendingBytes) {
        title[length++] = static_cast<char>(byte);
      }
    }
    title[length] = '\0';
    // A C string: a zero byte inside the title ends it.
    doc_.title = std::string(title);
  }

  // Nothing inside a script or style element reaches the text.
  void skipUntilClosing(const char* closing) {
    for (int byte = stream_.get(); byte != kEndOfStream; byte = stream_.get()) {
      if (byte != '<') {
        continue;
      }
      byte = stream_.get();
      if (byte == '/') {
        readClosingTag(tag_, stream_);
        normalizeTag(tag_);
        if (startsWith(tag_, closing)) {
          return;
        }
      } else if (byte == kEndOfStream) {
        return;
      }
    }
  }

  // A decoded byte never breaks a sentence and leaves the white-space and anchor state
  // alone; an unknown reference vanishes.
  void onReference() {
    readEntityName(reference_, stream_);
    if (std::strcmp(reference_, "#9") == 0) {
      pending_.attemptBreak();
      return;
    }
    int decoded = decodeEntity(reference_);
    if (decoded >= 0) {
      pending_.append(decoded);
    }
  }

  void onTextByte(int byte) {
    if (!inAnchor_) {
      anchorJustClosed_ = false;
    }
    pending_.append(byte);
    if (byte == '.' || byte == '!' || byte == '[' || byte == ']') {
      // One byte of look-ahead: "z.b", "3.5", "..." and ".," do not end a sentence.
      int next = stream_.get();
      bool continues = (next >= 'a' && next <= 'z') || (next >= '0' && next <= '9') ||
                       next == '.' || next == ',';
      if (!continues) {
        pending_.attemptBreak();
      }
      stream_.unget(next);
    }
    inWhiteRun_ = false;
  }

  DocumentRecord& doc_;
  ByteStream& stream_;
  HtmlVariant variant_;
  char* tag_;
  char* reference_;
  PendingText pending_;
  bool inAnchor_ = false;
  bool anchorJustClosed_ = false;
  bool lastTagWasBreak_ = false;
  bool inWhiteRun_ = false;
};

}  // namespace

short readHtmlSentences(DocumentRecord& doc, const std::string& path, HtmlVariant variant) {
  if (path.empty()) {
    return 0;
  }
  // Converter output is Latin-1 by contract; the document itself may be in any charset.
  Decoding decoding =
      variant == HtmlVariant::SourceHtml ? Decoding::Markup : Decoding::Latin1;
  ByteStream stream;
  if (!stream.open(path, decoding)) {
    return 0;
  }
  return readHtmlSentences(doc, stream, variant);
}

short readHtmlSentences(DocumentRecord& doc, ByteStream& stream, HtmlVariant variant) {
  std::unique_ptr<char[]> tag(new (std::nothrow) char[kReaderBufferSize]);
  std::unique_ptr<char[]> reference(new (std::nothrow) char[kReaderBufferSize]);
  std::unique_ptr<char[]> text(new (std::nothrow) char[kReaderBufferSize]);
  if (!tag || !reference || !text) {
    return 0;
  }
  HtmlReader reader(doc, stream, variant, tag.get(), reference.get(), text.get());
  reader.run();
  return 1;
}

}  // namespace tessaly
