// SPDX-License-Identifier: GPL-3.0-or-later
// The summary tooltip extension object of TessalyT: IPersistFile::Load takes the
// document path, IQueryInfo::GetInfoTip answers with its summary.
#pragma once

#include <windows.h>

namespace tessaly::shell {

// Creates a tooltip object that answers `dualInterface` besides IDispatch, IPersistFile
// and IQueryInfo, and asks it for `iid`. Apartment-threaded.
HRESULT createInfoTipExtension(REFIID dualInterface, REFIID iid, void** object);

}  // namespace tessaly::shell
