// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Office Open XML converter: golden outputs and word lists of documents two
// writers made, packages built here to show each feature, damaged and hostile packages.
#include "converters/ooxml/ooxmlconvert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "converters/common/convertermain.h"
#include "converters/common/htmlwriter.h"
#include "converters/word/testsupport/docbuilder.h"
#include "converters/xml/xmlreader.h"
#include "converters/zip/testsupport/zipwriter.h"

namespace tessaly {
namespace {

using testsupport::ZipWriter;

const std::filesystem::path kTestData =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "converters" / "testdata" / "ooxml";

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kWordType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kSheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kSlidesType =
    "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string latin1(std::string_view utf8) {
  std::string out;
  appendUtf8AsLatin1(out, utf8);
  return out;
}

struct Part {
  std::string name;
  std::string xml;
};

struct Rel {
  std::string id;
  std::string kind;  // last segment of the type URI
  std::string target;
};

std::string relationshipsXml(const std::vector<Rel>& rels) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const Rel& rel : rels) {
    xml += "<Relationship Id=\"" + rel.id + "\" Type=\"" + kRelType + rel.kind + "\" Target=\"" + rel.target + "\"/>";
  }
  return xml + "</Relationships>";
}

// A package whose officeDocument relationship names mainPart, of the given content type;
// mainRels are the main part's relationships, parts any further parts.
std::string package(const std::string& mainPart, const std::string& contentType, const std::string& mainXml,
                    const std::vector<Rel>& mainRels = {}, const std::vector<Part>& parts = {}) {
  ZipWriter zip;
  zip.add("[Content_Types].xml",
          "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Override PartName=\"/" + mainPart + "\" ContentType=\"" + contentType + "\"/></Types>");
  zip.add("_rels/.rels", relationshipsXml({{"rId1", "officeDocument", "/" + mainPart}}));
  zip.add(mainPart, mainXml);
  if (!mainRels.empty()) {
    const std::size_t slash = mainPart.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : mainPart.substr(0, slash + 1);
    zip.add(folder + "_rels/" + mainPart.substr(slash + 1) + ".rels", relationshipsXml(mainRels));
  }
  for (const Part& part : parts) zip.add(part.name, part.xml);
  return zip.finish();
}

std::string wordXml(const std::string& root, const std::string& content) {
  return "<w:" + root + " xmlns:w=\"" + kWordNs + "\" xmlns:r=\"" + kRelNs +
         "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">" + content + "</w:" + root +
         ">";
}

std::string docx(const std::string& body, const std::vector<Rel>& rels = {}, const std::vector<Part>& parts = {}) {
  return package("word/document.xml", kWordType, wordXml("document", "<w:body>" + body + "</w:body>"), rels, parts);
}

std::string para(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

struct Result {
  ConversionOutcome outcome;
  std::vector<std::string> paragraphs;
};

Result convert(std::string_view bytes) {
  ParagraphList list;
  Result result;
  result.outcome = convertOoxml(bytes, list);
  result.paragraphs = std::move(list.paragraphs);
  return result;
}

using Paragraphs = std::vector<std::string>;

// ---------------------------------------------------------------------------------------
// Documents from real writers.

const char* const kFixtures[] = {
    "german.pandoc.docx",   "german.libreoffice.docx", "english.pandoc.docx",     "english.libreoffice.docx",
    "slides.pandoc.pptx",   "slides.libreoffice.pptx", "cities.libreoffice.xlsx",
};

TEST(OoxmlConvertTest, GivesTheGoldenOutputForEveryFixture) {
  const bool update = std::getenv("TESSALY_UPDATE_GOLDEN") != nullptr;
  for (const char* fixture : kFixtures) {
    SCOPED_TRACE(fixture);
    const Result result = convert(readFile(kTestData / fixture));
    ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
    const std::string html = renderHtml(result.paragraphs);
    const std::filesystem::path golden = kTestData / (std::string(fixture) + ".expected.html");
    if (update) {
      std::ofstream(golden, std::ios::binary) << html;
      ADD_FAILURE() << "wrote " << golden << ": check it and run again without TESSALY_UPDATE_GOLDEN";
      continue;
    }
    EXPECT_EQ(html, readFile(golden));
  }
}

// Words: runs of letters and digits, Latin-1 letters included.
std::vector<std::string> words(std::string_view latin1Text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : latin1Text) {
    const auto b = static_cast<unsigned char>(c);
    const bool letter = std::isalnum(b) || (b >= 0xC0 && b != 0xD7 && b != 0xF7);
    if (letter) {
      word += c;
    } else if (!word.empty()) {
      out.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

// The words of a source text: Markdown's footnote marks and fenced-block lines are
// markup, not text.
std::vector<std::string> sourceWords(const std::string& name) {
  std::istringstream in(readFile(kTestData / "sources" / name));
  std::string line, text;
  while (std::getline(in, line)) {
    if (line.rfind(":::", 0) == 0) continue;
    for (std::size_t mark; (mark = line.find("[^")) != std::string::npos;) {
      line.erase(mark, line.find(']', mark) - mark + 1);
    }
    text += line + "\n";
  }
  return words(latin1(text));
}

TEST(OoxmlConvertTest, KeepsEveryWordOfTheSourceInOrderForEachWriter) {
  struct Case {
    const char* fixture;
    const char* source;
  };
  const Case cases[] = {
      {"german.pandoc.docx", "german.md"},       {"german.libreoffice.docx", "german.md"},
      {"english.pandoc.docx", "english.md"},     {"english.libreoffice.docx", "english.md"},
      {"slides.pandoc.pptx", "slides.md"},       {"slides.libreoffice.pptx", "slides.md"},
      {"cities.libreoffice.xlsx", "cities.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const Result result = convert(readFile(kTestData / c.fixture));
    ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
    std::string text;
    for (const std::string& paragraph : result.paragraphs) text += paragraph + "\n";
    EXPECT_EQ(words(text), sourceWords(c.source));
  }
}

// ---------------------------------------------------------------------------------------
// WordprocessingML features, one small package each.

TEST(OoxmlConvertTest, JoinsRunsAndKeepsOnlyTheTextAReaderSees) {
  struct Case {
    const char* label;
    std::string body;
    Paragraphs expected;
  };
  const Case cases[] = {
      {"text split across runs",
       "<w:p><w:r><w:t>Gr</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>\xC3\xBC</w:t></w:r>"
       "<w:r><w:t xml:space=\"preserve\">\xC3\x9F" "e </w:t></w:r><w:r><w:t>aus</w:t></w:r></w:p>",
       {"Gr\xFC\xDF" "e aus"}},
      {"tabs, breaks, hyphens; tab stops are no text",
       "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t>a</w:t><w:tab/>"
       "<w:t>b</w:t><w:br/><w:t>c</w:t><w:cr/><w:t>d</w:t><w:noBreakHyphen/><w:t>e</w:t><w:softHyphen/>"
       "<w:t>f</w:t></w:r></w:p>",
       {"a b c d-ef"}},
      {"complex fields show their result only, nested ones too; page numbers none",
       "<w:p><w:r><w:t xml:space=\"preserve\">Seite </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
       "<w:r><w:instrText xml:space=\"preserve\"> REF Ziel </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
       "<w:r><w:t>7</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>IF </w:instrText></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>DATE</w:instrText></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>innen</w:t></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
       "<w:r><w:t>sichtbar</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
       "<w:p><w:fldSimple w:instr=\"AUTHOR\"><w:r><w:t>Erika</w:t></w:r></w:fldSimple>"
       "<w:fldSimple w:instr=\" NUMPAGES \"><w:r><w:t>12</w:t></w:r></w:fldSimple></w:p>",
       {"Seite 7", "sichtbar", "Erika"}},
      {"a field's instruction is fixed at its separator; an unended field hides what follows",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>REF x</w:instrText>"
       "<w:fldChar w:fldCharType=\"separate\"/><w:instrText>PAGE</w:instrText><w:t>gezeigt</w:t>"
       "<w:fldChar w:fldCharType=\"end\"/><w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText>"
       "<w:fldChar w:fldCharType=\"separate\"/><w:t>3</w:t><w:fldChar w:fldCharType=\"end\"/>"
       "<w:t xml:space=\"preserve\"> weiter</w:t></w:r></w:p>"
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>X</w:instrText><w:t>versteckt</w:t></w:r></w:p>",
       {"gezeigt weiter", ""}},
      {"tracked changes: deletions and moved-away text left out",
       "<w:p><w:del w:id=\"1\"><w:r><w:delText>alt</w:delText></w:r></w:del><w:ins w:id=\"2\"><w:r><w:t>neu</w:t>"
       "</w:r></w:ins><w:moveFrom w:id=\"3\"><w:r><w:t>weg</w:t></w:r></w:moveFrom><w:moveTo w:id=\"4\"><w:r>"
       "<w:t xml:space=\"preserve\"> hier</w:t></w:r></w:moveTo></w:p>",
       {"neu hier"}},
      {"symbols map when they are plain characters",
       "<w:p><w:r><w:t>M</w:t><w:sym w:font=\"Times New Roman\" w:char=\"00E4\"/><w:t>rz</w:t>"
       "<w:sym w:font=\"Wingdings\" w:char=\"F04A\"/><w:sym w:font=\"Arial\" w:char=\"F021\"/></w:r></w:p>",
       {"M\xE4rz!"}},
      {"one paragraph per table cell, nested tables as cells of their own",
       "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>A1</w:t></w:r></w:p><w:p><w:r><w:t>zwei</w:t></w:r></w:p></w:tc>"
       "<w:tc><w:tbl><w:tr><w:tc>" + para("innen") + "</w:tc></w:tr></w:tbl>" + para("B1") + "</w:tc></w:tr>"
       "<w:tr><w:tc>" + para("A2") + "</w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>" + para("danach"),
       {"A1 zwei", "innen", "B1", "A2", "", "danach"}},
      {"a text box once, though the file holds it twice",
       "<w:p><w:r><w:t xml:space=\"preserve\">Vor </w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">"
       "<w:drawing><w:txbxContent>" + para("Kasten") + "</w:txbxContent></w:drawing></mc:Choice><mc:Fallback>"
       "<w:pict><w:txbxContent>" + para("Kasten") + "</w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent>"
       "</w:r><w:r><w:t>nach</w:t></w:r></w:p>",
       {"Kasten", "Vor nach"}},
      {"entities and character references",
       "<w:p><w:r><w:t>&lt;a&gt; &amp; &#8222;b&#8220; &#x20AC;</w:t></w:r></w:p>", {"<a> & \"b\" EUR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Result result = convert(docx(c.body));
    ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
    EXPECT_EQ(result.paragraphs, c.expected);
  }
}

TEST(OoxmlConvertTest, ReadsHeadersFootersNotesAndCommentsAfterTheBody) {
  const std::string body = para("Text") +
                           "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId5\"/>"
                           "<w:footerReference w:type=\"default\" r:id=\"rId4\"/></w:sectPr></w:pPr></w:p>" +
                           para("Mehr") +
                           "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId5\"/>"
                           "<w:headerReference w:type=\"first\" r:id=\"rId6\"/></w:sectPr>";
  // The relationship part lists the parts in another order than the document names them.
  const std::vector<Rel> rels = {
      {"rId1", "comments", "comments.xml"},   {"rId2", "endnotes", "endnotes.xml"},
      {"rId3", "footnotes", "footnotes.xml"}, {"rId4", "footer", "footer1.xml"},
      {"rId5", "header", "header1.xml"},      {"rId6", "header", "../word/header2.xml"},
      {"rId7", "header", "unused.xml"},       {"rId8", "styles", "styles.xml"},
  };
  const std::vector<Part> parts = {
      {"word/header1.xml", wordXml("hdr", para("Kopf"))},
      {"word/header2.xml", wordXml("hdr", para("Erste Seite"))},
      {"word/footer1.xml", wordXml("ftr", para("Fu\xC3\x9F"))},
      {"word/unused.xml", wordXml("hdr", para("unbenutzt"))},
      {"word/footnotes.xml",
       wordXml("footnotes", "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
                            "</w:footnote><w:footnote w:id=\"1\">" + para("Fu\xC3\x9Fnote") + "</w:footnote>")},
      {"word/endnotes.xml", wordXml("endnotes", "<w:endnote w:id=\"1\">" + para("Endnote") + "</w:endnote>")},
      {"word/comments.xml", wordXml("comments", "<w:comment w:id=\"0\" w:author=\"A\">" + para("Kommentar") +
                                                    "</w:comment>")},
      {"word/styles.xml", wordXml("styles", para("keine Formatvorlage"))},
  };
  const Result result = convert(docx(body, rels, parts));
  ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Text", "", "Mehr", "Kopf", "Fu\xDF", "Erste Seite", "",
                                           "Fu\xDFnote", "Endnote", "Kommentar"}));
}

// ---------------------------------------------------------------------------------------
// SpreadsheetML and PresentationML.

TEST(OoxmlConvertTest, ReadsSheetsInWorkbookOrderOneRowPerParagraph) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
                         std::string(kRelNs) + "\"";
  const std::string workbook = "<workbook " + ns + "><sheets><sheet name=\"Zweite\" sheetId=\"2\" r:id=\"rId2\"/>"
                               "<sheet name=\"Erste\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  const std::string shared = "<sst " + ns + " count=\"3\"><si><t>Stadt</t></si>"
                             "<si><r><t>K\xC3\xB6</t></r><r><rPr><b/></rPr><t>ln</t></r><rPh><t>KOERN</t></rPh></si>"
                             "<si><t xml:space=\"preserve\">Gro\xC3\x9F  Stadt</t></si></sst>";
  const std::string sheet1 =
      "<worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\">"
      "<is><t>Einwohner</t></is></c></row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>1084000</v></c>"
      "<c r=\"C2\"><f>B2*2</f><v>2168000</v></c><c r=\"D2\" t=\"str\"><f>A2&amp;\"!\"</f><v>K\xC3\xB6ln!</v></c>"
      "</row><row r=\"3\"><c r=\"A3\" t=\"s\"><v>99</v></c><c r=\"B3\" t=\"s\"><v>2</v></c><c r=\"C3\" s=\"1\"/>"
      "<c r=\"D3\"><v>0.5</v></c></row><row r=\"4\"/></sheetData></worksheet>";
  const std::string sheet2 = "<worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><t>zu"
                             "</t></r><r><t>erst</t></r></is></c></row></sheetData></worksheet>";
  const std::string bytes =
      package("xl/workbook.xml", kSheetType, workbook,
              {{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "worksheet", "worksheets/sheet2.xml"},
               {"rId3", "sharedStrings", "sharedStrings.xml"}},
              {{"xl/worksheets/sheet1.xml", sheet1}, {"xl/worksheets/sheet2.xml", sheet2},
               {"xl/sharedStrings.xml", shared}});
  const Result result = convert(bytes);
  ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"zuerst", "Stadt Einwohner", "K\xF6ln 1084000 2168000 K\xF6ln!",
                                           "Gro\xDF  Stadt 0.5", ""}));
}

TEST(OoxmlConvertTest, ReadsSlidesInPresentationOrderThenTheNotes) {
  const std::string p = "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" +
                        std::string(kRelNs) + "\"";
  auto shape = [](const std::string& placeholder, const std::string& paragraphs) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"x\"/><p:cNvSpPr/><p:nvPr>" + placeholder +
           "</p:nvPr></p:nvSpPr><p:txBody><a:bodyPr/>" + paragraphs + "</p:txBody></p:sp>";
  };
  auto slide = [&](const std::string& root, const std::string& shapes) {
    return "<p:" + root + " " + p + "><p:cSld><p:spTree>" + shapes + "</p:spTree></p:cSld></p:" + root + ">";
  };
  const std::string presentation = "<p:presentation " + p + "><p:sldIdLst><p:sldId id=\"257\" r:id=\"rId3\"/>"
                                   "<p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst></p:presentation>";
  const std::string first = slide(
      "sld", shape("<p:ph type=\"title\"/>", "<a:p><a:r><a:t>Erste</a:t></a:r><a:r><a:t> Folie</a:t></a:r></a:p>") +
                 shape("", "<a:p><a:r><a:t>Zeile</a:t></a:r><a:br/><a:r><a:t>zwei</a:t></a:r></a:p>"
                           "<a:p><a:fld id=\"{1}\" type=\"datetime\"><a:t>heute</a:t></a:fld></a:p>") +
                 shape("<p:ph type=\"sldNum\" idx=\"12\"/>", "<a:p><a:fld type=\"slidenum\"><a:t>1</a:t></a:fld></a:p>") +
                 "<p:graphicFrame><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><a:txBody><a:p><a:r><a:t>Zelle</a:t>"
                 "</a:r></a:p></a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>");
  const std::string second = slide("sld", shape("<p:ph type=\"title\"/>", "<a:p><a:r><a:t>Zweite</a:t></a:r></a:p>"));
  const std::string notes =
      slide("notes", shape("<p:ph type=\"sldImg\"/>", "") +
                         shape("<p:ph type=\"body\" idx=\"1\"/>", "<a:p><a:r><a:t>Notiz</a:t></a:r></a:p>") +
                         shape("<p:ph type=\"sldNum\" idx=\"5\"/>", "<a:p><a:fld><a:t>1</a:t></a:fld></a:p>") +
                         shape("<p:ph type=\"ftr\" idx=\"4\"/>", "<a:p><a:r><a:t>Fu\xC3\x9Fzeile</a:t></a:r></a:p>"));
  ZipWriter zip;
  const std::string bytes = package(
      "ppt/presentation.xml", kSlidesType, presentation,
      {{"rId2", "slide", "slides/slide1.xml"}, {"rId3", "slide", "slides/slide2.xml"}},
      {{"ppt/slides/slide1.xml", first},
       {"ppt/slides/slide2.xml", second},
       {"ppt/slides/_rels/slide1.xml.rels", relationshipsXml({{"rId1", "notesSlide", "../notesSlides/notesSlide1.xml"}})},
       {"ppt/notesSlides/notesSlide1.xml", notes}});
  const Result result = convert(bytes);
  ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
  EXPECT_EQ(result.paragraphs, (Paragraphs{"Zweite", "Erste Folie", "Zeile zwei", "heute", "Zelle", "Notiz"}));
}

TEST(OoxmlConvertTest, TakesTheKindFromThePackageNotFromPartNames) {
  struct Case {
    const char* label;
    std::string bytes;
    Paragraphs expected;
  };
  const std::string wordBody = wordXml("document", "<w:body>" + para("Wort") + "</w:body>");
  const std::string strictBody =
      "<w:document xmlns:w=\"http://purl.oclc.org/ooxml/wordprocessingml/main\"><w:body><w:p><w:r><w:t>streng</w:t>"
      "</w:r></w:p></w:body></w:document>";
  const Case cases[] = {
      {"macro-enabled document at an unusual name",
       package("main/text.xml", "application/vnd.ms-word.document.macroEnabled.main+xml", wordBody), {"Wort"}},
      {"template", package("word/document.xml",
                           "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml", wordBody),
       {"Wort"}},
      {"strict namespaces", package("word/document.xml", kWordType, strictBody), {"streng"}},
      {"content type unknown, Word's folder", package("word/document.xml", "application/xml", wordBody), {"Wort"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Result result = convert(c.bytes);
    ASSERT_EQ(result.outcome.status, ConversionStatus::Converted) << result.outcome.message;
    EXPECT_EQ(result.paragraphs, c.expected);
  }
}

// ---------------------------------------------------------------------------------------
// Damaged, protected and hostile input.

std::string compoundFileWithStream(const char* streamName) {
  testing::DocPlan plan;
  plan.pieces = {{testing::widen("Text\r")}};
  std::vector<std::uint8_t> bytes = testing::buildWordDocument(plan).bytes;
  std::string file(bytes.begin(), bytes.end());
  if (streamName != nullptr) {
    // Renames the WordDocument stream in the directory (name in UTF-16, then its size).
    const std::u16string from = u"WordDocument";
    const std::string fromBytes(reinterpret_cast<const char*>(from.data()), from.size() * 2);
    const std::size_t at = file.find(fromBytes);
    std::string name(64, '\0');
    for (std::size_t i = 0; streamName[i] != '\0'; ++i) name[2 * i] = streamName[i];
    file.replace(at, 64, name);
    const std::size_t length = (std::char_traits<char>::length(streamName) + 1) * 2;
    file[at + 64] = static_cast<char>(length);
    file[at + 65] = 0;
  }
  return file;
}

TEST(OoxmlConvertTest, RefusesDamagedProtectedAndHostilePackagesWithTheCause) {
  std::string laughs = "<!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\">";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += i == 1 ? "&a;" : "&a" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]>";
  std::string deep;
  for (int i = 0; i < 1000; ++i) deep += "<w:p>";
  const std::string good = docx(para("Text"));
  struct Case {
    const char* label;
    std::string bytes;
    ConversionStatus status;
    std::string message;
    Paragraphs paragraphs;  // what a conversion gives when it succeeds
  };
  const Case cases[] = {
      {"plain text", "Nur Text, kein Paket.", ConversionStatus::Unreadable,
       "not an Office Open XML document: not a zip archive", {}},
      {"cut short", good.substr(0, good.size() / 2), ConversionStatus::Unreadable,
       "the archive is cut short: it has no directory", {}},
      {"no content types", ZipWriter().add("word/document.xml", wordXml("document", "")).finish(),
       ConversionStatus::Unreadable, "not an Office Open XML document: the archive has no [Content_Types].xml", {}},
      {"an OpenDocument file",
       ZipWriter()
           .add("mimetype", "application/vnd.oasis.opendocument.text", {.deflate = false})
           .add("content.xml", "<office:document-content/>")
           .finish(),
       ConversionStatus::Unreadable, "not an Office Open XML document: the archive has no [Content_Types].xml", {}},
      {"no main part named",
       ZipWriter()
           .add("[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")
           .finish(),
       ConversionStatus::Unreadable, "not an Office Open XML document: the package names no main document part", {}},
      {"main part missing", ZipWriter()
                                .add("[Content_Types].xml",
                                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")
                                .add("_rels/.rels", relationshipsXml({{"rId1", "officeDocument", "word/document.xml"}}))
                                .finish(),
       ConversionStatus::Unreadable, "not a Word document: the package has no main document part", {}},
      {"main part of another kind", package("content/main.xml", "application/x-other.main+xml", "<a/>"),
       ConversionStatus::Unreadable,
       "not a Word, Excel or PowerPoint document: the main part content/main.xml has the content type "
       "\"application/x-other.main+xml\"",
       {}},
      {"CRC mismatch",
       [&] {
         std::string bytes = good;
         // The CRC field of document.xml's directory entry (46 bytes before its name).
         const std::size_t name = bytes.rfind("word/document.xml");
         bytes[name - 46 + 16] = static_cast<char>(bytes[name - 46 + 16] ^ 0x55);
         return bytes;
       }(),
       ConversionStatus::Unreadable, "entry word/document.xml: CRC mismatch", {}},
      {"encrypted entry",
       ZipWriter()
           .add("[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")
           .add("_rels/.rels", relationshipsXml({{"rId1", "officeDocument", "word/document.xml"}}))
           .add("word/document.xml", wordXml("document", ""), {.encryptedFlag = true})
           .finish(),
       ConversionStatus::Encrypted, "entry word/document.xml: the entry is encrypted", {}},
      {"password-protected document", compoundFileWithStream("EncryptedPackage"), ConversionStatus::Encrypted,
       "the document is password-protected (an encrypted Office package)", {}},
      {"Word 97 file", compoundFileWithStream(nullptr), ConversionStatus::Unreadable,
       "not an Office Open XML document: a compound file of an older Office format", {}},
      {"malformed document", docx("<w:p><w:r><w:t>offen</w:t></w:r>"), ConversionStatus::Unreadable,
       "part word/document.xml: line 1: </w:body> closes <w:p>", {}},
      {"nesting too deep", docx(deep), ConversionStatus::Unreadable,
       "part word/document.xml: line 1: elements nested deeper than 256", {}},
      {"zip bomb",
       ZipWriter()
           .add("[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")
           .add("_rels/.rels", relationshipsXml({{"rId1", "officeDocument", "word/document.xml"}}))
           .add("word/document.xml", std::string(16u << 20, ' '))
           .finish(),
       ConversionStatus::Unreadable, "entry word/document.xml: compression ratio above the limit", {}},
      {"billion laughs: the entity stays unexpanded",
       package("word/document.xml", kWordType, laughs + wordXml("document", "<w:body>" + para("&a9;") + "</w:body>")),
       ConversionStatus::Converted, "", {"&a9;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Result result = convert(c.bytes);
    EXPECT_EQ(result.outcome.status, c.status);
    EXPECT_EQ(result.outcome.message, c.message);
    if (c.status == ConversionStatus::Converted) {
      EXPECT_EQ(result.paragraphs, c.paragraphs);
    }
  }
}

TEST(OoxmlConvertTest, ReadsAFileAndReportsOneThatCannotBeOpened) {
  ParagraphList list;
  const ConversionOutcome fixture = convertOoxmlFile((kTestData / "german.pandoc.docx").string(), list);
  EXPECT_EQ(fixture.status, ConversionStatus::Converted);
  EXPECT_FALSE(list.paragraphs.empty());
  const ConversionOutcome missing = convertOoxmlFile((kTestData / "no-such-file.docx").string(), list);
  EXPECT_EQ(missing.status, ConversionStatus::Unreadable);
  EXPECT_EQ(missing.message, "cannot open: No such file or directory");
}

TEST(OoxmlConvertTest, ProgramWritesTheGoldenFileOrNothingWithItsExitCode) {
  // A folder of its own, so that runs of several build trees never share it.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("tessaly_ooxml_program_" + std::to_string(std::random_device()()));
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  const std::filesystem::path protectedFile = scratch / "protected.docx";
  std::ofstream(protectedFile, std::ios::binary) << compoundFileWithStream("EncryptedPackage");
  const std::filesystem::path damaged = scratch / "damaged.docx";
  const std::string whole = readFile(kTestData / "german.pandoc.docx");
  std::ofstream(damaged, std::ios::binary) << whole.substr(0, whole.size() - 100);
  struct Case {
    std::filesystem::path input;
    int exitCode;
    const char* golden;  // expected output file, nullptr: none may exist
  };
  const Case cases[] = {
      {kTestData / "german.pandoc.docx", 0, "german.pandoc.docx.expected.html"},
      {kTestData / "slides.libreoffice.pptx", 0, "slides.libreoffice.pptx.expected.html"},
      {protectedFile, 3, nullptr},
      {damaged, 2, nullptr},
      {scratch / "missing.docx", 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.string());
    const std::filesystem::path output = scratch / "out.html";
    std::string input = c.input.string();
    std::string target = output.string();
    char program[] = "tescvoox";
    char* argv[] = {program, input.data(), target.data(), nullptr};
    EXPECT_EQ(runConverter(3, argv, "tescvoox", convertOoxmlFile), c.exitCode);
    if (c.golden != nullptr) {
      EXPECT_EQ(readFile(output), readFile(kTestData / c.golden));
    } else {
      EXPECT_FALSE(std::filesystem::exists(output));
    }
    std::filesystem::remove(output);
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace tessaly
