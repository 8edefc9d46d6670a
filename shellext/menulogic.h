// SPDX-License-Identifier: GPL-3.0-or-later
// What the two context-menu extensions decide without the shell: which item a selected
// path gets, where the install root lies, and the command lines of the started programs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

enum class MenuItem {
  kNone,       // nothing is inserted (the menu result still reports one command ID)
  kIndex,      // "Tessaly KinIndex": build a DB of a folder
  kFind,       // "Tessaly Kinfold": find documents similar to a document
  kSummarize,  // "Tessaly Summarize": show the document in the viewer
};

// One extension's menu rules.
struct MenuRules {
  // Upper-case extensions with their dot, compared ignoring case as whole strings
  // against the text from the last '.' of the selected path to its end.
  std::vector<std::string_view> extensions;
  // True: a path that does not open as a file gets the index item, and one that opens
  // needs an accepted extension for the find item. False: the name alone decides, and
  // an accepted extension gives the summarize item.
  bool testsFileOpen = false;
};

// The index and find extension: eleven document types and the file test.
const MenuRules& finderMenuRules();
// The summarize extension: five document types, no file test.
const MenuRules& summarizeMenuRules();

// The item for `path`; `opensAsFile` is whether the path opened for reading in byte mode
// (only looked at when the rules test it).
MenuItem ChooseMenuItem(const MenuRules& rules, std::string_view path, bool opensAsFile);

// The menu text of an item ("Tessaly KinIndex", ...); empty for kNone.
std::string_view menuItemText(MenuItem item);

// True when the extension (text from the last '.') matches one of `extensions`: lower-
// cased byte by byte with the C library's mapping, equal length required.
bool hasAcceptedExtension(std::string_view path, const std::vector<std::string_view>& extensions);

// The install root for a DLL at `modulePath`: the path cut at its last '\' (dropping the
// file name), then cut again at the new last '\' (dropping the DLL's folder). None when
// the path has fewer than two '\', so a DLL in a drive's root folder starts nothing.
std::optional<std::string> InstallRootFromModulePath(std::string_view modulePath);

// The finder's command line, at most kCommandLineSize - 1 characters:
//   <root>\DeskLore\Kinfold.exe -x"<selected>" -t"<root>"
// None when either path holds a double quote (it could end the quoted value and add
// options of its own) or the line would not fit.
std::optional<std::string> BuildFinderCommandLine(std::string_view installRoot,
                                                  std::string_view selectedPath);

// The document viewer's command line, run in <root>\java\bin:
//   jrew -DFILE="<selected>" -classpath "<classes>" VorFrame
// where <classes> is <root>\DeskLore\VorSmall.jar; <root>\java\lib\rt.jar; and
// <root>\java\lib\SWINGALL.jar; joined without blanks.
// None under the same conditions as the finder's line.
std::optional<std::string> BuildViewerCommandLine(std::string_view installRoot,
                                                  std::string_view selectedPath);

// The folder the viewer starts in: <root>\java\bin.
std::string viewerFolder(std::string_view installRoot);

// Command lines are built in a buffer of this many characters, terminator included.
inline constexpr std::size_t kCommandLineSize = 2048;

}  // namespace tessaly
