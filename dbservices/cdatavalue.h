// SPDX-License-Identifier: GPL-3.0-or-later
// How the catalogue writes a value into CDATA sections and reads it back exactly.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// `value` in one CDATA section, or in several where it holds "]]>": each "]]>" is
// split between its "]]" and its ">" ("a]]>b" gives "<![CDATA[a]]]]><![CDATA[>b]]>").
// Values without "]]>" are written exactly as "<![CDATA[" value "]]>".
std::string encodeCdataValue(std::string_view value);

// The value of a field's raw text (what stands between its tags). Clean forms, which
// return true: bare text without "<!", taken as it is; a run of CDATA sections, blanks
// around it allowed, joined; one CDATA wrapper around text that holds "]]>" (as values
// were written before they were split), stripped exactly. Anything else is read by
// the old rule (stripCdata) and returns false.
bool decodeCdataValue(std::string_view raw, std::string& decoded);

}  // namespace tessaly
