// Fuzz target of the finder's record-list readers: the first byte picks the file kind
// (catalogue, document list, result file), the rest is the damaged file's text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "finder/catalogue.h"
#include "finder/documentlist.h"
#include "finder/resultfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      // A catalogue read, written out again and read back, as a rebuild would.
      tessaly::Catalogue catalogue = tessaly::parseCatalogue(text, "/opt/tessaly/tmp");
      tessaly::parseCatalogue(tessaly::formatCatalogue(catalogue), "/opt/tessaly/tmp");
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
