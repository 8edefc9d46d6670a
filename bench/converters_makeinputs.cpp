// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmark inputs of the converters: PDFs of one column of paragraphs with a
// running header and page numbers (100 pages, and 10, 50 and 100 MB for the memory
// comparison) and a 3 MB text that the benchmark script turns into a Word 97-2003
// document with LibreOffice.
//   converters_makeinputs OUTPUT_FOLDER
//     -> OUTPUT_FOLDER/pages100.pdf, pdf10mb.pdf, pdf50mb.pdf, pdf100mb.pdf, large.txt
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

// Plain UTF-8 text of kDocumentChars characters for LibreOffice to turn into a .doc: the
// Word baseline (antiword) needs a document as Word itself writes it.
void writeText(const std::string& path) {
  std::mt19937 random(11);
  std::string text;
  while (text.size() < kDocumentChars) {
    for (int s = 0; s < 5; ++s) text += sentence(random) + " ";
    text += "\n\n";
  }
  std::string utf8;
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      utf8.push_back(c);
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (b >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  std::ofstream(path, std::ios::binary) << utf8;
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
  return 0;
}
