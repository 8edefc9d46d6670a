// SPDX-License-Identifier: GPL-3.0-or-later
// tescvoox INPUT OUTPUT: converts a Word, Excel or PowerPoint document of the XML formats
// (.docx, .xlsx, .pptx and their macro and template forms) into HTML paragraphs.
#include "converters/common/convertermain.h"
#include "converters/ooxml/ooxmlconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvoox", tessaly::convertOoxmlFile);
}
