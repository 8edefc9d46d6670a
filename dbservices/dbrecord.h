// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's record of one DB: its folder, name and the date of its last build.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct DbRecord {
  std::string date;        // "DD.MM.20YY HH:MM:SS" of creation or last build
  std::string name;        // DB name (makeDbName), e.g. "Docs_Sub_mdx"
  std::string link;        // the indexed folder; the index lies in <link>/<name>
  std::string htmlresult;  // path of an HTML result page; normally empty
};

// All known DBs in file order.
using Catalogue = std::vector<DbRecord>;

}  // namespace tessaly
