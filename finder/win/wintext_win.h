// SPDX-License-Identifier: GPL-3.0-or-later
// Text conversions of the Win32 finder window: the core's UTF-8 source texts and the
// system code page's 8-bit paths into the UTF-16 the window shows, and back.
#pragma once

#include <string>

#include "finder/kinfoldtexts.h"

namespace tessaly {

std::wstring utf8ToWide(const std::string& text);
// 8-bit text in the system's code page (paths, field texts) as UTF-16, and back; a
// character the code page lacks becomes '?'.
std::wstring localToWide(const std::string& text);
std::string wideToLocal(const std::wstring& text);

// `text` as the window shows it: the German source with its %n filled. kLocal values are
// converted from the system's code page; kSource values stand as they are.
std::wstring renderWindowText(const WindowText& text);

}  // namespace tessaly
