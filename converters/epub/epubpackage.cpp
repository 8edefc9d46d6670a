// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an EPUB's container.xml, package document and encryption list.
#include "converters/epub/epubpackage.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "converters/xml/xmlreader.h"
#include "converters/zip/ziparchive.h"

namespace tessaly {
namespace {

// Works out which pages a book has and in what order. readEpubBook runs three steps and stops at
// the first that fails: findPackagePath yields the package's entry name, readPackage fills the
// title and pages, and checkEncryption looks for those pages in the encryption list. The order is
// fixed, as each step uses what the one before it found. Hrefs and encryption URIs both pass
// through resolveEpubHref, so that the same entry gives the same string. A default
// ConversionOutcome means success.
constexpr std::string_view kContainerNs = "urn:oasis:names:tc:opendocument:xmlns:container";
constexpr std::string_view kOpfNs = "http://www.idpf.org/2007/opf";
constexpr std::string_view kDcNs = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kXmlEncNs = "http://www.w3.org/2001/04/xmlenc#";

ConversionOutcome unreadable(std::string message) {
  return ConversionOutcome::failed(ConversionStatus::Unreadable, std::move(message));
}

// Callers deal with kMissing first, because its meaning depends on the entry: without a container
// or package the book is refused, while without an encryption list nothing is encrypted.
ConversionOutcome fromZip(const ZipStatus& status) {
  return ConversionOutcome::failed(
      status.code == ZipError::kEncrypted ? ConversionStatus::Encrypted : ConversionStatus::Unreadable,
      status.message);
}

// Gives -1 for anything but a hex digit, which callers must rule out before they calculate with
// the result.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One manifest entry, filed under its id; href is kept as written and resolved only for items the
// spine names.
struct ManifestItem {
  std::string href;
  std::string mediaType;
};

// The package document's path: the first rootfile of the package media type, or the
// first rootfile at all.
ConversionOutcome findPackagePath(ZipArchive& zip, std::string& path) {
  std::string xml;
  ZipStatus status = zip.read("META-INF/container.xml", xml);
  if (status.code == ZipError::kMissing) return unreadable("not an EPUB: the archive has no META-INF/container.xml");
  if (!status) return fromZip(status);
  XmlReader reader(xml);
  // The fallback is used only after the whole file is read, since a rootfile with the right media
  // type may still follow.
  std::string anyRootfile;
  while (true) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kError) return unreadable("META-INF/container.xml: " + reader.errorMessage());
    if (event == XmlEvent::kEnd) break;
    if (event == XmlEvent::kStartElement && reader.is(kContainerNs, "rootfile")) {
      std::string fullPath = reader.attribute({}, "full-path").value_or("");
      if (fullPath.empty()) continue;
      if (reader.attribute({}, "media-type").value_or("") == "application/oebps-package+xml") {
        path = fullPath;
        return {};
      }
      if (anyRootfile.empty()) anyRootfile = fullPath;
    }
  }
  if (anyRootfile.empty()) return unreadable("META-INF/container.xml names no package document");
  path = anyRootfile;
  return {};
}

// Collects manifest and spine in one pass and joins them only after the end of the document, so
// their order in the file does not matter. On failure, book may already hold a title.
ConversionOutcome readPackage(ZipArchive& zip, const std::string& packagePath, EpubBook& book) {
  std::string xml;
  ZipStatus status = zip.read(packagePath, xml);
  if (status.code == ZipError::kMissing) {
    return unreadable("damaged EPUB: the package document " + packagePath + " is missing");
  }
  if (!status) return fromZip(status);
  std::unordered_map<std::string, ManifestItem> manifest;
  std::vector<std::string> spine;  // idrefs
  // titleDone stays set after the first dc:title ends, so later titles are not appended to it.
  // spineSeen tells a missing spine from an empty one.
  bool inTitle = false, titleDone = false, spineSeen = false;
  XmlReader reader(xml);
  while (true) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kError) return unreadable(packagePath + ": " + reader.errorMessage());
    if (event == XmlEvent::kEnd) break;
    if (event == XmlEvent::kStartElement) {
      if (reader.is(kOpfNs, "item")) {
        std::string id = reader.attribute({}, "id").value_or("");
        // The first item of an id wins. Items without an id are dropped, so an itemref without
        // idref, stored as an empty string, finds no match.
        if (!id.empty() && manifest.find(id) == manifest.end()) {
          manifest.emplace(std::move(id), ManifestItem{reader.attribute({}, "href").value_or(""),
                                                       reader.attribute({}, "media-type").value_or("")});
        }
      } else if (reader.is(kOpfNs, "spine")) {
        spineSeen = true;
      } else if (reader.is(kOpfNs, "itemref")) {
        spine.push_back(reader.attribute({}, "idref").value_or(""));
      } else if (reader.is(kDcNs, "title") && !titleDone) {
        inTitle = true;
      }
    } else if (event == XmlEvent::kEndElement) {
      if (reader.is(kDcNs, "title") && inTitle) {
        inTitle = false;
        titleDone = true;
      }
    } else if (event == XmlEvent::kText && inTitle) {
      book.title += reader.text();
    }
  }
  // An empty spine passes here and leaves pages empty.
  if (!spineSeen) return unreadable("damaged EPUB: " + packagePath + " has no spine");
  std::unordered_set<std::string> listed;
  for (const std::string& idref : spine) {
    auto item = manifest.find(idref);
    if (item == manifest.end()) continue;
    const std::string& type = item->second.mediaType;
    if (type != "application/xhtml+xml" && type != "text/html") continue;
    std::string path = resolveEpubHref(packagePath, item->second.href);
    // The path is empty for an href that is blank, only a fragment, or leads out of the archive.
    // Repeats are judged by path, not id: items for ch1.xhtml#a and ch1.xhtml#b give one page.
    if (path.empty() || !listed.insert(path).second) continue;
    book.pages.push_back(std::move(path));
  }
  return {};
}

// Encrypted when encryption.xml names a page; obfuscated fonts are named there too and
// are read by any reading system, so they do not count.
ConversionOutcome checkEncryption(ZipArchive& zip, const EpubBook& book) {
  std::string xml;
  ZipStatus status = zip.read("META-INF/encryption.xml", xml);
  if (status.code == ZipError::kMissing) return {};
  if (!status) return fromZip(status);
  XmlReader reader(xml);
  while (true) {
    const XmlEvent event = reader.next();
    if (event == XmlEvent::kError) return unreadable("META-INF/encryption.xml: " + reader.errorMessage());
    if (event == XmlEvent::kEnd) return {};
    if (event == XmlEvent::kStartElement && reader.is(kXmlEncNs, "CipherReference")) {
      // Paths in encryption.xml are relative to the archive's root.
      const std::string path = resolveEpubHref("", reader.attribute({}, "URI").value_or(""));
      // An exact comparison of decoded names: the URI "OEBPS/a%20b.xhtml" matches the page
      // "OEBPS/a b.xhtml". A missing URI resolves to an empty path, which pages does not contain.
      if (std::find(book.pages.begin(), book.pages.end(), path) != book.pages.end()) {
        return ConversionOutcome::failed(ConversionStatus::Encrypted,
                                         "encrypted EPUB: " + path + " is protected (DRM)");
      }
    }
  }
}

}  // namespace

std::string resolveEpubHref(std::string_view basePath, std::string_view href) {
  // Cut before decoding, so that an escaped # stays part of the name: "a%23b.xhtml#x" becomes
  // "a#b.xhtml". Without a fragment, find gives npos and substr keeps everything.
  href = href.substr(0, href.find('#'));
  std::string decoded;
  for (std::size_t i = 0; i < href.size(); ++i) {
    // Both digits must be present and valid, otherwise the % is kept literally. For %20 the byte
    // is 2 * 16 + 0 = 32, a blank.
    if (href[i] == '%' && i + 2 < href.size() && hexValue(href[i + 1]) >= 0 && hexValue(href[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hexValue(href[i + 1]) * 16 + hexValue(href[i + 2])));
      i += 2;
    } else {
      decoded.push_back(href[i]);
    }
  }
  if (decoded.empty()) return {};
  std::vector<std::string> segments;
  std::string_view start = decoded;
  if (start.front() == '/') {
    start.remove_prefix(1);  // from the archive's root
  } else {
    const std::size_t slash = basePath.rfind('/');
    // Drops the file name: "OEBPS/content.opf" leaves "OEBPS", and a base without a slash leaves
    // no folder.
    std::string_view folder = slash == std::string_view::npos ? std::string_view() : basePath.substr(0, slash);
    while (!folder.empty()) {
      const std::size_t next = folder.find('/');
      segments.emplace_back(folder.substr(0, next));
      if (next == std::string_view::npos) break;
      folder.remove_prefix(next + 1);
    }
  }
  while (!start.empty()) {
    const std::size_t next = start.find('/');
    const std::string_view segment = start.substr(0, next);
    // Splitting works on the decoded text, so an escaped slash or ".." acts like a plain one. A
    // ".." with no folder left to drop ends in an empty result.
    if (segment == "..") {
      if (segments.empty()) return {};
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.emplace_back(segment);
    }
    if (next == std::string_view::npos) break;
    start.remove_prefix(next + 1);
  }
  std::string path;
  for (const std::string& segment : segments) {
    // The slash goes between segments only, so the path has no leading slash, like the entry names
    // it is compared with.
    if (!path.empty()) path.push_back('/');
    path += segment;
  }
  return path;
}

// book has to be empty on entry, because the title and the pages are appended to it.
ConversionOutcome readEpubBook(ZipArchive& zip, EpubBook& book) {
  std::string packagePath;
  if (ConversionOutcome found = findPackagePath(zip, packagePath); found.status != ConversionStatus::Converted) {
    return found;
  }
  if (ConversionOutcome read = readPackage(zip, packagePath, book); read.status != ConversionStatus::Converted) {
    return read;
  }
  return checkEncryption(zip, book);
}

}  // namespace tessaly
