// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the uca.xml merge: any user file. When the merge accepts it, taking our
// actions out again must give what taking them out of the user's file gives (the user's
// own entries survive), and a second install must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/ucamerge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string userFile(reinterpret_cast<const char*>(data), size);
  static const std::vector<std::string> ours = {
      "<action>\n\t<name>Tessaly Kinfold</name>\n\t<unique-id>tessaly-kinfold</unique-id>\n"
      "\t<command>'/opt/t/Kinfold' -x%f</command>\n</action>\n"};
  tessaly::desktop::UcaEdit installed = tessaly::desktop::addOwnActions(userFile, ours);
  tessaly::desktop::UcaEdit removedFromUser = tessaly::desktop::removeOwnActions(userFile);
  if (!installed.ok) return 0;
  tessaly::desktop::UcaEdit removed = tessaly::desktop::removeOwnActions(installed.text);
  if (!removed.ok) std::abort();  // our own output must read back
  if (removedFromUser.ok && removed.text != removedFromUser.text) std::abort();
  tessaly::desktop::UcaEdit again = tessaly::desktop::addOwnActions(installed.text, ours);
  if (!again.ok || again.text != installed.text) std::abort();
  return 0;
}
