// SPDX-License-Identifier: GPL-3.0-or-later
// tescvpdf INPUT OUTPUT on Windows: converts a PDF into HTML paragraphs through the search
// filter that an installed PDF reader registers.
#include "converters/common/convertermain.h"
#include "converters/filter/win/filterconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvpdf", tessaly::convertWithSearchFilter);
}
