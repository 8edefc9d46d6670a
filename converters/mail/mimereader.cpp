// SPDX-License-Identifier: GPL-3.0-or-later
// The MIME walk over one message in memory: header block and body, multiparts by their
// boundary lines, transfer and charset decoding of the text parts, attachments.
#include "converters/mail/mimereader.h"

#include <vector>

#include "converters/common/htmlwriter.h"
#include "converters/mail/bodytext.h"
#include "converters/mail/headers.h"
#include "converters/mail/textdecoding.h"

namespace tessaly {

struct PartInfo {
  std::string type;          // "text/plain", lower case
  std::string charset;       // as declared, may be empty
  std::string encoding;      // transfer encoding, lower case
  std::string fileName;      // Latin-1, may be empty
  bool attachment = false;   // Content-Disposition: attachment
};

namespace {

// The header block and the body of an entity: they part at the first empty line. An
// entity that starts with an empty line has no header fields; one without any has no body.
void splitEntity(std::string_view entity, std::string_view& headers, std::string_view& body) {
  if (entity.starts_with("\n") || entity.starts_with("\r\n")) {
    headers = {};
    body = entity.substr(entity.find('\n') + 1);
    return;
  }
  for (std::size_t pos = entity.find('\n'); pos != std::string_view::npos; pos = entity.find('\n', pos + 1)) {
    std::size_t next = pos + 1;
    if (next < entity.size() && entity[next] == '\r') ++next;
    if (next < entity.size() && entity[next] == '\n') {
      headers = entity.substr(0, pos + 1);
      body = entity.substr(next + 1);
      return;
    }
    if (next >= entity.size()) break;
  }
  headers = entity;
  body = {};
}

// The line at pos (without its end) and where the next line starts.
std::string_view lineAt(std::string_view text, std::size_t pos, std::size_t& next) {
  std::size_t end = text.find('\n', pos);
  next = end == std::string_view::npos ? text.size() : end + 1;
  std::string_view line = text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

struct MultipartSplit {
  std::vector<std::string_view> parts;
  bool delimiterFound = false;
  bool closed = false;
};

// The parts between "--boundary" lines; the preamble and epilogue are no parts. The line
// end before a delimiter belongs to the delimiter. A body that ends without the closing
// "--boundary--" (a truncated message) ends its last part where the body ends.
MultipartSplit splitMultipart(std::string_view body, std::string_view boundary) {
  MultipartSplit split;
  const std::string delimiter = "--" + std::string(boundary);
  std::size_t partStart = std::string_view::npos;
  for (std::size_t pos = 0, next = 0; pos < body.size(); pos = next) {
    std::string_view line = lineAt(body, pos, next);
    if (!line.starts_with(delimiter)) continue;
    std::string_view rest = trimBlanks(line.substr(delimiter.size()));
    const bool closing = rest == "--";
    if (!closing && !rest.empty()) continue;  // a longer boundary that starts alike
    if (partStart != std::string_view::npos) {
      std::size_t end = pos;
      if (end > partStart && body[end - 1] == '\n') --end;
      if (end > partStart && body[end - 1] == '\r') --end;
      if (split.parts.size() < kMaxPartsPerMultipart) split.parts.push_back(body.substr(partStart, end - partStart));
    }
    split.delimiterFound = true;
    if (closing) {
      split.closed = true;
      return split;
    }
    partStart = next;
  }
  if (partStart != std::string_view::npos && partStart < body.size() && split.parts.size() < kMaxPartsPerMultipart)
    split.parts.push_back(body.substr(partStart));
  return split;
}

bool headerHasKnownField(std::string_view block) {
  static constexpr std::string_view kKnown[] = {"from", "to", "subject", "date", "message-id",
                                                "mime-version", "received", "content-type"};
  for (const HeaderField& field : parseHeaderBlock(block)) {
    const std::string name = lowerAscii(field.name);
    for (std::string_view known : kKnown) {
      if (name == known) return true;
    }
  }
  return false;
}

// A parameter's value as Latin-1: extended values in their charset, others with their
// encoded words (which mail programs write although the standard does not allow them).
std::string parameterText(const StructuredValue::Parameter* parameter) {
  if (parameter == nullptr) return {};
  if (!parameter->extendedCharset.empty()) return charsetToLatin1(parameter->value, parameter->extendedCharset);
  return decodeHeaderValue(parameter->value);
}

// Undoes the transfer encoding; false when base64 is damaged.
bool decodeBody(std::string_view body, std::string_view encoding, std::string& out) {
  if (encoding == "base64") return decodeBase64(body, out);
  if (encoding == "quoted-printable") out = decodeQuotedPrintable(body);
  else out = std::string(body);  // 7bit, 8bit, binary and unknown names alike
  return true;
}

// Enough encoded bytes for the content marks attachmentExtension looks for.
constexpr std::size_t kAttachmentHeadBytes = 256;

std::string extensionOf(std::string_view fileName) {
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || fileName.find_first_of("/\\", dot) != std::string_view::npos) return {};
  return lowerAscii(fileName.substr(dot));
}

}  // namespace

bool looksLikeMessage(std::string_view message) {
  std::size_t next = 0;
  std::string_view first = lineAt(message, 0, next);
  if (first.starts_with("From ")) message.remove_prefix(next);
  if (!looksLikeHeaderLine(lineAt(message, 0, next))) return false;
  std::string_view headers, body;
  splitEntity(message, headers, body);
  return headerHasKnownField(headers);
}

void MimeReader::CountingSink::add(std::string_view latin1Paragraph) {
  if (!cleanParagraph(latin1Paragraph).empty()) ++visible;
  target_.add(latin1Paragraph);
}

void MimeReader::noteDamage(std::string text) {
  if (damage_.empty()) damage_ = std::move(text);
}

ConversionOutcome MimeReader::read(std::string_view message, bool subjectIsTitle) {
  out_.visible = 0;
  damage_.clear();
  encrypted_ = false;
  std::size_t next = 0;
  if (lineAt(message, 0, next).starts_with("From ")) message.remove_prefix(next);
  if (!looksLikeMessage(message))
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     "not a mail message: no header with From, To, Subject or Date");
  readMessage(message, 0, subjectIsTitle);
  if (attachments_ != nullptr) attachments_->takeText(out_);
  if (encrypted_ && out_.visible == afterSubject_)
    return ConversionOutcome::failed(ConversionStatus::Encrypted, "the message is encrypted");
  if (out_.visible == 0)
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     damage_.empty() ? "the message holds no text" : damage_);
  return {};
}

void MimeReader::readMessage(std::string_view message, int depth, bool subjectIsTitle) {
  std::string_view headers, body;
  splitEntity(message, headers, body);
  const std::vector<HeaderField> fields = parseHeaderBlock(headers);
  const std::string subject = decodeHeaderValue(findHeader(fields, "Subject"));
  if (subjectIsTitle) out_.setTitle(subject);
  out_.add(subject);
  if (depth == 0) afterSubject_ = out_.visible;
  readEntity(message, depth, false);
}

void MimeReader::readEntity(std::string_view entity, int depth, bool digestPart) {
  if (depth > kMaxMimeDepth || !out_.accepting()) return;
  std::string_view headers, body;
  splitEntity(entity, headers, body);
  const std::vector<HeaderField> fields = parseHeaderBlock(headers);
  const std::string_view typeValue = findHeader(fields, "Content-Type");
  StructuredValue contentType = parseStructuredValue(typeValue);
  if (contentType.token.empty() || contentType.token.find('/') == std::string::npos)
    contentType = parseStructuredValue(digestPart ? "message/rfc822" : "text/plain");

  const StructuredValue::Parameter* smimeType = contentType.find("smime-type");
  if (contentType.token == "multipart/encrypted" ||
      ((contentType.token == "application/pkcs7-mime" || contentType.token == "application/x-pkcs7-mime") &&
       (smimeType == nullptr || lowerAscii(smimeType->value) == "enveloped-data"))) {
    encrypted_ = true;
    return;
  }
  if (contentType.token.starts_with("multipart/")) {
    const StructuredValue::Parameter* boundary = contentType.find("boundary");
    if (boundary == nullptr || boundary->value.empty()) {
      noteDamage(contentType.token + " without a boundary");
      return;
    }
    readMultipart(body, std::string_view(contentType.token).substr(10), boundary->value, depth);
    return;
  }
  PartInfo part;
  part.type = contentType.token;
  if (const auto* charset = contentType.find("charset")) part.charset = charset->value;
  part.encoding = lowerAscii(trimBlanks(findHeader(fields, "Content-Transfer-Encoding")));
  StructuredValue disposition = parseStructuredValue(findHeader(fields, "Content-Disposition"));
  part.attachment = disposition.token == "attachment";
  part.fileName = parameterText(disposition.find("filename"));
  if (part.fileName.empty()) part.fileName = parameterText(contentType.find("name"));
  readLeaf(body, part, depth);
}

void MimeReader::readMultipart(std::string_view body, std::string_view subtype, std::string_view boundary,
                               int depth) {
  MultipartSplit split = splitMultipart(body, boundary);
  if (!split.delimiterFound) {
    noteDamage("multipart body without its boundary line");
    return;
  }
  if (subtype == "alternative") {
    // The same content in several forms: plain text reads best, HTML next, and a nested
    // multipart (HTML with its images, say) after them.
    int best = -1;
    int bestRank = 0;
    for (std::size_t i = 0; i < split.parts.size(); ++i) {
      std::string_view headers, partBody;
      splitEntity(split.parts[i], headers, partBody);
      const std::string type = parseStructuredValue(findHeader(parseHeaderBlock(headers), "Content-Type")).token;
      const int rank = type.empty() || type == "text/plain" ? 3 : type == "text/html" ? 2
                       : type.starts_with("multipart/") ? 1 : 0;
      if (rank > bestRank) {
        best = static_cast<int>(i);
        bestRank = rank;
      }
    }
    if (best >= 0) readEntity(split.parts[static_cast<std::size_t>(best)], depth + 1, false);
    return;
  }
  for (std::string_view part : split.parts) readEntity(part, depth + 1, subtype == "digest");
}

void MimeReader::readLeaf(std::string_view body, const PartInfo& part, int depth) {
  const std::string extension = extensionOf(part.fileName);
  const bool message = part.type == "message/rfc822" || part.type == "message/global" || extension == ".eml";
  const bool text = (part.type == "text/plain" || part.type == "text/html") && !part.attachment;
  std::string readAs;
  if (!message && !text) {
    // An attachment: most are of no readable type (images, archives), and their bodies
    // are the bulk of a mailbox, so the type is judged on the first bytes alone.
    if (attachments_ == nullptr || extension == ".mbox") return;
    std::string head;
    decodeBody(body.substr(0, kAttachmentHeadBytes), part.encoding, head);
    readAs = attachmentExtension(part.fileName, part.type, head, *attachments_);
    if (readAs.empty()) return;
  }
  std::string decoded;
  if (!decodeBody(body, part.encoding, decoded)) {
    noteDamage("a " + part.type + " part has bad base64");
    return;
  }
  if (message) {
    if (depth + 1 <= kMaxMimeDepth && looksLikeMessage(decoded)) readMessage(decoded, depth + 1, false);
  } else if (text) {
    const std::string latin1 = charsetToLatin1(decoded, part.charset);
    if (part.type == "text/html") addHtmlParagraphs(latin1, out_);
    else addPlainTextParagraphs(latin1, out_);
  } else {
    attachments_->keep(readAs, decoded);
  }
}

}  // namespace tessaly
