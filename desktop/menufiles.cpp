// SPDX-License-Identifier: GPL-3.0-or-later
// Generates the file managers' action files from the action table and the menu rules.
#include "desktop/menufiles.h"

#include <vector>

#include "desktop/actions.h"
#include "desktop/execline.h"

namespace tessaly::desktop {
namespace {

// Builds the action files as text, fixed keys around values from the action table and the menu
// rules; saving them is left to the caller. Each public function first prepares the program path
// and the icon for its format, and returns none before composing anything if either is refused. It
// then writes the selection: folders for kIndex, MIME types or name patterns for the document
// items. Dolphin and Caja share desktopExec, while Nemo and Thunar need a program path quoted for
// a shell-like split.
std::string comment(MenuItem item) { return std::string(actionFor(item).tip); }

// Every item but kSummarize gets the finder's rules, kIndex included, so callers handle kIndex
// before they ask.
const MenuRules& documentRules(MenuItem item) {
  return item == MenuItem::kSummarize ? summarizeMenuRules() : finderMenuRules();
}

// {"a", "b"} gives "a;b;" with `trailing` and "a;b" without; an empty list gives an empty string
// either way.
std::string joined(const std::vector<std::string>& values, std::string_view separator,
                   bool trailing) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += values[i];
    if (trailing || i + 1 < values.size()) text += separator;
  }
  return text;
}

// The result refers into `programs` and must not outlive it. kIndex and kFind share the finder.
const std::string& programOf(MenuItem item, const ActionPrograms& programs) {
  return item == MenuItem::kSummarize ? programs.summary : programs.kinfold;
}

// The program and, for the finder, the "-x" glued to the path's field code: GLib and
// KIO quote the expanded path, so it stays one argument whatever it holds.
std::optional<std::string> desktopExec(MenuItem item, const ActionPrograms& programs) {
  std::optional<std::string> program = desktopExecArgument(programOf(item, programs));
  if (!program) return std::nullopt;
  // For kFind the line ends in " -x%f", so "/tmp/a b.txt" becomes -x'/tmp/a b.txt', a single
  // argument after the split.
  return *program + (item == MenuItem::kSummarize ? " %f" : " -x%f");
}

// An empty string means no icon was given and the key is left out; none means the icon cannot be
// written. Callers therefore test the optional, not the text.
std::optional<std::string> iconLine(const ActionPrograms& programs) {
  if (programs.icon.empty()) return std::string();
  // A newline would end the value and make the rest of the icon text a line of its own in the key
  // file.
  if (!isUtf8(programs.icon) || programs.icon.find('\n') != std::string::npos) {
    return std::nullopt;
  }
  return "Icon=" + programs.icon + "\n";
}

// One pass over the input, so the '&' of an entity just written is not escaped again: "a<b&c"
// gives "a&lt;b&amp;c". Bytes of non-ASCII letters pass through unchanged.
std::string xmlEscaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::optional<std::string> dolphinServiceMenu(MenuItem item, const ActionPrograms& programs) {
  std::optional<std::string> exec = desktopExec(item, programs);
  std::optional<std::string> icon = iconLine(programs);
  if (!exec || !icon) return std::nullopt;
  std::vector<std::string> types = item == MenuItem::kIndex
                                       ? std::vector<std::string>{"inode/directory"}
                                       : mimeTypes(documentRules(item));
  const ActionSpec& action = actionFor(item);
  std::string text = "[Desktop Entry]\nType=Service\n";
  text += "Name=" + std::string(menuItemText(item)) + "\n";
  text += "MimeType=" + joined(types, ";", true) + "\n";
  // The id listed here must equal the one in the "[Desktop Action ...]" group name below, which is
  // how the entry finds its action.
  text += "Actions=" + std::string(action.id) + ";\n";
  text += "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n";
  text += "X-KDE-Priority=TopLevel\n";
  text += "X-KDE-Protocols=file\n";
  text += "X-KDE-MaxNumberOfUrls=1\n";
  text += "\n[Desktop Action " + std::string(action.id) + "]\n";
  text += "Name=" + std::string(menuItemText(item)) + "\n";
  text += *icon;
  text += "Exec=" + *exec + "\n";
  return text;
}

std::optional<std::string> nemoAction(MenuItem item, const ActionPrograms& programs) {
  // Nemo quotes each URI in double quotes and splits the line like a shell would; a URI
  // holds no '"', '\' or blank, so it arrives whole.
  std::optional<std::string> tessaly = singleQuotedArgument(programs.tessaly);
  // Only a refusal matters here: the "Icon=" text is not used, since Nemo gets its own key below.
  std::optional<std::string> icon = iconLine(programs);
  if (!tessaly || !icon) return std::nullopt;
  const ActionSpec& action = actionFor(item);
  std::vector<std::string> extensions;
  if (item == MenuItem::kIndex) {
    extensions.push_back("dir");
  } else {
    for (const std::string& pattern : namePatterns(documentRules(item))) {
      extensions.push_back(pattern.substr(1));  // "*.htm" -> ".htm": Nemo matches suffixes
    }
  }
  std::string text = "[Nemo Action]\n";
  text += "Name=" + std::string(menuItemText(item)) + "\n";
  text += "Comment=" + comment(item) + "\n";
  // The id travels with the URI so that runAction can repeat the check on disk: a folder named
  // "Site.htm" also matches the suffix ".htm".
  text += "Exec=" + *tessaly + " desktop run " + std::string(action.id) + " %U\n";
  // Nemo shows theme icons only, by name.
  if (!programs.icon.empty() && programs.icon.find('/') == std::string::npos) {
    text += "Icon-Name=" + programs.icon + "\n";
  }
  text += "Selection=s\n";
  text += "Extensions=" + joined(extensions, ";", true) + "\n";
  text += "Quote=double\n";
  return text;
}

std::optional<std::string> cajaAction(MenuItem item, const ActionPrograms& programs) {
  std::optional<std::string> exec = desktopExec(item, programs);
  std::optional<std::string> icon = iconLine(programs);
  if (!exec || !icon) return std::nullopt;
  std::string text = "[Desktop Entry]\nType=Action\n";
  text += "Name=" + std::string(menuItemText(item)) + "\n";
  text += "Tooltip=" + comment(item) + "\n";
  text += *icon;
  text += "Profiles=main;\n";
  text += "\n[X-Action-Profile main]\n";
  text += "Name=" + std::string(menuItemText(item)) + "\n";
  text += "Exec=" + *exec + "\n";
  text += "Schemes=file;\n";
  // The first '=' ends the key and the second belongs to the value, which reads back as "=1".
  text += "SelectionCount==1\n";
  if (item == MenuItem::kIndex) {
    text += "MimeTypes=inode/directory;\n";
  } else {
    // This type takes in files of every kind but no folders; the name patterns below do the
    // narrowing.
    text += "MimeTypes=all/allfiles;\n";
    text += "Basenames=" + joined(namePatterns(documentRules(item)), ";", true) + "\n";
    text += "Matchcase=false\n";
  }
  return text;
}

std::optional<std::string> thunarAction(MenuItem item, const ActionPrograms& programs) {
  // Thunar puts each %f path in single quotes and splits the line like a shell would.
  std::optional<std::string> program = singleQuotedArgument(programOf(item, programs));
  // A newline in the icon is no obstacle here, as it is in the key files, so only the encoding is
  // checked.
  if (!program || !isUtf8(programs.icon)) return std::nullopt;
  std::string command = *program + (item == MenuItem::kSummarize ? " %f" : " -x%f");
  const ActionSpec& action = actionFor(item);
  std::string text = "<action>\n";
  text += "\t<icon>" + xmlEscaped(programs.icon) + "</icon>\n";
  text += "\t<name>" + xmlEscaped(menuItemText(item)) + "</name>\n";
  text += "\t<unique-id>" + std::string(action.id) + "</unique-id>\n";
  // Shell quoting came first and XML escaping comes last, because the reader undoes them in the
  // opposite order.
  text += "\t<command>" + xmlEscaped(command) + "</command>\n";
  text += "\t<description>" + xmlEscaped(comment(item)) + "</description>\n";
  if (item == MenuItem::kIndex) {
    text += "\t<patterns>*</patterns>\n\t<directories/>\n";
  } else {
    // Thunar compares patterns with the name's case, so both cases are listed.
    std::vector<std::string> patterns;
    for (const std::string& pattern : namePatterns(documentRules(item))) {
      patterns.push_back(pattern);
      std::string upper = pattern;
      // Only ASCII letters change: 'h' (104) becomes 'H' (72), so "*.htm" is also listed as
      // "*.HTM". A mixed-case name such as "main.Hpp" matches neither form.
      for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      patterns.push_back(upper);
    }
    text += "\t<patterns>" + joined(patterns, ";", false) + "</patterns>\n";
    // Both kinds are needed, since plain text and formats such as PDF fall under different ones.
    // Without <directories/>, a folder with a document's name gets no item.
    text += "\t<text-files/>\n\t<other-files/>\n";
  }
  text += "</action>\n";
  return text;
}

}  // namespace tessaly::desktop
