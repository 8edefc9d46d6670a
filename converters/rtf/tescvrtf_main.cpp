// SPDX-License-Identifier: GPL-3.0-or-later
// tescvrtf INPUT OUTPUT: converts an RTF document into HTML paragraphs.
#include "converters/common/convertermain.h"
#include "converters/rtf/rtfconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvrtf", tessaly::convertRtfFile);
}
