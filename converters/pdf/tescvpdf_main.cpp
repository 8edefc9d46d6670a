// SPDX-License-Identifier: GPL-3.0-or-later
// tescvpdf INPUT OUTPUT: converts a PDF document into HTML paragraphs, page by page.
#include "converters/common/convertermain.h"
#include "converters/pdf/pdfconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvpdf", tessaly::convertPdfFile);
}
