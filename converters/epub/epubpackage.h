// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an EPUB's package: container.xml, the package document (OPF) with its
// manifest and spine, and the encryption list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "converters/common/conversion.h"

namespace tessaly {

class ZipArchive;

struct EpubBook {
  std::string title;               // the first dc:title, UTF-8; may be empty
  std::vector<std::string> pages;  // archive entry names of the spine's XHTML pages, in reading order
};

// Finds the package document through META-INF/container.xml and lists the spine's
// XHTML and HTML items (each once, at its first place; fragments dropped, relative
// paths resolved against the package document's folder, %XX escapes decoded). Items
// of other media types (images, SVG) are passed over. Encrypted when
// META-INF/encryption.xml names a page (font obfuscation alone is no encryption);
// Unreadable, naming the entry and the cause, when the container, the package document
// or its spine is missing or malformed. zip must be open.
ConversionOutcome readEpubBook(ZipArchive& zip, EpubBook& book);

// The archive path of href written in a file at basePath ("OEBPS/content.opf" +
// "../Text/a%20b.xhtml#x" = "Text/a b.xhtml"); empty when it leaves the archive.
std::string resolveEpubHref(std::string_view basePath, std::string_view href);

}  // namespace tessaly
