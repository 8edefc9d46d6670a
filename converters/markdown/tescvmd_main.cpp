// SPDX-License-Identifier: GPL-3.0-or-later
// tescvmd INPUT OUTPUT: converts a Markdown document into HTML paragraphs.
#include "converters/common/convertermain.h"
#include "converters/markdown/markdownconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvmd", tessaly::convertMarkdownFile);
}
