// Item markup of the DB list and the result list, with escaping and file URLs.
#include "finder/gui/itemmarkup.h"

#include <array>
#include <cctype>

#include "platform/files.h"

namespace tessaly {
namespace {

// Builds the HTML of single list items as strings and keeps no state between calls. The two markup
// functions at the end put the smaller helpers together. A path meant for an attribute goes
// through fileUrl and then escapeHtml, and text meant for a cell goes through escapeHtml alone, or
// through latin1ToUtf8 first when it is hit content. The name and the folder of a hit both come
// from a split at the last separator of its link.
std::string_view::size_type lastSeparator(std::string_view link) {
  // The index stays one ahead of the character it tests, so the unsigned counter can stop at 0; an
  // empty link skips the loop.
  for (std::string_view::size_type i = link.size(); i > 0; --i) {
    if (platform::isPathSeparator(link[i - 1])) {
      return i - 1;
    }
  }
  return std::string_view::npos;
}

bool urlSafe(unsigned char c) {
  if (std::isalnum(c) != 0) {
    return true;
  }
  // '%' is left out on purpose of the encoding: a literal one must become %25 or it would read as
  // the start of an escape. '&' is kept, so the URL still needs escapeHtml inside an attribute.
  static constexpr std::string_view kSafe = "-._~/!$&'()*+,;=:@";
  return kSafe.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // One pass over the input, so the '&' of an inserted reference is not escaped again. The
    // apostrophe passes through, which means attributes filled with this text must be delimited by
    // double quotes.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // Two bytes cover all of 0x80 to 0xFF: the top two bits go into the lead byte, the low six
      // into the second. 0xFC gives 0xC0|3 = 0xC3 and 0x80|0x3C = 0xBC.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::string fileUrl(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  // The third slash leaves the host part empty; without it "rel/x.txt" would name "rel" as the
  // host.
  if (path.empty() || !platform::isPathSeparator(path.front())) {
    out += '/';
  }
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (urlSafe(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string fileNamePart(std::string_view link) {
  auto separator = lastSeparator(link);
  // A link ending in a separator gives an empty name, as substr may start at the very end.
  return std::string(separator == std::string_view::npos ? link : link.substr(separator + 1));
}

std::string directoryPart(std::string_view link) {
  auto separator = lastSeparator(link);
  if (separator == std::string_view::npos) {
    return {};
  }
  // A file in the root folder has the root as its folder, not an empty text.
  return std::string(separator == 0 ? link.substr(0, 1) : link.substr(0, separator));
}

bool showsSummary(std::string_view fileName) {
  auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos) {
    return false;
  }
  std::string extension;
  // The dot stays in the extension, so "a." yields "." and matches nothing.
  for (char c : fileName.substr(dot)) {
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static constexpr std::array<std::string_view, 5> kWithSummary = {".htm", ".html", ".pdf",
                                                                   ".doc", ".txt"};
  for (std::string_view candidate : kWithSummary) {
    if (extension == candidate) {
      return true;
    }
  }
  return false;
}

std::string dbItemMarkup(std::string_view programFolder, std::string_view name,
                         std::string_view link, std::string_view date) {
  std::string icon = std::string(programFolder) + "/folder.gif";
  return "<IMG SRC=\"" + escapeHtml(fileUrl(icon)) + "\" WIDTH=16 HEIGHT=16><SPAN>&nbsp;" +
         escapeHtml(name) +
         "</SPAN><DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE><TR><TD "
         "WIDTH=\"100\">Directory</TD><TD WIDTH=\"100%\">" +
         escapeHtml(link) + "</TD></TR><TR><TD WIDTH=\"100\">Datum</TD><TD WIDTH=\"100%\">" +
         escapeHtml(date) + "</TD></TR></TABLE></DIV>";
}

std::string hitItemMarkup(std::string_view programFolder, std::string_view vote,
                          std::string_view link, std::string_view content) {
  std::string fileName = fileNamePart(link);
  std::string directory = directoryPart(link);
  std::string icon = std::string(programFolder) + "/file.gif";
  static constexpr std::string_view kLabelStart = "<TR><TD WIDTH=\"100\"><FONT color=\"#006000\">";
  static constexpr std::string_view kLabelEnd = "</FONT></TD></TR><TR><TD WIDTH=\"100%\">";

  std::string markup = "<IMG SRC=\"" + escapeHtml(fileUrl(icon)) + "\" WIDTH=16 HEIGHT=16>";
  markup += "<SPAN> [" + escapeHtml(vote) + "%] " + escapeHtml(fileName) + "</SPAN>";
  markup += "<DIV CLASS=\"INFODIV\" STYLE=\"display:none\"><TABLE>";
  if (showsSummary(fileName)) {
    // Only the content is converted; link and file name are already UTF-8, and converting them
    // would encode their bytes twice.
    markup += std::string(kLabelStart) + "[Summary]" + std::string(kLabelEnd) +
              escapeHtml(latin1ToUtf8(content)) + "</TD></TR>";
  }
  markup += std::string(kLabelStart) + "[File]" + std::string(kLabelEnd) + "<A HREF=\"" +
            escapeHtml(fileUrl(link)) + "\" target=\"_blank\">" + escapeHtml(fileName) +
            "</A></TD></TR>";
  markup += std::string(kLabelStart) + "[Directory]" + std::string(kLabelEnd) + "<A HREF=\"" +
            escapeHtml(fileUrl(directory)) + "\" target=\"_blank\">" + escapeHtml(directory) +
            "</A></TD></TR></TABLE></DIV>";
  return markup;
}

}  // namespace tessaly
