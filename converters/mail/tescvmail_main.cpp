// SPDX-License-Identifier: GPL-3.0-or-later
// tescvmail INPUT OUTPUT: converts a mail message (.eml) or mailbox (.mbox) into HTML
// paragraphs, with the text of attached documents.
#include "converters/common/convertermain.h"
#include "converters/mail/mailconvert.h"

int main(int argc, char** argv) {
  return tessaly::runConverter(argc, argv, "tescvmail", tessaly::convertMailWithAttachments);
}
