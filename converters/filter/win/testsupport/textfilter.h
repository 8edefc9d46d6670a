// SPDX-License-Identifier: GPL-3.0-or-later
// The class identifiers of the test search filter (TesTextFilter.dll), shared by the DLL
// and the tests that register it.
#pragma once

namespace tessaly::testing {

// The filter class the DLL serves, and a persistent handler that names it.
inline constexpr const char* kTextFilterClass = "{6F1B2C3D-4E5A-4B6C-8D7E-9F0A1B2C3D4E}";
inline constexpr const char* kTextFilterHandler = "{6F1B2C3D-4E5A-4B6C-8D7E-9F0A1B2C3D4F}";

}  // namespace tessaly::testing
