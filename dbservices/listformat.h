// SPDX-License-Identifier: GPL-3.0-or-later
// Line layout shared by the finder's XML list files (catalogue and document list): the
// line end, the header lines and one line of pieces.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// Every line of a list file the finder writes ends with LF, the text-file convention
// here; the readers take CR LF (as written on Windows) and LF alike, so files move
// between the two systems.
inline constexpr std::string_view kListLineEnd = "\n";

inline constexpr std::string_view kListHeaderStart =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

// Appends a, b and c and the line end to `text`.
void appendListLine(std::string& text, std::string_view a, std::string_view b = {},
                    std::string_view c = {});

// Appends the header lines every list file of the finder starts with: the XML
// declaration, the generator comment, "<!DOCTYPE listTag SYSTEM "dtdFile">" and the
// opening list tag "<listTag>".
void appendListHeader(std::string& text, std::string_view listTag, std::string_view dtdFile);

}  // namespace tessaly
