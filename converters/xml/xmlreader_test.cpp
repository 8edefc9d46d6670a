// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the pull XML reader: event traces of small documents, hostile ones included.
#include "converters/xml/xmlreader.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The events as one line: "<{uri}name@depth", ">{uri}name@depth", "T:text@depth",
// "END", "ERR:message"; separated by '|'.
std::string trace(std::string_view document, XmlLimits limits = {}, XmlReader::EntityResolver resolver = nullptr) {
  // The reader keeps a view of document, not a copy, so the caller's string must live until
  // trace() returns. A temporary passed as the argument does, because it lasts to the end of the
  // full expression.
  XmlReader reader(document, limits, resolver);
  std::string out;
  // The bound turns a reader that never reports kEnd or kError into a failed comparison instead of
  // a hanging test. The documents here need far fewer events than 100000.
  for (int guard = 0; guard < 100000; ++guard) {
    const XmlEvent event = reader.next();
    // The separator goes in front of every event but the first, so the returned line neither
    // starts nor ends with '|'.
    if (!out.empty()) out += '|';
    // Appended piece by piece: g++ 12 warns falsely about "literal" + std::string here.
    auto appendName = [&] {
      // An element without a namespace is written without braces, so "<q@2" in an expectation also
      // states that no default namespace reached q.
      if (!reader.namespaceUri().empty()) out.append("{").append(reader.namespaceUri()).append("}");
      out.append(reader.localName()).append("@").append(std::to_string(reader.depth()));
    };
    switch (event) {
      case XmlEvent::kStartElement:
        out += '<';
        appendName();
        break;
      case XmlEvent::kEndElement:
        out += '>';
        appendName();
        break;
      case XmlEvent::kText:
        out.append("T:").append(reader.text()).append("@").append(std::to_string(reader.depth()));
        break;
      // kEnd and kError leave the loop at once, so a trace holds exactly one of them, as its last
      // event.
      case XmlEvent::kEnd: return out.append("END");
      case XmlEvent::kError: return out.append("ERR:").append(reader.errorMessage());
    }
  }
  // Reached only when the guard runs out; no expectation contains this suffix.
  return out + "|NO END";
}

// Widens each ASCII character to one UTF-16 unit by adding a zero byte: 'a' becomes 00 61 in
// big-endian order and 61 00 in little-endian order. The braces pick the initializer-list
// constructor, which keeps the NUL as a real character. No byte-order mark is added; cases that
// want one put it in front.
std::string utf16(std::string_view ascii, bool bigEndian) {
  std::string out;
  for (char c : ascii) {
    out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

// The document is a std::string because the UTF-16 cases contain NUL bytes, at which a plain C
// string would end. The label only serves to name the case in a failure message.
struct TraceCase {
  const char* label;
  std::string document;
  std::string expected;
};

TEST(XmlReaderTest, GivesTheEventsOfWellFormedDocuments) {
  // Some expectations follow from byte arithmetic. The surrogate pair 3D D8 00 DE reads as D83D
  // DE00, which gives 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, in UTF-8 F0 9F 98 80; its literal
  // needs the explicit length 4 because it contains a NUL. Windows-1252 byte 80 is the euro sign
  // U+20AC, in UTF-8 E2 82 AC. A skipped comment splits the text around it into two kText events.
  const TraceCase cases[] = {
      {"elements and text", "<a>x<b/>y</a>", "<a@1|T:x@1|<b@2|>b@2|T:y@1|>a@1|END"},
      {"namespaces by prefix and default",
       "<w:document xmlns:w=\"urn:w\"><w:p xmlns=\"urn:d\"><r/></w:p><q/></w:document>",
       "<{urn:w}document@1|<{urn:w}p@2|<{urn:d}r@3|>{urn:d}r@3|>{urn:w}p@2|<q@2|>q@2|>{urn:w}document@1|END"},
      {"a prefix rebound inside",
       "<p:a xmlns:p=\"urn:1\"><p:b xmlns:p=\"urn:2\"/><p:c/></p:a>",
       "<{urn:1}a@1|<{urn:2}b@2|>{urn:2}b@2|<{urn:1}c@2|>{urn:1}c@2|>{urn:1}a@1|END"},
      {"predefined entities and character references",
       "<a>&lt;&amp;&gt;&quot;&apos;&#228;&#xDF;&#x1F600;</a>",
       "<a@1|T:<&>\"'\xC3\xA4\xC3\x9F\xF0\x9F\x98\x80@1|>a@1|END"},
      {"unknown entities and stray ampersands stay literal", "<a>&nbsp; A&B &unknown;</a>",
       "<a@1|T:&nbsp; A&B &unknown;@1|>a@1|END"},
      {"CDATA is text, markup in it too", "<a><![CDATA[<b>&amp;</b>]]></a>", "<a@1|T:<b>&amp;</b>@1|>a@1|END"},
      {"declaration, comments and processing instructions skipped",
       "<?xml version=\"1.0\"?>\n<!-- c --><a><?pi x?>t<!-- <b> -->u</a>", "<a@1|T:t@1|T:u@1|>a@1|END"},
      {"anything after the root element ignored", "<a/>trailing <b> text", "<a@1|>a@1|END"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF<a>\xC3\xA4</a>", "<a@1|T:\xC3\xA4@1|>a@1|END"},
      {"UTF-16LE with byte-order mark", "\xFF\xFE" + utf16("<a>x</a>", false), "<a@1|T:x@1|>a@1|END"},
      {"UTF-16BE without byte-order mark", utf16("<a>x</a>", true), "<a@1|T:x@1|>a@1|END"},
      {"UTF-16LE surrogate pair",
       "\xFF\xFE" + utf16("<a>", false) + std::string("\x3D\xD8\x00\xDE", 4) + utf16("</a>", false),
       "<a@1|T:\xF0\x9F\x98\x80@1|>a@1|END"},
      {"ISO-8859-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE4\xDF</a>",
       "<a@1|T:\xC3\xA4\xC3\x9F@1|>a@1|END"},
      {"Windows-1252 declared", "<?xml version='1.0' encoding='windows-1252'?><a>\x80</a>",
       "<a@1|T:\xE2\x82\xAC@1|>a@1|END"},
      {"end tag with blanks", "<a>x</a  >", "<a@1|T:x@1|>a@1|END"},
  };
  for (const TraceCase& c : cases) {
    EXPECT_EQ(trace(c.document), c.expected) << c.label;
  }
}

TEST(XmlReaderTest, NeverExpandsWhatADoctypeDeclares) {
  // Each level names the one below it ten times: lol1 stands for 10 copies of "lol", lol2 for 100
  // and lol9 for 10^9, about 3 GB of text if it were expanded. The expected trace keeps the six
  // characters "&lol9;" instead.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  laughs += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
  // Starts at 2 because lol1 refers to lol itself, which has no number; every later level refers
  // to number i - 1.
  for (int i = 2; i <= 9; ++i) {
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += "&lol" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><lolz>&lol9;</lolz>";
  // The last case hides "]>" in a quoted value and in a comment, and '>' in a quoted default. A
  // skipper that stopped at the first "]>" would leave the rest of the DOCTYPE to be read as
  // content.
  const TraceCase cases[] = {
      {"billion laughs", laughs, "<lolz@1|T:&lol9;@1|>lolz@1|END"},
      {"external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
       "<a@1|T:&x;@1|>a@1|END"},
      {"external DTD", "<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a>t</a>", "<a@1|T:t@1|>a@1|END"},
      {"brackets and '>' in quotes and comments",
       "<!DOCTYPE a [<!ENTITY x \"]>\"><!-- ]> --><!ATTLIST a b CDATA '>'>]><a>t</a>", "<a@1|T:t@1|>a@1|END"},
  };
  for (const TraceCase& c : cases) {
    EXPECT_EQ(trace(c.document), c.expected) << c.label;
  }
}

TEST(XmlReaderTest, ReportsMalformedAndHostileDocuments) {
  const TraceCase cases[] = {
      {"empty", "", "ERR:line 1: the document has no root element"},
      {"text only", "just text", "ERR:line 1: the document has no root element"},
      {"crossed tags", "<a><b></a>", "<a@1|<b@2|ERR:line 1: </a> closes <b>"},
      {"truncated in content", "<a>\n<b>text", "<a@1|T:\n@1|<b@2|T:text@2|ERR:line 2: unclosed element <b>"},
      {"truncated in a tag", "<a><b x=\"1\"", "<a@1|ERR:line 1: unclosed tag <b"},
      {"truncated in an end tag", "<a></a", "<a@1|ERR:line 1: unterminated end tag </a"},
      {"unterminated attribute value", "<a x=\"1>text</a>", "ERR:line 1: unterminated attribute value"},
      {"attribute without value", "<a x>t</a>", "ERR:line 1: attribute x without a value"},
      {"unquoted attribute value", "<a x=1>t</a>", "ERR:line 1: attribute x without a quoted value"},
      {"undeclared element prefix", "<p:a/>", "ERR:line 1: undeclared namespace prefix in <p:a>"},
      {"undeclared attribute prefix", "<a q:x=\"1\"/>", "ERR:line 1: undeclared namespace prefix in attribute q:x"},
      {"character reference to 0", "<a>&#0;</a>", "<a@1|ERR:line 1: bad character reference"},
      {"character reference to a surrogate", "<a>&#xD800;</a>", "<a@1|ERR:line 1: bad character reference"},
      {"character reference out of range", "<a>&#x110000;</a>", "<a@1|ERR:line 1: bad character reference"},
      {"character reference without digits", "<a>&#x;</a>", "<a@1|ERR:line 1: bad character reference"},
      {"unterminated comment", "<a><!-- open", "<a@1|ERR:line 1: unterminated comment"},
      {"unterminated CDATA", "<a><![CDATA[x</a>", "<a@1|ERR:line 1: unterminated CDATA section"},
      {"unterminated DOCTYPE", "<!DOCTYPE a [ <!ENTITY x \"y\">", "ERR:line 1: unterminated DOCTYPE"},
      {"unterminated processing instruction", "<?xml version=\"1.0\"", "ERR:line 1: unterminated processing instruction"},
      {"end tag first", "</a>", "ERR:line 1: end tag </a> without a start tag"},
      {"lone '<'", "<a>< b</a>", "<a@1|ERR:line 1: '<' that starts no element"},
      {"unknown declaration", "<a><!ELEMENT a ANY></a>", "<a@1|ERR:line 1: unknown markup declaration"},
  };
  for (const TraceCase& c : cases) {
    EXPECT_EQ(trace(c.document), c.expected) << c.label;
  }
}

TEST(XmlReaderTest, CapsNestingAndAttributes) {
  std::string deep;
  for (int i = 0; i < 4; ++i) deep += "<d>";
  // The limit is inclusive: with maxDepth 4 the fourth open element is accepted and the fifth
  // refused. The designated initializer leaves maxAttributes at its default.
  EXPECT_EQ(trace(deep + "</d></d></d></d>", {.maxDepth = 4}),
            "<d@1|<d@2|<d@3|<d@4|>d@4|>d@3|>d@2|>d@1|END");
  EXPECT_EQ(trace(deep + "<d>", {.maxDepth = 4}), "<d@1|<d@2|<d@3|<d@4|ERR:line 1: elements nested deeper than 4");
  // Uses the default limits. The error comes on the 257th start tag, so the other 99743 are never
  // turned into events and the trace stays short.
  std::string veryDeep;
  for (int i = 0; i < 100000; ++i) veryDeep += "<d>";
  const std::string deepTrace = trace(veryDeep);
  // Searches for the tail only, as the full trace lists all 256 start events before it.
  EXPECT_NE(deepTrace.find("<d@256|ERR:line 1: elements nested deeper than 256"), std::string::npos);

  // The same inclusive boundary for attributes: two pass, the third fails the whole tag, so no
  // start event for a comes before the error.
  EXPECT_EQ(trace("<a x=\"1\" y=\"2\"/>", {.maxAttributes = 2}), "<a@1|>a@1|END");
  EXPECT_EQ(trace("<a x=\"1\" y=\"2\" z=\"3\"/>", {.maxAttributes = 2}),
            "ERR:line 1: more than 2 attributes in <a>");
}

TEST(XmlReaderTest, KeepsReportingTheErrorOrTheEnd) {
  XmlReader broken("<a><b></a>");
  while (broken.next() != XmlEvent::kError) {}
  // Copied on purpose: errorMessage() returns a reference into the reader, and comparing through
  // that reference later would compare the string with itself.
  const std::string message = broken.errorMessage();
  EXPECT_EQ(broken.next(), XmlEvent::kError);
  EXPECT_EQ(broken.next(), XmlEvent::kError);
  EXPECT_EQ(broken.errorMessage(), message);

  XmlReader good("<a/>");
  // Ends only if kEnd is really delivered; the calls after it check that the state is final.
  while (good.next() != XmlEvent::kEnd) {}
  EXPECT_EQ(good.next(), XmlEvent::kEnd);
}

TEST(XmlReaderTest, MatchesAttributesByNamespaceAndDecodesTheirValues) {
  XmlReader reader(
      "<w:t xmlns:w=\"urn:w\" xmlns:r=\"urn:r\" w:val=\"a&amp;b&#10;c\tx\" val='plain' r:id=\"rId7\" "
      "xml:space=\"preserve\">t</w:t>");
  // ASSERT rather than EXPECT, because the attribute checks below mean nothing unless the reader
  // stands on the start tag.
  ASSERT_EQ(reader.next(), XmlEvent::kStartElement);
  EXPECT_TRUE(reader.is("urn:w", "t"));
  EXPECT_FALSE(reader.is("urn:r", "t"));
  // Literal tabs and line ends become blanks; a character reference keeps its character.
  EXPECT_EQ(reader.attribute("urn:w", "val"), "a&b\nc x");
  // An attribute without a prefix belongs to no namespace, not to that of its element, so it is
  // asked for with an empty URI and does not collide with w:val.
  EXPECT_EQ(reader.attribute("", "val"), "plain");
  EXPECT_EQ(reader.attribute("urn:r", "id"), "rId7");
  // The prefix xml is bound to this URI by the namespace standard, so the document need not
  // declare it.
  EXPECT_EQ(reader.attribute("http://www.w3.org/XML/1998/namespace", "space"), "preserve");
  // The document has an id, but under urn:r: a matching local name alone is not enough.
  EXPECT_EQ(reader.attribute("urn:w", "id"), std::nullopt);
  EXPECT_EQ(reader.attribute("", "xmlns"), std::nullopt);
  ASSERT_EQ(reader.next(), XmlEvent::kText);
  // Attributes belong to the start event; once next() has moved on to the text they are gone, so
  // callers must fetch them first.
  EXPECT_EQ(reader.attribute("urn:w", "val"), std::nullopt);
}

TEST(XmlReaderTest, HandsUnknownEntitiesToTheResolver) {
  // The lambda captures nothing, which lets it convert to the plain function pointer
  // EntityResolver. Returning 0 means unknown, and the reference then stays in the text as
  // written, here "&other;". The code point 0xA0 comes out as the UTF-8 bytes C2 A0.
  auto resolver = [](std::string_view name) -> char32_t {
    if (name == "nbsp") return 0xA0;
    if (name == "uuml") return 0xFC;
    return 0;
  };
  EXPECT_EQ(trace("<a>x&nbsp;&uuml;&other;</a>", {}, resolver), "<a@1|T:x\xC2\xA0\xC3\xBC&other;@1|>a@1|END");
}

TEST(XmlReaderTest, AppendsUtf8AsLatin1) {
  struct Case {
    std::string utf8;
    std::string latin1;
  };
  // Literals such as "\x9F" "e" are split because a hex escape would otherwise swallow the
  // following e as another digit. Characters outside Latin-1 are replaced by lookalikes, which may
  // be longer: the euro sign becomes "EUR", the fi ligature two letters. Invalid input gives one
  // '?' per byte, so the overlong pair C0 AF gives two and the encoded surrogate ED A0 80 three.
  const Case cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xFC\xDF" "e"},
      {"\xE2\x80\x9Czitiert\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC", "\"zitiert\" - EUR"},
      {"\xEF\xAC\x81le", "file"},
      {"bad \xFF byte", "bad ? byte"},
      {"cut \xC3", "cut ?"},
      {"overlong \xC0\xAF", "overlong ??"},
      {"surrogate \xED\xA0\x80", "surrogate ???"},
  };
  for (const Case& c : cases) {
    // The prefix proves that the function appends and leaves what out already holds.
    std::string out = "pre:";
    appendUtf8AsLatin1(out, c.utf8);
    EXPECT_EQ(out, "pre:" + c.latin1) << c.utf8;
  }
}

}  // namespace
}  // namespace tessaly
