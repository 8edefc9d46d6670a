// SPDX-License-Identifier: GPL-3.0-or-later
// EPUB conversion: reading order, page text, the title, refusals on built books; the
// committed fixtures byte for byte and their words against the source text.
#include "converters/epub/epubconvert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "converters/common/htmlwriter.h"
#include "converters/common/testsupport/sourcewords.h"
#include "converters/epub/epubpackage.h"
#include "converters/zip/testsupport/zipwriter.h"

namespace tessaly {
namespace {

using Paragraphs = std::vector<std::string>;
using testsupport::ZipWriter;

// Most tests build a small EPUB in memory, convert it and compare status, message and paragraphs
// with literal expectations; the last two suites do so with whole books read from disk. Book and
// the page and opf helpers write the XML, ZipWriter packs it, and convert runs convertEpub into a
// ParagraphList and returns the result as one value. Markup goes in as UTF-8, while the expected
// paragraphs are Latin-1. The tests share only constants and helpers, so they can run in any
// order.
const std::filesystem::path kTestData = std::filesystem::path(TESSALY_SOURCE_DIR) / "converters" / "testdata" / "epub";

// An archive that uses this container must store its package as OEBPS/content.opf, and relative
// hrefs in that package start from OEBPS/. One refusal case leaves the package out and expects
// this path in the message.
constexpr const char* kContainer =
    "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// The head carries a title and a style rule that no expected list contains, so each test built on
// this helper also checks that the head is left out. The body goes in unescaped, which lets a test
// pass broken markup.
std::string page(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
         "<head><title>Seitentitel</title><style>p { color: red; }</style></head><body>" +
         std::string(body) + "</body></html>";
}

// All three arguments are pasted in as raw XML. An empty title still writes a dc:title element,
// which reads back as an empty string.
std::string opf(std::string_view title, std::string_view manifest, std::string_view spine) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
         "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
         std::string(title) + "</dc:title></metadata><manifest>" + std::string(manifest) + "</manifest><spine>" +
         std::string(spine) + "</spine></package>";
}

// A book with one page per entry of pages (archive name, body), all in the manifest in
// the order given and in the spine in the order spine names their ids.
struct Book {
  // Shows up as the first expected paragraph unless a test clears it or the first page already
  // starts with it.
  std::string title = "Buch";
  std::vector<std::pair<std::string, std::string>> pages;  // path below OEBPS/, body
  // Raw itemref elements; the idref of a page is its file name without the folder.
  std::string spine;
  // Raw item elements put before those made from pages. The reader keeps the first item of an id,
  // so one given here wins over a page with the same id.
  std::string extraManifest;
  // The whole text of META-INF/encryption.xml; when empty, the entry is not written at all.
  std::string encryption;

  std::string bytes() const {
    ZipWriter zip;
    // The EPUB container format wants this entry first and uncompressed, so that the file type can
    // be told from the leading bytes.
    zip.add("mimetype", "application/epub+zip", {.deflate = false});
    zip.add("META-INF/container.xml", kContainer);
    if (!encryption.empty()) zip.add("META-INF/encryption.xml", encryption);
    std::string manifest = extraManifest;
    for (const auto& [path, body] : pages) {
      // The id is what follows the last slash: "text/a.xhtml" gives "a.xhtml". Without a slash
      // rfind returns npos, and npos + 1 wraps to 0, so the whole name is taken. Pages with the
      // same file name in two folders would share an id, and the reader would keep only the first.
      manifest += "<item id=\"" + path.substr(path.rfind('/') + 1) + "\" href=\"" + path +
                  "\" media-type=\"application/xhtml+xml\"/>";
      zip.add("OEBPS/" + path, page(body));
    }
    zip.add("OEBPS/content.opf", opf(title, manifest, spine));
    return zip.finish();
  }
};

// Paragraphs are returned after a failure as well, so a test has to check the status before it
// relies on them.
Conversion convert(std::string_view bytes) {
  ParagraphList list;
  ConversionOutcome outcome = convertEpub(bytes, list);
  return {outcome.status, outcome.message, std::move(list.paragraphs)};
}

// Binary mode keeps line ends and ZIP bytes as they are on every platform. A file that cannot be
// opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EpubConvertTest, PagesComeInTheSpinesOrderNotTheManifestsOrTheArchives) {
  Book book;
  book.title = "Drei Kapitel";
  // Archive and file-name order a, b, c; manifest order the same; spine c, a, b.
  book.pages = {{"text/a.xhtml", "<p>Kapitel A</p>"}, {"text/b.xhtml", "<p>Kapitel B</p>"},
                {"text/c.xhtml", "<p>Kapitel C</p>"}};
  // The reader does not look at linear="no", so page A keeps its place between C and B.
  book.spine = "<itemref idref=\"c.xhtml\"/><itemref idref=\"a.xhtml\" linear=\"no\"/><itemref idref=\"b.xhtml\"/>";
  Conversion result = convert(book.bytes());
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Drei Kapitel", "Kapitel C", "Kapitel A", "Kapitel B"}));
}

TEST(EpubConvertTest, SpineItemsAreResolvedOnceAndOtherMediaPassedOver) {
  Book book;
  book.pages = {{"Text/Kapitel%201.xhtml", "<p>eins</p>"}};
  book.extraManifest =
      "<item id=\"up\" href=\"../Shared/zwei.xhtml#anker\" media-type=\"application/xhtml+xml\"/>"
      "<item id=\"cover\" href=\"cover.svg\" media-type=\"image/svg+xml\"/>"
      "<item id=\"gone\" href=\"fehlt.xhtml\" media-type=\"application/xhtml+xml\"/>";
  // In turn: cover is an SVG and passed over; up resolves to Shared/zwei.xhtml; the next is the
  // page with the escaped name; gone is in the manifest but not in the archive; the second up
  // repeats a page already listed; unknown has no manifest item. That leaves "zwei" and "eins".
  book.spine = "<itemref idref=\"cover\"/><itemref idref=\"up\"/><itemref idref=\"Kapitel%201.xhtml\"/>"
               "<itemref idref=\"gone\"/><itemref idref=\"up\"/><itemref idref=\"unknown\"/>";
  // Packed by hand because Book::bytes uses one spelling for both href and entry name. Here the
  // entry is stored as "Kapitel 1.xhtml" while the href says "Kapitel%201.xhtml", so the page is
  // found only if the escape is decoded.
  ZipWriter zip;
  zip.add("mimetype", "application/epub+zip", {.deflate = false}).add("META-INF/container.xml", kContainer);
  zip.add("OEBPS/Text/Kapitel 1.xhtml", page("<p>eins</p>")).add("Shared/zwei.xhtml", page("<p>zwei</p>"));
  zip.add("OEBPS/cover.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>Bild</text></svg>");
  // Only hrefs are decoded. The id keeps its literal %20 and matches the idref character by
  // character.
  std::string manifest = book.extraManifest +
                         "<item id=\"Kapitel%201.xhtml\" href=\"Text/Kapitel%201.xhtml\" "
                         "media-type=\"application/xhtml+xml\"/>";
  zip.add("OEBPS/content.opf", opf("zwei", manifest, book.spine));
  Conversion result = convert(zip.finish());
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  // The title equals the first page's first paragraph, so it is not repeated.
  EXPECT_EQ(result.paragraphs, (Paragraphs{"zwei", "eins"}));
}

TEST(EpubConvertTest, HrefsResolveAgainstThePackageFolder) {
  // base is the file the href is written in, and path is the expected entry name; an empty path
  // means that the href leads to no entry.
  struct HrefCase {
    const char* base;
    const char* href;
    const char* path;
  };
  // In the second case the fragment is cut, C3 BC and 20 are decoded, "." is skipped, and "text"
  // is added and taken off again by "..". In the fourth, "content.opf" has no folder to leave, so
  // the result is empty. In the last, "zz" is not hexadecimal and "%2" lacks a digit, so both stay
  // as written.
  const HrefCase cases[] = {
      {"OEBPS/content.opf", "text/ch1.xhtml", "OEBPS/text/ch1.xhtml"},
      {"OEBPS/content.opf", "./text/../ch%C3%BC%20x.xhtml#frag", "OEBPS/ch\xC3\xBC x.xhtml"},
      {"a/b/content.opf", "../../top.xhtml", "top.xhtml"},
      {"content.opf", "../outside.xhtml", ""},
      {"OEBPS/content.opf", "/root.xhtml", "root.xhtml"},
      {"OEBPS/content.opf", "#only-fragment", ""},
      {"OEBPS/content.opf", "bad%zzescape%2", "OEBPS/bad%zzescape%2"},
  };
  for (const HrefCase& c : cases) EXPECT_EQ(resolveEpubHref(c.base, c.href), c.path) << c.base << " + " << c.href;
}

TEST(EpubConvertTest, BlockElementsArePargraphsAndHiddenPartsLeftOut) {
  Book book;
  // With an empty title the expected list holds the page's text alone.
  book.title = "";
  // The inner p splits the div's text in three, since its start and its end both close a
  // paragraph. The last p holds only blanks and yields nothing, and the unknown reference must
  // come through as written.
  book.pages = {{"p.xhtml",
                 "<h1>\xC3\x9C" "berschrift</h1><p>Ein <em>kurzer</em> Satz<br/>mit Umbruch&nbsp;und&#160;mehr"
                 "&mdash;Ende &eacute;t&eacute; &unknown;.</p><div>direkt im div<p>innen</p>danach</div>"
                 "<ul><li>eins</li><li>zwei <b>fett</b></li></ul><table><tr><td>A1</td><th>B1</th></tr></table>"
                 "<pre>Zeile 1\nZeile 2</pre><script>var x = 1;</script><blockquote>Zitat</blockquote>"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>Grafik</title></svg><p>   </p>"}};
  book.spine = "<itemref idref=\"p.xhtml\"/>";
  Conversion result = convert(book.bytes());
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  // The literal is split after \xDC because a hex escape takes in every hex digit that follows,
  // and the "b" and "e" of the word would count as digits. The dash becomes "-" because Latin-1
  // has no em dash, and both no-break spaces come out as plain blanks.
  EXPECT_EQ(result.paragraphs,
            (Paragraphs{"\xDC" "berschrift", "Ein kurzer Satz mit Umbruch und mehr-Ende \xE9t\xE9 &unknown;.",
                        "direkt im div", "innen", "danach", "eins", "zwei fett", "A1", "B1", "Zeile 1 Zeile 2",
                        "Zitat"}));
}

TEST(EpubConvertTest, APageWithoutTheXhtmlNamespaceIsReadByItsElementNames) {
  // This archive has no mimetype entry and must convert all the same.
  ZipWriter zip;
  zip.add("META-INF/container.xml", kContainer);
  // The title "x" must stay hidden even though head and title carry no namespace here.
  zip.add("OEBPS/alt.html", "<html><head><title>x</title></head><body><p>alt</p><p>zwei</p></body></html>");
  zip.add("OEBPS/content.opf", opf("", "<item id=\"a\" href=\"alt.html\" media-type=\"text/html\"/>",
                                   "<itemref idref=\"a\"/>"));
  Conversion result = convert(zip.finish());
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"alt", "zwei"}));
}

TEST(EpubConvertTest, AMalformedPageGivesItsTextUpToTheFaultAndTheBookGoesOn) {
  Book book;
  book.title = "";
  // The br is never closed, so the </p> after "kaputt" is the fault. "bis hier" has reached the
  // sink by then; "Zeile kaputt" is still being collected and is lost with the rest of the page.
  book.pages = {{"a.xhtml", "<p>vorher</p>"}, {"b.xhtml", "<p>bis hier</p><p>Zeile<br>kaputt</p><p>verloren</p>"},
                {"c.xhtml", "<p>nachher</p>"}};
  book.spine = "<itemref idref=\"a.xhtml\"/><itemref idref=\"b.xhtml\"/><itemref idref=\"c.xhtml\"/>";
  Conversion result = convert(book.bytes());
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"vorher", "bis hier", "nachher"}));
}

TEST(EpubConvertTest, ABookWithoutTextStillHasItsTitle) {
  Book book;
  book.title = "Nur Bilder";
  // The alt text is an attribute and does not count as page text, so the page yields no paragraph
  // and the book still converts.
  book.pages = {{"p.xhtml", "<p><img src=\"a.png\" alt=\"Bild\"/></p>"}};
  book.spine = "<itemref idref=\"p.xhtml\"/>";
  Conversion result = convert(book.bytes());
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Nur Bilder"}));
}

TEST(EpubConvertTest, RefusesWhatItCannotReadWithTheCause) {
  // The two halves enclose the URI of one encrypted entry, given from the archive's root and not
  // from the package's folder.
  const std::string encryptionOf =
      "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
      "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData><enc:EncryptionMethod "
      "Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/><enc:CipherData><enc:CipherReference URI=\"";
  const std::string encryptionEnd = "\"/></enc:CipherData></enc:EncryptedData></encryption>";
  // The starting point for the other books below, which are copies with single parts changed.
  Book drm;
  drm.pages = {{"p.xhtml", "<p>geheim</p>"}};
  drm.spine = "<itemref idref=\"p.xhtml\"/>";
  drm.encryption = encryptionOf + "OEBPS/p.xhtml" + encryptionEnd;
  Book malformed = drm;
  malformed.encryption.clear();
  // The end tag does not match. As this is the book's only page, the whole book is refused instead
  // of continuing with the next page.
  malformed.pages = {{"p.xhtml", "<p>offen</div>"}};
  Book noPages = drm;
  noPages.encryption.clear();
  // The package still has a spine element, only without itemrefs, which is a different refusal
  // from the package that has no spine at all.
  noPages.spine.clear();

  struct RefusalCase {
    const char* name;
    std::string bytes;
    ConversionStatus status;
    // A part of the expected message, searched for with find. The malformed page's text stops at
    // "line", so the line number is left open.
    const char* message;
  };
  const RefusalCase cases[] = {
      {"no zip at all", "plain text", ConversionStatus::Unreadable, "not an EPUB: "},
      {"another zip format", ZipWriter().add("mimetype", "application/vnd.oasis.opendocument.text").finish(),
       ConversionStatus::Unreadable, "its mimetype is \"application/vnd.oasis.opendocument.text\""},
      {"no container", ZipWriter().add("mimetype", "application/epub+zip").finish(), ConversionStatus::Unreadable,
       "the archive has no META-INF/container.xml"},
      {"container names a missing package",
       ZipWriter().add("META-INF/container.xml", kContainer).finish(), ConversionStatus::Unreadable,
       "the package document OEBPS/content.opf is missing"},
      {"package without spine",
       ZipWriter().add("META-INF/container.xml", kContainer)
           .add("OEBPS/content.opf", "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest/></package>")
           .finish(),
       ConversionStatus::Unreadable, "has no spine"},
      {"spine without pages", noPages.bytes(), ConversionStatus::Unreadable, "the spine names no XHTML page"},
      {"pages under DRM", drm.bytes(), ConversionStatus::Encrypted, "OEBPS/p.xhtml is protected"},
      {"malformed page", malformed.bytes(), ConversionStatus::Unreadable, "OEBPS/p.xhtml: line"},
  };
  for (const RefusalCase& c : cases) {
    Conversion result = convert(c.bytes);
    EXPECT_EQ(result.status, c.status) << c.name << ": " << result.message;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.name << ": " << result.message;
  }

  // Obfuscated fonts are listed in the same file, yet every reader shows the text.
  Book fonts = drm;
  // The list now names a font instead of a page. Only names are compared, so the font itself need
  // not be in the archive.
  fonts.encryption = encryptionOf + "OEBPS/fonts/serif.otf" + encryptionEnd;
  Conversion result = convert(fonts.bytes());
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Buch", "geheim"}));
}

// The committed fixtures: the HTML the converter program writes, byte for byte.
class EpubFixtureTest : public ::testing::TestWithParam<const char*> {};

// The expected HTML lies beside the book under its full name plus a suffix, such as
// reise.pandoc.epub.expected.html; a new fixture needs both files.
TEST_P(EpubFixtureTest, GivesTheExpectedHtml) {
  const std::string name = GetParam();
  Conversion result = convert(readFile(kTestData / name));
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(renderHtml(result.paragraphs), readFile(kTestData / (name + ".expected.html")));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EpubFixtureTest,
                         ::testing::Values("reise.pandoc.epub", "reise.libreoffice.epub"));

TEST(EpubWordsTest, EveryWriterKeepsTheWordsOfTheSourceInOrder) {
  // LibreOffice lists its pages in the manifest as 3, 4, 2, 1 and stores them as 1, 2,
  // 4, 3: only the spine gives the order of the source.
  for (const char* fixture : {"reise.pandoc.epub", "reise.libreoffice.epub"}) {
    // ASSERT leaves the whole test, so if the first book fails, the second is not tried; the
    // fixture's name in the message tells which one it was.
    Conversion result = convert(readFile(kTestData / fixture));
    ASSERT_EQ(result.status, ConversionStatus::Converted) << fixture << ": " << result.message;
    // Both books are held against the same reise.md, so a page out of order in either one shows up
    // as a difference.
    EXPECT_EQ(testsupport::paragraphWords(result.paragraphs), testsupport::sourceWords((kTestData / "reise.md").string()))
        << fixture;
  }
}

}  // namespace
}  // namespace tessaly
