// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the uca.xml merge: the user's actions, comments and layout survive an install
// and an uninstall byte for byte; broken files are refused.
#include "desktop/ucamerge.h"

#include <gtest/gtest.h>

namespace tessaly::desktop {
namespace {

const std::string kOurs =
    "<action>\n\t<name>Tessaly Kinfold</name>\n\t<unique-id>tessaly-kinfold</unique-id>\n"
    "\t<command>'/opt/t/Kinfold' -x%f</command>\n</action>\n";

const std::string kUserFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- my actions, do not lose -->\n"
    "<actions>\n"
    "<action>\n"
    "\t<icon>utilities-terminal</icon>\n"
    "\t<name>Open Terminal Here</name>\n"
    "\t<unique-id>1418310617291456-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example for a custom action &amp; more</description>\n"
    "\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n"
    "\t<directories/>\n"
    "</action>\n"
    "<action><name>tessaly-lookalike</name><unique-id>mine-tessaly-1</unique-id>"
    "<command>echo &quot;&lt;/action&gt;&quot; > x</command></action>\n"
    "</actions>\n";

TEST(UcaMerge, InstallAppendsOursAndUninstallRestoresTheUsersFile) {
  UcaEdit installed = addOwnActions(kUserFile, {kOurs});
  ASSERT_TRUE(installed.ok) << installed.reason;
  // The user's part is untouched up to </actions>; ours stands right before it.
  const std::string userPart = kUserFile.substr(0, kUserFile.find("</actions>"));
  EXPECT_EQ(installed.text, userPart + kOurs + "</actions>\n");

  UcaEdit again = addOwnActions(installed.text, {kOurs});
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.text, installed.text);  // no second copy

  UcaEdit removed = removeOwnActions(installed.text);
  ASSERT_TRUE(removed.ok);
  EXPECT_EQ(removed.text, kUserFile);
}

TEST(UcaMerge, LayoutsOfOtherWritersSurviveTheRoundTrip) {
  const std::string files[] = {
      "<actions><action><unique-id>a</unique-id></action></actions>",
      "<?xml version=\"1.0\"?>\r\n<actions>\r\n  <action>\r\n    <unique-id>a</unique-id>\r\n"
      "  </action>\r\n  </actions>\r\n",
      "<actions>\n</actions>",
      "<actions> <!-- </actions> --> <![CDATA[ <action> ]]> </actions>\n",
      "<actions attr=\"x>y\">\n\t</actions>\n",
  };
  for (const std::string& file : files) {
    UcaEdit installed = addOwnActions(file, {kOurs, kOurs});
    ASSERT_TRUE(installed.ok) << file << ": " << installed.reason;
    EXPECT_NE(installed.text.find(kOurs + kOurs), std::string::npos) << file;
    UcaEdit removed = removeOwnActions(installed.text);
    ASSERT_TRUE(removed.ok) << file;
    EXPECT_EQ(removed.text, file);
  }
}

TEST(UcaMerge, OnlyOurIdsAreRemoved) {
  const std::string file =
      "<actions>\n"
      "  <action><unique-id> tessaly-kinindex </unique-id></action>\n"
      "  <action><unique-id>1-tessaly-kinindex</unique-id></action>\n"
      "  <action><name>no id</name></action>\n"
      "  <action><unique-id>tessaly-summarize</unique-id><sub><unique-id>x</unique-id></sub></action>\n"
      "</actions>\n";
  UcaEdit removed = removeOwnActions(file);
  ASSERT_TRUE(removed.ok);
  EXPECT_EQ(removed.text,
            "<actions>\n"
            "  <action><unique-id>1-tessaly-kinindex</unique-id></action>\n"
            "  <action><name>no id</name></action>\n"
            "</actions>\n");
}

TEST(UcaMerge, EmptyFileGetsANewDocument) {
  for (const char* empty : {"", "  \n"}) {
    UcaEdit created = addOwnActions(empty, {kOurs});
    ASSERT_TRUE(created.ok);
    EXPECT_EQ(created.text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + kOurs + "</actions>\n");
  }
}

TEST(UcaMerge, RefusesFilesItCannotReadAsActions) {
  const char* broken[] = {
      "<actions><action></actions>",
      "<actions><action></action>",
      "<menu><action></action></menu>",
      "<actions/>",
      "<actions></actions><actions></actions>",
      "<actions><!-- never closed </actions>",
      "<actions><action <unique-id></action></actions>",
      "<actions><></actions>",
      "just text",
  };
  for (const char* file : broken) {
    EXPECT_FALSE(addOwnActions(file, {kOurs}).ok) << file;
    UcaEdit removed = removeOwnActions(file);
    EXPECT_FALSE(removed.ok) << file;
    EXPECT_FALSE(removed.reason.empty()) << file;
  }
}

}  // namespace
}  // namespace tessaly::desktop
