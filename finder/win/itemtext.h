// SPDX-License-Identifier: GPL-3.0-or-later
// The line a plain list shows for an HTML list item: its visible text up to the first
// block (the item's hidden details), without tags.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// The text of `html` before its first DIV, TABLE, TR, P or BR, with every other tag
// removed, the references &amp; &lt; &gt; &quot; &nbsp; and &#N; decoded (&nbsp; as a
// blank), runs of white space folded to one blank and the ends trimmed. Bytes stay in
// the system's 8-bit encoding; an unknown or unterminated reference and a '<' without
// its '>' are kept as text, so damaged markup still shows something.
std::string itemVisibleText(std::string_view html);

}  // namespace tessaly
