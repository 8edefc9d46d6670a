// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8, code page and UTF-16 conversions through the system's own converters.
#include "finder/win/wintext_win.h"

#include <windows.h>

#include <vector>

namespace tessaly {
namespace {

// Converts between 8-bit text and UTF-16 in two passes: a call without a buffer returns the
// length, and a second fills a string of that size. The public converters only fix the code page,
// while renderWindowText brings local values to UTF-8 by way of UTF-16, fills the source text and
// widens the result once.
std::wstring toWide(UINT codePage, const std::string& text) {
  // The system converter treats an input length of 0 as an error, so empty text returns early.
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string fromWide(UINT codePage, const std::wstring& text) {
  if (text.empty()) return {};
  // The length must be asked for, since one UTF-16 unit such as U+00FC takes two bytes in UTF-8.
  // Passing the input size keeps a terminator out of the count.
  const int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                      length, nullptr, nullptr);
  return narrow;
}

}  // namespace

std::wstring utf8ToWide(const std::string& text) { return toWide(CP_UTF8, text); }
std::wstring localToWide(const std::string& text) { return toWide(CP_ACP, text); }
std::string wideToLocal(const std::wstring& text) { return fromWide(CP_ACP, text); }

std::wstring renderWindowText(const WindowText& text) {
  std::vector<std::string> values;
  for (const TextArg& arg : text.args) {
    // Every value becomes UTF-8 first, so the message is filled in one encoding.
    values.push_back(arg.kind == TextArg::Kind::kLocal ? fromWide(CP_UTF8, localToWide(arg.text))
                                                        : arg.text);
  }
  return utf8ToWide(fillTextArgs(text.source, values));
}

}  // namespace tessaly
