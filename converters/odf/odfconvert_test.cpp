// SPDX-License-Identifier: GPL-3.0-or-later
// OpenDocument conversion: built packages for each kind of text and each refusal, the
// committed fixtures byte for byte, and their words against the source texts.
#include "converters/odf/odfconvert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "converters/common/htmlwriter.h"
#include "converters/common/testsupport/sourcewords.h"
#include "converters/zip/testsupport/zipwriter.h"

namespace tessaly {
namespace {

using Paragraphs = std::vector<std::string>;
using testsupport::ZipWriter;

// Builds OpenDocument packages in memory, converts them and compares status, message and
// paragraphs with what is expected. The XML helpers wrap a test's fragment into whole parts,
// package() zips these, and convert() runs the result through convertOdf with a list as the sink.
// Packages that must be damaged or incomplete are put together with ZipWriter directly. The last
// two tests read files from this directory instead, and compare the HTML or the words. The tests
// share only constants, so they can run in any order.
const std::filesystem::path kTestData = std::filesystem::path(TESSALY_SOURCE_DIR) / "converters" / "testdata" / "odf";

// These declarations go on the root element so that the fragments in the tests can use the
// prefixes freely. The text starts with a blank because it is joined straight to the element's
// name. The xlink prefix is not among them, so the case with a link declares it itself.
constexpr const char* kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";

constexpr const char* kTextType = "application/vnd.oasis.opendocument.text";

std::string contentXml(std::string_view bodyElement, std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content" + std::string(kNamespaces) +
         "><office:automatic-styles/><office:body><office:" + std::string(bodyElement) + ">" + std::string(body) +
         "</office:" + std::string(bodyElement) + "></office:body></office:document-content>";
}

// masterPages must hold whole style:master-page elements, since the text is placed directly inside
// office:master-styles.
std::string stylesXml(std::string_view masterPages) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles" + std::string(kNamespaces) +
         "><office:styles><style:style style:name=\"Standard\"/></office:styles><office:master-styles>" +
         std::string(masterPages) + "</office:master-styles></office:document-styles>";
}

// contentEntryInner becomes the child of the entry for content.xml. Left empty it describes a
// plain document; with a manifest:encryption-data element it describes one protected by a
// password. The entry for "/" carries the media type of the whole package.
std::string manifestXml(std::string_view mediaType, std::string_view contentEntryInner = {}) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
         "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" +
         std::string(mediaType) +
         "\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">" +
         std::string(contentEntryInner) + "</manifest:file-entry></manifest:manifest>";
}

// A package as LibreOffice lays one out: the mimetype stored first, then the parts.
std::string package(std::string_view content, std::string_view styles = {}, std::string_view mediaType = kTextType) {
  ZipWriter zip;
  // The type is stored without compression, so its bytes can be read in the archive as they are.
  zip.add("mimetype", mediaType, {.deflate = false});
  zip.add("content.xml", content);
  // Without styles the part is left out altogether rather than added empty, so most cases here
  // also show that a document converts without styles.xml.
  if (!styles.empty()) zip.add("styles.xml", styles);
  // The manifest gets the same media type as the mimetype entry, so the two agree in each package
  // built here.
  zip.add("META-INF/manifest.xml", manifestXml(mediaType));
  return zip.finish();
}

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The paragraphs are returned whatever the status is, so that the refusal test can check that a
// failed conversion has delivered none.
Conversion convert(std::string_view bytes) {
  ParagraphList list;
  ConversionOutcome outcome = convertOdf(bytes, list);
  return {outcome.status, outcome.message, std::move(list.paragraphs)};
}

// A file that cannot be opened gives an empty string and no error. A misspelt fixture name
// therefore shows up as a failed conversion or a difference in the HTML, not as a missing file.
// Binary mode keeps the line ends as they are, which the comparison byte for byte needs.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// body is UTF-8 as it stands in the XML, expected is Latin-1 as the converter delivers it. The
// same letter is thus written in two ways: "\xC3\x9F" in body is "\xDF" in expected.
struct TextCase {
  const char* name;
  const char* bodyElement;
  std::string body;
  Paragraphs expected;
};

// The expected lists fix the order as well as the text. Footnotes and comments come after the
// whole body, even when they are anchored in its first paragraph. A text box comes before the
// paragraph that holds it, because that paragraph is complete only at its end. On a slide the
// notes come after all shapes, even when a shape follows them in the XML.
TEST(OdfConvertTest, ReadsEachKindOfTextInReadingOrder) {
  // A literal such as "\x9F" "e" is split because a hexadecimal escape takes in all hex digits
  // that follow, and the letter e is one. In the first case text:c asks for 40000 blanks and one
  // is expected, so a number in the file cannot blow up the output. In the page number case the
  // blanks around the dropped fields stay, which gives "Seite  von " with two blanks inside and
  // one at the end.
  const TextCase cases[] = {
      {"space elements are blanks, a soft page break is nothing", "text",
       "<text:p>a<text:s/>b<text:s text:c=\"40000\"/>c<text:tab/>d<text:line-break/>e"
       "<text:soft-page-break/>f</text:p>",
       {"a b c d ef"}},
      {"a tracked deletion is left out, the insertion and the rest stay", "text",
       "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion><office:change-info>"
       "<dc:creator>Anna</dc:creator><dc:date>2024-03-01T10:00:00</dc:date></office:change-info>"
       "<text:p>gestrichen</text:p></text:deletion></text:changed-region>"
       "<text:changed-region text:id=\"c2\"><text:insertion><office:change-info><dc:creator>Bernd</dc:creator>"
       "</office:change-info></text:insertion></text:changed-region></text:tracked-changes>"
       "<text:p>bleibt<text:change text:change-id=\"c1\"/> <text:change-start text:change-id=\"c2\"/>neu"
       "<text:change-end text:change-id=\"c2\"/> hier</text:p>",
       {"bleibt neu hier"}},
      {"headings, spans, lists and table cells are paragraphs of their own", "text",
       "<text:h text:outline-level=\"1\">Gr\xC3\xBC\xC3\x9F" "e</text:h>"
       "<text:p>Ein <text:span>Satz</text:span> mit <text:a xlink:href=\"x\" "
       "xmlns:xlink=\"http://www.w3.org/1999/xlink\">Verweis</text:a>.</text:p>"
       "<text:list><text:list-item><text:p>eins</text:p></text:list-item>"
       "<text:list-item><text:list><text:list-item><text:p>zwei</text:p></text:list-item></text:list>"
       "</text:list-item></text:list>"
       "<table:table><table:table-row><table:table-cell><text:p>A1</text:p></table:table-cell>"
       "<table:table-cell><text:p>B1</text:p><text:p>B1b</text:p></table:table-cell></table:table-row></table:table>",
       {"Gr\xFC\xDF" "e", "Ein Satz mit Verweis.", "eins", "zwei", "A1", "B1", "B1b"}},
      {"notes and comments follow the body without their marks", "text",
       "<text:p>Satz<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
       "<text:note-body><text:p>Fu\xC3\x9Fnote</text:p></text:note-body></text:note> weiter."
       "<office:annotation><dc:creator>Clara</dc:creator><dc:date>2024-01-01</dc:date>"
       "<text:p>Kommentar</text:p></office:annotation></text:p><text:p>Zweiter Satz.</text:p>",
       {"Satz weiter.", "Zweiter Satz.", "Fu\xDFnote", "Kommentar"}},
      {"a text box anchored in a paragraph stays out of it", "text",
       "<text:p>vorher <draw:frame><draw:text-box><text:p>im Kasten</text:p></draw:text-box>"
       "<svg:title>Bildtitel</svg:title></draw:frame>nachher</text:p>",
       {"im Kasten", "vorher nachher"}},
      {"index templates and page numbers are left out, the generated index is kept", "text",
       "<text:table-of-content><text:table-of-content-source><text:index-title-template>Inhalt"
       "</text:index-title-template></text:table-of-content-source><text:index-body>"
       "<text:p>Kapitel 1</text:p></text:index-body></text:table-of-content>"
       "<text:p>Seite <text:page-number>3</text:page-number> von <text:page-count>9</text:page-count></text:p>",
       {"Kapitel 1", "Seite  von "}},
      {"a spreadsheet row is one paragraph, repeated and covered cells count once or not", "spreadsheet",
       "<table:table table:name=\"T\"><table:table-column table:number-columns-repeated=\"16384\"/>"
       "<table:table-row><table:table-cell><text:p>Monat</text:p></table:table-cell>"
       "<table:table-cell table:number-columns-repeated=\"3\"><text:p>x</text:p></table:table-cell>"
       "<table:table-cell table:number-columns-repeated=\"16000\"/>"
       "<table:table-cell table:number-columns-spanned=\"2\"><text:p>breit</text:p></table:table-cell>"
       "<table:covered-table-cell><text:p>verdeckt</text:p></table:covered-table-cell>"
       "<table:table-cell><text:p>Ende</text:p><office:annotation><text:p>Notiz</text:p></office:annotation>"
       "</table:table-cell></table:table-row>"
       "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
       "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>"
       "<table:table table:name=\"U\"><table:table-row><table:table-cell><text:p>zweites</text:p>"
       "<text:p>Blatt</text:p></table:table-cell></table:table-row></table:table>",
       {"Monat x breit Ende", "", "zweites Blatt", "Notiz"}},
      {"slides in order, each followed by its notes, placeholders' fields left out", "presentation",
       "<draw:page draw:name=\"1\"><draw:frame presentation:class=\"title\"><draw:text-box><text:p>Titel eins"
       "</text:p></draw:text-box></draw:frame><draw:frame presentation:class=\"footer\"><draw:text-box><text:p>"
       "<presentation:footer/></text:p></draw:text-box></draw:frame><presentation:notes><draw:page-thumbnail/>"
       "<draw:frame presentation:class=\"notes\"><draw:text-box><text:p>Notiz eins</text:p></draw:text-box>"
       "</draw:frame><draw:frame presentation:class=\"page-number\"><draw:text-box><text:p><text:page-number>"
       "&lt;number&gt;</text:page-number></text:p></draw:text-box></draw:frame></presentation:notes>"
       "<draw:custom-shape><text:p>Form</text:p></draw:custom-shape></draw:page>"
       "<draw:page draw:name=\"2\"><draw:frame><draw:text-box><text:list><text:list-item><text:p>Punkt"
       "</text:p></text:list-item></text:list></draw:text-box></draw:frame></draw:page>",
       {"Titel eins", "", "Form", "Notiz eins", "", "Punkt"}},
  };
  // The spreadsheet case in numbers: the cell repeated 3 times gives "x" once, the 16000 empty
  // cells add nothing, and the covered cell "verdeckt" is dropped, which leaves "Monat x breit
  // Ende". The 1048570 empty rows leave no more than one empty paragraph before the next table.
  // The two paragraphs of the cell in the second table are joined by a blank, and the cell's
  // comment comes last.
  for (const TextCase& c : cases) {
    // The media type is made from the body element, so "presentation" gives
    // "application/vnd.oasis.opendocument.presentation" and the declared type fits the content.
    const std::string mediaType = std::string("application/vnd.oasis.opendocument.") +
                                  (std::string_view(c.bodyElement) == "text" ? "text" : c.bodyElement);
    Conversion result = convert(package(contentXml(c.bodyElement, c.body), {}, mediaType));
    // A failed ASSERT leaves the whole test, so the cases after it do not run; a failed EXPECT
    // below goes on to the next one. The case name in the message tells which row failed.
    ASSERT_EQ(result.status, ConversionStatus::Converted) << c.name << ": " << result.message;
    EXPECT_EQ(result.paragraphs, c.expected) << c.name;
  }
}

TEST(OdfConvertTest, HeadersAndFootersFollowOnceWithoutPageNumbers) {
  // "Kopf" stands here three times: in the header and the left header of the first master page,
  // and in the header of the second. It is expected once, so equal texts are dropped across master
  // pages too. The footer's page number is dropped, but its paragraph stays.
  const std::string styles = stylesXml(
      "<style:master-page style:name=\"Standard\"><style:header><text:p>Kopf</text:p></style:header>"
      "<style:header-left><text:p>Kopf</text:p></style:header-left>"
      "<style:footer><text:p>Seite <text:page-number>1</text:page-number></text:p></style:footer>"
      "</style:master-page><style:master-page style:name=\"Quer\"><style:header><text:p>Kopf</text:p>"
      "</style:header><style:footer-first><text:p>Erste Seite</text:p></style:footer-first></style:master-page>");
  Conversion text = convert(package(contentXml("text", "<text:p>Inhalt<text:note><text:note-body><text:p>Fu\xC3\x9F"
                                                       "</text:p></text:note-body></text:note></text:p>"),
                                    styles));
  ASSERT_EQ(text.status, ConversionStatus::Converted) << text.message;
  // The order is body, notes, then headers and footers. "Seite " keeps the blank that stood before
  // the dropped page number.
  EXPECT_EQ(text.paragraphs, (Paragraphs{"Inhalt", "Fu\xDF", "Kopf", "Seite ", "Erste Seite"}));

  // Whatever the prefix and the white space in the tag, and beside a page layout's
  // header-style, a footer is found.
  const std::string otherPrefix =
      "<?xml version=\"1.0\"?><office:document-styles" + std::string(kNamespaces) +
      " xmlns:s=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"><office:automatic-styles><s:page-layout>"
      "<s:header-style/></s:page-layout></office:automatic-styles><office:master-styles><s:master-page>"
      "<s:footer\n><text:p>Fu\xC3\x9Fzeile</text:p></s:footer></s:master-page></office:master-styles>"
      "</office:document-styles>";
  // The prefix s is bound to the same namespace as style, the footer's tag has a line end before
  // its ">", and s:header-style begins like a header's name. A search for the literal text
  // "<style:footer>" would miss this footer, so it has to be found by namespace and element name.
  Conversion prefixed = convert(package(contentXml("text", "<text:p>Inhalt</text:p>"), otherPrefix));
  ASSERT_EQ(prefixed.status, ConversionStatus::Converted) << prefixed.message;
  EXPECT_EQ(prefixed.paragraphs, (Paragraphs{"Inhalt", "Fu\xDFzeile"}));

  // A spreadsheet's header holds the sheet name and page a program fills in.
  Conversion sheet = convert(package(contentXml("spreadsheet", "<table:table><table:table-row><table:table-cell>"
                                                               "<text:p>Zelle</text:p></table:table-cell>"
                                                               "</table:table-row></table:table>"),
                                     styles, "application/vnd.oasis.opendocument.spreadsheet"));
  ASSERT_EQ(sheet.status, ConversionStatus::Converted) << sheet.message;
  // The styles are the same as in the first part of this test, so the missing "Kopf" is due to the
  // kind of document alone.
  EXPECT_EQ(sheet.paragraphs, (Paragraphs{"Zelle"}));
}

TEST(OdfConvertTest, TemplatesAndPackagesWithoutMimetypeAreRead) {
  const std::string content = contentXml("text", "<text:p>Vorlage</text:p>");
  ZipWriter manifestOnly;
  // With no mimetype entry the media type can come only from the manifest's entry for "/".
  manifestOnly.add("content.xml", content).add("META-INF/manifest.xml", manifestXml(kTextType));
  for (const std::string& bytes :
       {package(content, {}, "application/vnd.oasis.opendocument.text-template"), manifestOnly.finish()}) {
    Conversion result = convert(bytes);
    ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
    EXPECT_EQ(result.paragraphs, (Paragraphs{"Vorlage"}));
  }
}

// Each case has one defect and names a part of the message it must cause, so that a package
// refused for another reason does not pass. Protection by a password is tested in two forms, the
// manifest's encryption data and the flag of the zip entry, and both must give Encrypted rather
// than Unreadable.
TEST(OdfConvertTest, RefusesWhatItCannotReadWithTheCause) {
  const std::string content = contentXml("text", "<text:p>Text</text:p>");
  // The values are placeholders. The test expects the refusal to name the password, not a parse
  // error from the ciphertext that stands in for content.xml.
  const std::string encryptedManifest = manifestXml(
      kTextType,
      "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AAAA\">"
      "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\" manifest:initialisation-vector=\"AAAA\"/>"
      "</manifest:encryption-data>");
  // message is a fragment that must occur somewhere in the outcome's message; an empty one matches
  // whatever the message is.
  struct RefusalCase {
    const char* name;
    std::string bytes;
    ConversionStatus status;
    const char* message;
  };
  const std::string good = package(content);
  // A zip's end record stands last and takes 22 bytes when it has no comment, so cutting 30 bytes
  // removes the place where a reader starts.
  std::string truncated = good.substr(0, good.size() - 30);
  // The numbers are chosen to cross a limit clearly. 2u << 20 is 2097152 blanks, which deflate to
  // about a thousandth of that, far beyond ordinary text. 300 nested spans exceed the limit of 256
  // even before the elements around them are counted. The CRC case declares 12345 in place of the
  // checksum of its content.
  const RefusalCase cases[] = {
      {"no zip at all", "just some text, no archive", ConversionStatus::Unreadable, "not an OpenDocument file: "},
      {"an archive of another format",
       ZipWriter().add("[Content_Types].xml", "<Types/>").add("word/document.xml", "<w/>").finish(),
       ConversionStatus::Unreadable, "neither a mimetype entry nor META-INF/manifest.xml"},
      {"a zip with a foreign mimetype", ZipWriter().add("mimetype", "application/epub+zip").finish(),
       ConversionStatus::Unreadable, "its media type is \"application/epub+zip\""},
      {"no content.xml", ZipWriter().add("mimetype", kTextType).finish(), ConversionStatus::Unreadable,
       "the archive has no content.xml"},
      {"a password-protected document",
       ZipWriter().add("mimetype", kTextType).add("content.xml", "\x8f\x12 ciphertext").add(
           "META-INF/manifest.xml", encryptedManifest).finish(),
       ConversionStatus::Encrypted, "content.xml is protected by a password"},
      {"an encrypted zip entry",
       ZipWriter().add("mimetype", kTextType).add("content.xml", content, {.encryptedFlag = true}).finish(),
       ConversionStatus::Encrypted, "content.xml"},
      {"a CRC mismatch",
       ZipWriter().add("mimetype", kTextType).add("content.xml", content, {.crc32 = 12345}).finish(),
       ConversionStatus::Unreadable, "content.xml: CRC mismatch"},
      {"a truncated archive", truncated, ConversionStatus::Unreadable, ""},
      {"malformed XML", package(contentXml("text", "<text:p>offen</text:span>")), ConversionStatus::Unreadable,
       "content.xml: line"},
      {"a zip bomb: 2 MiB of blanks in 2 kB",
       ZipWriter().add("mimetype", kTextType).add("content.xml", std::string(2u << 20, ' ')).finish(),
       ConversionStatus::Unreadable, "compression ratio above the limit"},
      {"nesting deeper than the XML reader's limit",
       package(contentXml("text", "<text:p>" + repeated("<text:span>", 300) + "tief" +
                                      repeated("</text:span>", 300) + "</text:p>")),
       ConversionStatus::Unreadable, "content.xml: line 2: elements nested deeper than 256"},
      {"a damaged manifest",
       ZipWriter().add("mimetype", kTextType).add("content.xml", content).add("META-INF/manifest.xml", "<m:x>")
           .finish(),
       ConversionStatus::Unreadable, "META-INF/manifest.xml: "},
  };
  // Only EXPECT is used in this loop, so one wrong refusal does not hide the results of the cases
  // after it.
  for (const RefusalCase& c : cases) {
    Conversion result = convert(c.bytes);
    EXPECT_EQ(result.status, c.status) << c.name << ": " << result.message;
    // find returns 0 for an empty fragment, so the truncated archive is checked for its status and
    // its lack of paragraphs only.
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.name << ": " << result.message;
    // In the malformed case the text "offen" is read before the wrong end tag is met. It must not
    // reach the sink, so a refused document never leaves half of its text behind.
    EXPECT_TRUE(result.paragraphs.empty()) << c.name;
  }
}

TEST(OdfConvertTest, DeclaredEntitiesAreNeverExpanded) {
  // Expanded, b would give ten times ten letters, and each further level of this kind would
  // multiply that by ten. c points to a file outside the document, which must not be read.
  // Declaring them is no reason to refuse the document.
  const std::string content =
      "<?xml version=\"1.0\"?><!DOCTYPE office:document-content [<!ENTITY a \"AAAAAAAAAA\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c SYSTEM \"file:///etc/passwd\">]>"
      "<office:document-content" + std::string(kNamespaces) + "><office:body><office:text>"
      "<text:p>x &b; &c; y</text:p></office:text></office:body></office:document-content>";
  Conversion result = convert(package(content));
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  // The references stay in the text as they were written, so the reader sees that something stood
  // there.
  EXPECT_EQ(result.paragraphs, (Paragraphs{"x &b; &c; y"}));
}

// The committed fixtures: the HTML the converter program writes, byte for byte.
class OdfFixtureTest : public ::testing::TestWithParam<const char*> {};

// The parameter is the fixture's file name, and the expected output lies beside it with
// ".expected.html" added, as in "notes.pandoc.odt.expected.html". A change to renderHtml shows up
// here just as a change to the conversion does, so the expected files have to follow both.
TEST_P(OdfFixtureTest, GivesTheExpectedHtml) {
  const std::string name = GetParam();
  Conversion result = convert(readFile(kTestData / name));
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(renderHtml(result.paragraphs), readFile(kTestData / (name + ".expected.html")));
}

// A new fixture needs two files in the test directory, the document and its expected HTML. No name
// generator is given, so GoogleTest numbers the tests from 0 in this order, and inserting a name
// in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Fixtures, OdfFixtureTest,
                         ::testing::Values("bericht.pandoc.odt", "bericht.libreoffice.odt", "notes.pandoc.odt",
                                           "notes.libreoffice.odt", "tabelle.libreoffice.ods",
                                           "vortrag.libreoffice.odp", "features.libreoffice.odt"));

struct WriterCase {
  const char* fixture;
  const char* source;
};

// The report and the notes are each read from files of two writers and compared with the same
// source. The markup may differ between the writers, but the words must not. This also checks the
// conversion against a text it did not produce, which the stored HTML cannot do.
TEST(OdfWordsTest, EveryWriterKeepsTheWordsOfTheSourceInOrder) {
  const WriterCase cases[] = {
      {"bericht.pandoc.odt", "bericht.md"},         {"bericht.libreoffice.odt", "bericht.md"},
      {"notes.pandoc.odt", "notes.md"},             {"notes.libreoffice.odt", "notes.md"},
      {"tabelle.libreoffice.ods", "tabelle.csv"},   {"vortrag.libreoffice.odp", "vortrag.md"},
  };
  for (const WriterCase& c : cases) {
    Conversion result = convert(readFile(kTestData / c.fixture));
    ASSERT_EQ(result.status, ConversionStatus::Converted) << c.fixture << ": " << result.message;
    // The lists are compared whole, so a word that is lost, doubled or out of place fails the
    // case.
    EXPECT_EQ(testsupport::paragraphWords(result.paragraphs), testsupport::sourceWords((kTestData / c.source).string()))
        << c.fixture;
  }
}

}  // namespace
}  // namespace tessaly
