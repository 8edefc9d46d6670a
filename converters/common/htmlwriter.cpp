// HTML output of the converters: paragraph cleaning, escaping and the file write.
#include "converters/common/htmlwriter.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tessaly {
namespace {

constexpr std::string_view kHead =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=iso-8859-1\"></head><body>\n";
constexpr std::string_view kTail = "</body></html>\n";
constexpr unsigned char kSoftHyphen = 0xAD;

// Bytes the readers must not see inside text: C0 controls, DEL and the C1 range, which is
// not printable in ISO-8859-1.
bool isSpaceLike(unsigned char b) { return b <= 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0) || b == 0xA0; }

}  // namespace

std::string cleanParagraph(std::string_view latin1Text) {
  std::string out;
  out.reserve(latin1Text.size());
  bool pendingSpace = false;
  for (char c : latin1Text) {
    auto b = static_cast<unsigned char>(c);
    if (b == kSoftHyphen) continue;
    if (isSpaceLike(b)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out.push_back(' ');
    pendingSpace = false;
    out.push_back(c);
  }
  return out;
}

std::string renderHtml(const std::vector<std::string>& paragraphs) {
  std::string html(kHead);
  for (const std::string& paragraph : paragraphs) {
    std::string text = cleanParagraph(paragraph);
    if (text.empty()) continue;
    html += "<p>";
    for (char c : text) {
      switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        default: html.push_back(c);
      }
    }
    html += "</p>\n";
  }
  html += kTail;
  return html;
}

bool writeWholeFile(const std::string& path, std::string_view content, std::string& error) {
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
      file.write(content.data(), static_cast<std::streamsize>(content.size()));
      file.close();
      if (file) return true;
    }
  }
  error = "cannot write " + path;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return false;
}

}  // namespace tessaly
