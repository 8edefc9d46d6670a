// SPDX-License-Identifier: GPL-3.0-or-later
// Merging our custom actions into Thunar's uca.xml and taking them out again, as text
// edits that leave every byte of the user's own actions, comments and layout in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly::desktop {

// The outcome of an edit: the new file text, or the reason the file was left alone.
struct UcaEdit {
  bool ok = false;
  std::string text;    // the whole new file when ok
  std::string reason;  // why not, when !ok
};

// The unique ids of our actions start with this; the user's actions never do.
inline constexpr std::string_view kOwnActionIdPrefix = "tessaly-";

// Adds `actions` (complete <action> elements) at the end of the <actions> root of
// `userFile`, after taking out any earlier copies of our actions, so installing twice
// gives the same file. An empty `userFile` gives a new file holding only our actions.
// Refuses (ok false) text that is not a well-formed <actions> document as far as this
// scanner can tell: unbalanced tags, another root, an unterminated comment or section.
UcaEdit addOwnActions(std::string_view userFile, const std::vector<std::string>& actions);

// Takes out every <action> directly below the root whose <unique-id> starts with
// kOwnActionIdPrefix, with the blank space before it on its line and the line break after
// it. Everything else stays byte for byte. Refuses what addOwnActions refuses.
UcaEdit removeOwnActions(std::string_view userFile);

}  // namespace tessaly::desktop
