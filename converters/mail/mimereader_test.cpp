// SPDX-License-Identifier: GPL-3.0-or-later
// Messages and mailboxes built in the test: MIME structure, alternatives, nesting and
// its cap, damage and refusals, mbox separators and quoting, the output cap.
#include "converters/mail/mimereader.h"

#include <gtest/gtest.h>

#include "converters/mail/mailconvert.h"

namespace tessaly {
namespace {

using Paragraphs = std::vector<std::string>;

// What one conversion gives back, copied out of the ParagraphList so that a test can look at it
// after the list is gone.
struct Converted {
  ConversionOutcome outcome;
  Paragraphs paragraphs;
  std::string title;
};

// Runs convertMail over bytes in memory and hands it no attachment shelf, so attached documents
// add nothing to the paragraphs.
Converted convert(std::string_view bytes) {
  ParagraphList list;
  Converted result;
  result.outcome = convertMail(bytes, list);
  result.paragraphs = list.paragraphs;
  result.title = list.title;
  return result;
}

// Keeps what the reader hands over, for the attachment cases.
class RecordingShelf : public AttachmentShelf {
 public:
  // The PNG in kMixed has neither extension, so it must not show up in kept.
  bool accepts(std::string_view extension) const override { return extension == ".pdf" || extension == ".txt"; }
  // The bytes arrive with the transfer encoding undone but without charset conversion. They must
  // be copied: readLeaf passes a view of a local string that is gone once it returns.
  void keep(std::string_view extension, std::string_view bytes) override {
    kept.push_back(std::string(extension) + ":" + std::string(bytes));
  }
  // MimeReader::read calls this once, after the whole walk, which puts attachments behind all text
  // wherever their parts stood. The brackets tell these entries from body paragraphs, and clearing
  // kept stops a second call from giving them again.
  void takeText(ParagraphSink& sink) override {
    for (const std::string& entry : kept) sink.add("[" + entry + "]");
    kept.clear();
  }
  Paragraphs kept;
};

// Five outer parts: an alternative, a forwarded message, a PDF, an image and a text attachment.
// The HTML form stands before the plain one, so taking the first alternative would fail the test.
// The forwarded HTML breaks a line with a quoted-printable "=" at its end, which must vanish in
// decoding. The CRLF before each delimiter belongs to the delimiter, so the kept note ends at its
// full stop.
constexpr const char* kMixed =
    "From: a@example.org\r\n"
    "Subject: =?utf-8?Q?Bericht_f=C3=BCr_M=C3=A4rz?=\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"outer\"\r\n"
    "\r\n"
    "Preamble nobody reads.\r\n"
    "--outer\r\n"
    "Content-Type: multipart/alternative; boundary=inner\r\n"
    "\r\n"
    "--inner\r\n"
    "Content-Type: text/html; charset=iso-8859-1\r\n"
    "\r\n"
    "<p>Nur HTML, nicht gelesen.</p>\r\n"
    "--inner\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "RXJzdGVyIEFic2F0ei4KCj4gWml0YXQgZWlucwo+IFppdGF0IHp3ZWkKQW50d29ydC4KLS0gClNp\r\n"
    "Z25hdHVyIHdlZy4K\r\n"
    "--inner--\r\n"
    "--outer\r\n"
    "Content-Type: message/rfc822\r\n"
    "\r\n"
    "Subject: Weitergeleitet\r\n"
    "Content-Type: text/html; charset=windows-1252\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "<html><head><title>Titel weg</title><style>p{}</style></head><body><p>Zitat =\r\n"
    "=84innen=93.</p><p>Zweiter Satz</p></body></html>\r\n"
    "--outer\r\n"
    "Content-Type: application/pdf; name=\"=?utf-8?Q?Anhang.pdf?=\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "JVBERi0xLjQ=\r\n"
    "--outer\r\n"
    "Content-Type: image/png; name=bild.png\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "iVBORw0K\r\n"
    "--outer\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Disposition: attachment; filename=notiz.txt\r\n"
    "\r\n"
    "Angeh\xE4ngte Notiz.\r\n"
    "--outer--\r\n"
    "Epilogue nobody reads.\r\n";

TEST(MimeReaderTest, WalksNestedPartsPreferringPlainTextAndKeepsAttachmentsForTheEnd) {
  ParagraphList list;
  RecordingShelf shelf;
  MimeReader reader(list, &shelf);
  ConversionOutcome outcome = reader.read(kMixed, true);
  ASSERT_EQ(outcome.status, ConversionStatus::Converted) << outcome.message;
  EXPECT_EQ(list.title, "Bericht f\xFCr M\xE4rz");
  // The plain alternative with its quote apart and its signature left out; the
  // forwarded message's subject and HTML sentences; the PDF and the text attachment
  // after all text, the image skipped.
  EXPECT_EQ(list.paragraphs, (Paragraphs{"Bericht f\xFCr M\xE4rz", "Erster Absatz.", "Zitat eins Zitat zwei",
                                         "Antwort.", "Weitergeleitet", "Zitat \"innen\".", "Zweiter Satz",
                                         "[.pdf:%PDF-1.4]", "[.txt:Angeh\xE4ngte Notiz.]"}));
}

TEST(MimeReaderTest, WithoutAShelfAttachmentsAreSkipped) {
  Converted result = convert(kMixed);
  ASSERT_EQ(result.outcome.status, ConversionStatus::Converted);
  // The last paragraph comes from the forwarded message: with a null shelf readLeaf returns before
  // it decodes the PDF, the image or the note.
  EXPECT_EQ(result.paragraphs.back(), "Zweiter Satz");
}

TEST(MimeReaderTest, DamageAndRefusalsNameTheirCause) {
  struct FailureCase {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // The first two inputs lack a known header field: "Note" is not in the list, even where its line
  // has the shape of a header. "empty file" is not one of MimeReader's own messages. The next
  // three reach noteDamage, whose text becomes the outcome since nothing visible was read. The
  // last has no damage to name and gets the general message.
  const FailureCase cases[] = {
      {"plain text", "Dear diary,\n\ntoday nothing happened.\n", "not a mail message"},
      {"header-like text", "Note: buy milk\n\nand bread\n", "not a mail message"},
      {"empty", "", "empty file"},
      {"bad base64", "Content-Type: text/plain\nContent-Transfer-Encoding: base64\n\nSGFs*bG8=\n",
       "a text/plain part has bad base64"},
      {"no boundary line", "Content-Type: multipart/mixed; boundary=b\n\nText ohne Grenze.\n",
       "multipart body without its boundary line"},
      {"no boundary", "Content-Type: multipart/mixed\n\n--b\n\nText.\n--b--\n", "multipart/mixed without a boundary"},
      {"headers only", "Subject: \nFrom: a@example.org\n", "the message holds no text"},
  };
  for (const FailureCase& c : cases) {
    Converted result = convert(c.bytes);
    EXPECT_EQ(result.outcome.status, ConversionStatus::Unreadable) << c.name;
    EXPECT_NE(result.outcome.message.find(c.message), std::string::npos) << c.name << ": " << result.outcome.message;
    // readMessage adds the subject before it looks at the body, so a message that fails later may
    // leave one empty paragraph; input refused at the start leaves none.
    EXPECT_TRUE(result.paragraphs.empty() || result.paragraphs == Paragraphs{""}) << c.name;
  }
}

// Encrypted requires that no visible paragraph followed the subject. Here "Vertrag" counts as one,
// afterSubject_ is 1, and the count is still 1 at the end.
TEST(MimeReaderTest, AnEncryptedBodyIsReportedAsEncrypted) {
  const std::string pgp =
      "Subject: Vertrag\nContent-Type: multipart/encrypted; protocol=\"application/pgp-encrypted\"; boundary=e\n\n"
      "--e\nContent-Type: application/pgp-encrypted\n\nVersion: 1\n--e\n"
      "Content-Type: application/octet-stream\n\n-----BEGIN PGP MESSAGE-----\nhQEMA\n--e--\n";
  const std::string smime =
      "Subject: Vertrag\nContent-Type: application/pkcs7-mime; smime-type=enveloped-data; name=smime.p7m\n"
      "Content-Transfer-Encoding: base64\n\nMIAGCSqGSIb3DQEHA6CAMIACAQAx\n";
  for (const std::string& message : {pgp, smime}) {
    Converted result = convert(message);
    EXPECT_EQ(result.outcome.status, ConversionStatus::Encrypted) << message;
    EXPECT_EQ(result.outcome.message, "the message is encrypted");
  }
  // A signed message is no secret: its text is read.
  Converted signedMessage = convert(
      "Subject: Signiert\nContent-Type: multipart/signed; boundary=s\n\n--s\n\nLesbarer Text.\n--s\n"
      "Content-Type: application/pkcs7-signature\n\nMIAG\n--s--\n");
  // multipart/signed is walked like any other multipart. Its signature part is
  // application/pkcs7-signature, not pkcs7-mime, so it does not set encrypted_ and is skipped as
  // an attachment.
  EXPECT_EQ(signedMessage.outcome.status, ConversionStatus::Converted);
  EXPECT_EQ(signedMessage.paragraphs, (Paragraphs{"Signiert", "Lesbarer Text."}));
}

// No closing "--b--" comes, so splitMultipart takes the last part up to the end of the body.
TEST(MimeReaderTest, ATruncatedMultipartGivesTheTextItHolds) {
  Converted result = convert(
      "Subject: Abgeschnitten\nContent-Type: multipart/mixed; boundary=b\n\n--b\n\nErster Teil.\n--b\n"
      "Content-Type: text/plain\n\nZweiter Teil, mitten im");
  ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Abgeschnitten", "Erster Teil.", "Zweiter Teil, mitten im"}));
}

TEST(MimeReaderTest, NestingDeeperThanTheCapIsLeftOut) {
  // Builds depth multiparts, each the only part of the one around it, with a text leaf inside the
  // innermost and no closing lines. With b0 read at depth 0, the leaf is read at depth itself: 16
  // is still allowed, 17 is not.
  auto nested = [](int depth) {
    std::string message = "Subject: S0\nContent-Type: multipart/mixed; boundary=b0\n\n";
    for (int i = 1; i < depth; ++i) {
      // From b10 on, boundaries begin like b1. A line "--b10" leaves "0" after the delimiter
      // "--b1", so splitMultipart passes over it.
      message += "--b" + std::to_string(i - 1) + "\nContent-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\n\n";
    }
    message += "--b" + std::to_string(depth - 1) + "\n\nTief unten.\n";
    return message;
  };
  Converted shallow = convert(nested(kMaxMimeDepth));
  EXPECT_EQ(shallow.paragraphs, (Paragraphs{"S0", "Tief unten."}));
  Converted deep = convert(nested(kMaxMimeDepth + 1));
  // The subject stays because it is added before the walk into the parts begins.
  EXPECT_EQ(deep.paragraphs, (Paragraphs{"S0"}));
  // A hundred thousand levels neither overflow the stack nor take long.
  Converted hostile = convert(nested(100000));
  EXPECT_EQ(hostile.paragraphs, (Paragraphs{"S0"}));
}

TEST(MailboxTest, SeparatorsQuotingAndDamagedMessages) {
  const std::string mbox =
      "From alice Mon Jul  1 10:00:00 2024\n"
      "Subject: Eins\n\n"
      "Text eins.\n"
      ">From here it is body text.\n"
      ">>From stays quoted once.\n"
      "From inside a paragraph is no separator.\n"
      "\n"
      "From bob Mon Jul  1 11:00:00 2024\n"
      "This message has no header at all.\n"
      "\n"
      "From carol Mon Jul  1 12:00:00 2024\r\n"
      "Subject: Drei\r\n\r\n"
      "Text drei.\r\n";
  Converted result = convert(mbox);
  ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
  EXPECT_EQ(result.title, "");
  // Bob's message is refused without failing the mailbox. The "From inside" line follows a
  // non-empty line, so it starts no message.
  EXPECT_EQ(result.paragraphs,
            (Paragraphs{"Eins", "Text eins. From here it is body text. From stays quoted once. From inside a paragraph "
                        "is no separator.", "Drei", "Text drei."}));

  Converted none = convert("From x\nno mail\n\nFrom y\nnone either\n");
  EXPECT_EQ(none.outcome.status, ConversionStatus::Unreadable);
  // rfind with position 0 matches only at the start, so the first message's failure must lead the
  // text.
  EXPECT_EQ(none.outcome.message.rfind("message 1: not a mail message", 0), 0u) << none.outcome.message;
}

TEST(MailboxTest, OutputStopsAtTheCap) {
  std::string mbox;
  const std::string line(1000, 'x');
  // The empty line after each body is needed, or the next "From " line would count as text. Each
  // message yields 1 + 1000 bytes, about 10 MB in all, which must exceed the cap for this test to
  // mean anything.
  for (int i = 0; i < 10000; ++i) mbox += "From m\nSubject: s\n\n" + line + "\n\n";
  ParagraphList list;
  ConversionOutcome outcome = convertMail(mbox, list);
  EXPECT_EQ(outcome.status, ConversionStatus::Converted);
  std::size_t bytes = 0;
  for (const std::string& paragraph : list.paragraphs) bytes += paragraph.size();
  EXPECT_GE(bytes, kMaxMailTextBytes);
  // The margin of 2000 leaves room for one whole message of 1001 bytes begun just under the cap.
  EXPECT_LT(bytes, kMaxMailTextBytes + 2000);
  // Without a stop there would be two paragraphs for each of the 10000 messages.
  EXPECT_LT(list.paragraphs.size(), 20000u);
}

}  // namespace
}  // namespace tessaly
