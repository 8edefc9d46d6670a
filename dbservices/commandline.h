// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's command line: "-x<path>" names the folder or document, "-t<root>" the
// install root. Two forms: the raw Windows command line and an argument vector.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct FinderCommandLine {
  bool hasDocument = false;  // false when the line does not begin with "-x": no DB to show
  std::string documentPath;  // the -x value: a folder (index mode) or a document (find mode)
  std::string installRoot;   // the -t value; empty when missing
};

// The raw command line as Windows hands it over, without the program name, e.g.
// -x"C:\Docs\Sub" -t"C:\Programme\Tessaly". A quoted -x value ends at the next '"', an
// unquoted one at the next blank. After the value, the next '-' followed by 't' starts
// the install root, which is the rest of the line without its quotation marks; a '-'
// followed by anything else makes the rest of the line from that '-' the install root.
// A closing '"' at the end of the line is dropped only when it is there, so an
// unquoted -t value after a quoted -x value keeps its last character.
FinderCommandLine parseWindowsCommandLine(std::string_view line);

// The argument vector form of POSIX systems (without the program name): the argument
// that begins with "-x" gives the document path and the one that begins with "-t" the
// install root, each its rest unchanged; the first of each counts. Without a "-x"
// argument there is no document.
FinderCommandLine parseFinderArguments(const std::vector<std::string>& arguments);

}  // namespace tessaly
