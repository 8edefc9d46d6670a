// SPDX-License-Identifier: GPL-3.0-or-later
// The tag scanner of the finder's record-list files and the CDATA and HTML-result rules.
#include "dbservices/tagscanner.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace tessaly {
namespace {

constexpr std::string_view kCdataOpening = "<![CDATA[";

char lowerCase(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

char upperCase(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Index of `name` among the field tags, or -1.
int fieldIndex(const TagSet& tags, std::string_view name) {
  for (std::size_t i = 0; i < tags.fieldTags.size(); ++i) {
    if (tags.fieldTags[i] == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

std::vector<ScannedRecord> scanRecords(std::string_view text, const TagSet& tags) {
  std::vector<ScannedRecord> records;
  ScannedRecord fields(tags.fieldTags.size());
  constexpr std::size_t kNoValue = std::string_view::npos;
  std::size_t valueStart = kNoValue;
  std::string name;

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<' || (i + 1 < text.size() && text[i + 1] == '!')) {
      ++i;
      continue;
    }
    const std::size_t tagStart = i;
    const std::size_t tagEnd = readTagName(text, i, name);
    const std::size_t afterTag = tagEnd < text.size() ? tagEnd + 1 : text.size();
    i = afterTag;

    const bool closing = !name.empty() && name[0] == '/';
    std::string_view bare = closing ? std::string_view(name).substr(1) : std::string_view(name);
    if (bare == tags.recordTag) {
      if (closing) {
        records.push_back(fields);
      }
      for (std::string& field : fields) {
        field.clear();
      }
      valueStart = kNoValue;
      continue;
    }
    int field = fieldIndex(tags, bare);
    if (field < 0) {
      continue;  // the list tag, "content/" and every unknown tag do nothing
    }
    if (!closing) {
      valueStart = afterTag;
    } else if (valueStart != kNoValue) {
      fields[static_cast<std::size_t>(field)] =
          std::string(text.substr(valueStart, tagStart - valueStart));
      valueStart = kNoValue;
    }
  }
  return records;
}

std::size_t readTagName(std::string_view text, std::size_t lessThan, std::string& name) {
  std::size_t j = lessThan + 1;
  while (j < text.size() && text[j] == ' ') {
    ++j;
  }
  name.clear();
  // Only the space ends a name: a tab or line break is part of it, as in the files
  // this reader has always accepted.
  while (j < text.size() && text[j] != ' ' && text[j] != '>') {
    name.push_back(lowerCase(text[j]));
    ++j;
  }
  while (j < text.size() && text[j] != '>') {
    ++j;
  }
  return j;
}

std::string stripCdata(std::string_view value) {
  std::size_t position = 0;
  std::size_t matched = 0;
  // The last character is never examined, so a bare "<![CDATA[" stays as it is.
  while (matched < kCdataOpening.size() && position + 1 < value.size()) {
    if (value[position] == ' ') {
      ++position;
    } else if (upperCase(value[position]) == kCdataOpening[matched]) {
      ++position;
      ++matched;
    } else {
      break;
    }
  }
  if (matched == kCdataOpening.size()) {
    value.remove_prefix(position);
  }
  while (!value.empty() && (value.back() == ' ' || value.back() == ']' || value.back() == '>')) {
    value.remove_suffix(1);
  }
  return std::string(value);
}

std::string deriveHtmlResult(std::string_view link, std::string_view tempFolder,
                             char separator) {
  std::size_t lastSeparator = link.find_last_of("\\/");
  std::string result(tempFolder);
  if (lastSeparator == std::string_view::npos) {
    // A bare file name: without a separator it would be glued to the folder's name.
    result.push_back(separator);
    lastSeparator = 0;
    result.append(link);
  } else {
    result.append(link.substr(lastSeparator));
  }
  // Only a '.' of the file name counts; one in the temp folder's path must not cut it.
  std::size_t fileNameStart = result.size() - (link.size() - lastSeparator);
  std::size_t dot = result.rfind('.');
  if (dot == std::string::npos || dot < fileNameStart) {
    result.append(".html");
  } else {
    result.erase(dot + 1);
    result.append("html");
  }
  return result;
}

std::string htmlResultOrDerived(std::string htmlresult, std::string_view link,
                                std::string_view tempFolder) {
  if (!htmlresult.empty()) {
    return htmlresult;
  }
  return deriveHtmlResult(link, tempFolder, platform::pathSeparator());
}

std::optional<std::string> readListFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerCase(a[i]) != lowerCase(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace tessaly
