// SPDX-License-Identifier: GPL-3.0-or-later
// A mail header block: unfolded fields, and the structured values MIME reads from them
// (content type with its parameters, disposition, transfer encoding).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly {

// One header field, unfolded: the line breaks of continuation lines removed, the name
// as written (compare without letter case), the value without leading blanks.
struct HeaderField {
  std::string name;
  std::string value;
};

// The fields of a header block (everything before the first empty line, which the caller
// has cut off). A line that is neither a field nor a continuation is skipped. At most
// kMaxHeaderFields fields are kept; further ones are dropped.
inline constexpr std::size_t kMaxHeaderFields = 1000;
std::vector<HeaderField> parseHeaderBlock(std::string_view block);

// The value of the first field called name (letter case ignored), or empty.
std::string_view findHeader(const std::vector<HeaderField>& fields, std::string_view name);

// True when a line can begin a header block: "name:" with a name of printable ASCII
// without blanks.
bool looksLikeHeaderLine(std::string_view line);

// A Content-Type or Content-Disposition value: the leading token in lower case
// ("text/plain", "attachment") and its parameters, names in lower case. Quoted values
// lose their quotes and backslash escapes; parameters split into numbered pieces
// ("name*0", "name*1*") are joined; extended values ("name*=utf-8''%C3%A4") are
// percent-decoded and keep their charset in extendedCharset for the caller to decode.
struct StructuredValue {
  std::string token;
  struct Parameter {
    std::string name;
    std::string value;
    std::string extendedCharset;  // empty unless the value was written in extended form
  };
  std::vector<Parameter> parameters;

  // The parameter's value, or empty when it is missing.
  const Parameter* find(std::string_view name) const;
};
StructuredValue parseStructuredValue(std::string_view value);

// Lower-case ASCII copy of text.
std::string lowerAscii(std::string_view text);

// text without blanks, tabs and line ends at either end.
std::string_view trimBlanks(std::string_view text);

}  // namespace tessaly
