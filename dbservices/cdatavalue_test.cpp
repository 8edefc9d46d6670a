// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the catalogue's CDATA value rules: exact wrappers, split sections, the
// forms older files hold, and what counts as damaged.
#include "dbservices/cdatavalue.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(CdataValue, DecodesEveryFormExactly) {
  struct Case {
    const char* raw;
    const char* value;
    bool clean;
  };
  const Case cases[] = {
      {"<![CDATA[C:\\Docs]]>", "C:\\Docs", true},
      {"<![CDATA[Docs [alt]]]>", "Docs [alt]", true},            // once cut to "Docs [alt"
      {"<![CDATA[a>]]>", "a>", true},
      {"<![CDATA[ padded ]]>", " padded ", true},
      {"\n  <![CDATA[x]]>  \r\n", "x", true},                     // blanks around the section
      {"<![cdata[lower]]>", "lower", true},
      {"<![CDATA[a]]]]><![CDATA[>b]]>", "a]]>b", true},           // split sections
      {"<![CDATA[a]]>b]]>", "a]]>b", true},                       // written before splitting
      {"<![CDATA[]]>", "", true},
      {"Docs_Sub_mdx", "Docs_Sub_mdx", true},                     // bare
      {"01.02.2003 04:05:06", "01.02.2003 04:05:06", true},
      {"", "", true},
      {"<![CDATA[unclosed", "unclosed", false},
      {"<![CDAT@[x]]>", "<![CDAT@[x", false},
      {"x<![CDATA[y]]>", "x<![CDATA[y", false},
  };
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(decodeCdataValue(c.raw, value), c.clean) << c.raw;
    EXPECT_EQ(value, c.value) << c.raw;
  }
}

TEST(CdataValue, EncodingSplitsOnlyAtCdataEnds) {
  EXPECT_EQ(encodeCdataValue("C:\\Docs"), "<![CDATA[C:\\Docs]]>");
  EXPECT_EQ(encodeCdataValue("Docs [alt]"), "<![CDATA[Docs [alt]]]>");
  EXPECT_EQ(encodeCdataValue("a]]>b"), "<![CDATA[a]]]]><![CDATA[>b]]>");
  for (const char* value : {"]]>]]>", "]]]>", "x]]", ">]]>>"}) {
    std::string back;
    EXPECT_TRUE(decodeCdataValue(encodeCdataValue(value), back)) << value;
    EXPECT_EQ(back, value);
  }
}

}  // namespace
}  // namespace tessaly
