// SPDX-License-Identifier: GPL-3.0-or-later
// tescvodf INPUT OUTPUT: converts an OpenDocument text, spreadsheet or presentation into
// HTML paragraphs.
#include "converters/common/convertermain.h"
#include "converters/odf/odfconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvodf", tessaly::convertOdfFile);
}
