// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target of the finder's record-list readers: the first byte picks the file kind
// (catalogue, document list, result file), the rest is the damaged file's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dbservices/catalogue.h"
#include "dbservices/cataloguereader.h"
#include "dbservices/documentlist.h"
#include "dbservices/resultfile.h"

namespace {

bool sameEntries(const tessaly::Catalogue& a, const tessaly::Catalogue& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].date != b[i].date || a[i].name != b[i].name || a[i].link != b[i].link ||
        a[i].htmlresult != b[i].htmlresult) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      // A catalogue read, written out again and read back, as a rebuild would: whatever
      // the damage, what was read must be written so that it reads back cleanly and
      // whole, or the next edit would lose or mangle entries.
      tessaly::CatalogueReading first = tessaly::parseCatalogueText(text, "/opt/tessaly/tmp");
      tessaly::CatalogueReading again = tessaly::parseCatalogueText(
          tessaly::formatCatalogue(first.entries), "/opt/tessaly/tmp");
      if (!again.clean() || !sameEntries(first.entries, again.entries)) {
        std::abort();
      }
      break;
    }
    case 1:
      tessaly::parseDocumentList(text, "C:\\Prog\\tmp");
      break;
    default:
      tessaly::parseResultFile(text, "/opt/tessaly/tmp");
      break;
  }
  return 0;
}
