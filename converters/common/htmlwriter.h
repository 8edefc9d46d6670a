// Writes converted text as an ISO-8859-1 HTML file with one <p> element per paragraph.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The paragraph as it goes into the file: runs of white space and control bytes folded
// to one space, leading and trailing space removed, soft hyphens (byte 173) dropped.
// An empty result means the paragraph holds no visible text.
std::string cleanParagraph(std::string_view latin1Text);

// The whole HTML document: a fixed head naming the character set, then one line
// "<p>text</p>" per non-empty cleaned paragraph with "&", "<" and ">" written as
// "&amp;", "&lt;" and "&gt;"; every other byte is written as it is.
std::string renderHtml(const std::vector<std::string>& paragraphs);

// Writes content to path (created or truncated). On any failure the partly written
// file is removed and false is returned with a reason in error.
bool writeWholeFile(const std::string& path, std::string_view content, std::string& error);

}  // namespace tessaly
