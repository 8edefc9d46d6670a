// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmark inputs of the converters: PDFs of one column of paragraphs with a
// running header and page numbers (100 pages, and 10, 50 and 100 MB for the memory
// comparison), a 3 MB text that the benchmark script turns into a Word 97-2003
// document with LibreOffice, and one long text of chapters and paragraphs in the forms
// the script turns into every other format: Markdown (pandoc's source), CSV (one row
// per heading or paragraph, a sentence per cell), a quoted-printable mail and an mbox of
// many such mails that hold the same text between them.
//   converters_makeinputs OUTPUT_FOLDER
//     -> OUTPUT_FOLDER/pages100.pdf, pdf10mb.pdf, pdf50mb.pdf, pdf100mb.pdf, large.txt,
//        prose.md, prose.csv, prose.eml, prose.mbox
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kLinesPerPage = 52;
constexpr int kCharsPerLine = 95;
constexpr std::size_t kDocumentChars = 3'000'000;
// The long text stays below the 100 KB that a reader keeps of a document, so that
// every format is read whole.
constexpr int kProseParagraphs = 240;
constexpr int kParagraphsPerChapter = 20;
constexpr int kParagraphsPerMail = 6;
constexpr std::size_t kQuotedPrintableLine = 76;

const char* const kWords[] = {"Dokument", "Ordner", "Suche", "Index", "Zusammenfassung", "Satz", "Absatz",
                              "und", "der", "die", "das", "mit", "f\xFCr", "\xFC" "ber", "Gr\xF6\xDF" "e",
                              "Stra\xDF" "e", "findet", "schnell", "Text", "Wort", "Seite", "Spalte", "in",
                              "ein", "eine", "wird", "werden", "nicht", "auch", "the", "retrieval", "system"};

std::string sentence(std::mt19937& random) {
  std::string text;
  int words = 6 + static_cast<int>(random() % 14);
  for (int i = 0; i < words; ++i) {
    std::string word = kWords[random() % std::size(kWords)];
    if (i == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    text += (i ? " " : "") + word;
  }
  return text + ".";
}

std::string pdfEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// A PDF of `pages` pages, or, with pages 0, of as many pages as fill minBytes.
void writePdf(const std::string& path, int pages, std::size_t minBytes) {
  std::mt19937 random(7);
  std::vector<std::string> objects;  // bodies of objects 1..n
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("");  // pages, filled in below
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  std::string kids;
  std::size_t bytes = 0;
  int page = 1;
  for (; pages > 0 ? page <= pages : bytes < minBytes; ++page) {
    std::string content = "BT /F1 10 Tf 12 TL 72 800 Td (Benchmark Bericht 2024) Tj T* T* ";
    int lines = 0;
    while (lines < kLinesPerPage) {
      std::string paragraph;
      int sentences = 2 + static_cast<int>(random() % 5);
      for (int s = 0; s < sentences; ++s) {
        if (s) paragraph += ' ';
        paragraph += sentence(random);
      }
      while (!paragraph.empty() && lines < kLinesPerPage) {
        std::size_t cut = paragraph.size() <= kCharsPerLine ? paragraph.size() : paragraph.rfind(' ', kCharsPerLine);
        if (cut == std::string::npos || cut == 0) cut = std::min<std::size_t>(paragraph.size(), kCharsPerLine);
        content += '(';
        content += pdfEscape(paragraph.substr(0, cut));
        content += ") Tj T* ";
        paragraph = cut < paragraph.size() ? paragraph.substr(cut + 1) : "";
        ++lines;
      }
      content += "T* ";
      ++lines;
    }
    content += "ET BT /F1 10 Tf 290 40 Td (- ";
    content += std::to_string(page);
    content += " -) Tj ET";
    std::size_t contentObject = objects.size() + 2;
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                      "/Contents " + std::to_string(contentObject) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    kids += std::to_string(objects.size() - 1) + " 0 R ";
    bytes += objects[objects.size() - 2].size() + objects.back().size() + 40;
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page - 1) + " >>";
  std::string file = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  std::size_t xref = file.size();
  file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    file += line;
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << file;
}

std::string utf8Of(const std::string& latin1) {
  std::string utf8;
  for (char c : latin1) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      utf8.push_back(c);
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (b >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return utf8;
}

// The long text: chapters of kParagraphsPerChapter paragraphs under a heading, each
// paragraph a list of sentences (Latin-1).
struct ProseBlock {
  bool heading = false;
  std::vector<std::string> sentences;
};

std::vector<ProseBlock> makeProse() {
  std::mt19937 random(13);
  std::vector<ProseBlock> blocks;
  for (int paragraph = 0; paragraph < kProseParagraphs; ++paragraph) {
    if (paragraph % kParagraphsPerChapter == 0) {
      std::string title = sentence(random);
      title.pop_back();
      blocks.push_back({true, {"Kapitel " + std::to_string(paragraph / kParagraphsPerChapter + 1) + ": " + title}});
    }
    ProseBlock block;
    int sentences = 2 + static_cast<int>(random() % 4);
    for (int s = 0; s < sentences; ++s) block.sentences.push_back(sentence(random));
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::string joined(const std::vector<std::string>& sentences) {
  std::string text;
  for (const std::string& s : sentences) text += (text.empty() ? "" : " ") + s;
  return text;
}

std::string markdownOf(const std::vector<ProseBlock>& blocks) {
  std::string text;
  for (const ProseBlock& block : blocks) text += (block.heading ? "# " : "") + utf8Of(joined(block.sentences)) + "\n\n";
  return text;
}

std::string csvOf(const std::vector<ProseBlock>& blocks) {
  std::string text;
  for (const ProseBlock& block : blocks) {
    for (std::size_t i = 0; i < block.sentences.size(); ++i) text += (i ? ",\"" : "\"") + utf8Of(block.sentences[i]) + "\"";
    text += "\n";
  }
  return text;
}

// The UTF-8 text as quoted-printable lines of at most kQuotedPrintableLine characters.
std::string quotedPrintable(const std::string& utf8) {
  std::string out, line;
  auto flushLine = [&](bool soft) {
    out += line + (soft ? "=\n" : "\n");
    line.clear();
  };
  for (char c : utf8) {
    if (c == '\n') {
      flushLine(false);
      continue;
    }
    auto b = static_cast<unsigned char>(c);
    char code[4];
    std::snprintf(code, sizeof code, "=%02X", b);
    const std::string piece = b >= 0x80 || c == '=' ? std::string(code) : std::string(1, c);
    if (line.size() + piece.size() > kQuotedPrintableLine - 1) flushLine(true);
    line += piece;
  }
  if (!line.empty()) flushLine(false);
  return out;
}

std::string mailOf(const std::vector<ProseBlock>& blocks, std::size_t first, std::size_t end, int number) {
  std::string body;
  for (std::size_t i = first; i < end; ++i) body += utf8Of(joined(blocks[i].sentences)) + "\n\n";
  return "From: Benchmark <bench@example.org>\n"
         "To: Leser <reader@example.org>\n"
         "Subject: Benchmark Bericht " + std::to_string(number) + "\n"
         "Date: Mon, 1 Jan 2024 10:00:00 +0100\n"
         "Message-ID: <bench" + std::to_string(number) + "@example.org>\n"
         "MIME-Version: 1.0\n"
         "Content-Type: text/plain; charset=UTF-8\n"
         "Content-Transfer-Encoding: quoted-printable\n\n" +
         quotedPrintable(body);
}

void writeProse(const std::string& folder) {
  const std::vector<ProseBlock> blocks = makeProse();
  std::ofstream(folder + "/prose.md", std::ios::binary) << markdownOf(blocks);
  std::ofstream(folder + "/prose.csv", std::ios::binary) << csvOf(blocks);
  std::ofstream(folder + "/prose.eml", std::ios::binary) << mailOf(blocks, 0, blocks.size(), 1);
  std::string mbox;
  int number = 1;
  for (std::size_t first = 0; first < blocks.size(); first += kParagraphsPerMail, ++number)
    mbox += "From bench@example.org Mon Jan  1 10:00:00 2024\n" +
            mailOf(blocks, first, std::min(first + kParagraphsPerMail, blocks.size()), number) + "\n";
  std::ofstream(folder + "/prose.mbox", std::ios::binary) << mbox;
}

// Plain UTF-8 text of kDocumentChars characters for LibreOffice to turn into a .doc: the
// Word baseline (antiword) needs a document as Word itself writes it.
void writeText(const std::string& path) {
  std::mt19937 random(11);
  std::string text;
  while (text.size() < kDocumentChars) {
    for (int s = 0; s < 5; ++s) text += sentence(random) + " ";
    text += "\n\n";
  }
  std::ofstream(path, std::ios::binary) << utf8Of(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  writePdf(folder + "/pages100.pdf", kPages, 0);
  for (int megabytes : {10, 50, 100})
    writePdf(folder + "/pdf" + std::to_string(megabytes) + "mb.pdf", 0, std::size_t(megabytes) << 20);
  writeText(folder + "/large.txt");
  writeProse(folder);
  return 0;
}
