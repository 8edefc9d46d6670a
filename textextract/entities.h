// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of character references by the HTML reader's fixed entity table.
#pragma once

namespace tessaly {

inline constexpr int kEntityRowCount = 100;

// The byte (0..255) of the reference name (the text between "&" and ";"), matched
// case-sensitively against each row's name ("amp") and numeric form ("#38"); -1 when no
// row matches. Only "nbsp", "quot", "amp", "lt", "gt", the Latin-1 names of the bytes
// 161..255 and their decimal forms are known; "&nbsp;" and "&#32;" give a plain space,
// hexadecimal forms and any other value (such as "#160") give -1.
int decodeEntity(const char* name);

}  // namespace tessaly
