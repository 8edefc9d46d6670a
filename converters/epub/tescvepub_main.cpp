// SPDX-License-Identifier: GPL-3.0-or-later
// tescvepub INPUT OUTPUT: converts an EPUB book into HTML paragraphs.
#include "converters/common/convertermain.h"
#include "converters/epub/epubconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvepub", tessaly::convertEpubFile);
}
