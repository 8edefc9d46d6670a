// SPDX-License-Identifier: GPL-3.0-or-later
// tescvwrd INPUT OUTPUT: converts a Word 97-2003 document into HTML paragraphs.
#include "converters/common/convertermain.h"
#include "converters/word/wordconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvwrd", tessaly::convertWordFile);
}
