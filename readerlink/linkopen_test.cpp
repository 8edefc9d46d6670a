// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the reader link: the browser fallback's arguments, the order of the two ways
// to open, the error texts, and the target setting.
#include "readerlink/linkopen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/desktop.h"
#include "readerlink/readertarget.h"

namespace tessaly {
namespace {

using Args = std::vector<std::string>;

TEST(LinkOpen, BrowserArgumentsCutThePlaceholderAndAppendTheTarget) {
  struct Case {
    const char* command;
    Args expected;
  };
  // The target holds a blank in each row, so a target added before the splitting would show up as
  // two arguments. The second row also covers a quoted program path and text after the
  // placeholder; the last has no program at all.
  const Case cases[] = {
      {"/usr/bin/firefox \"%1\"", {"/usr/bin/firefox", "https://x.test/a b"}},
      {"\"/opt/My Browser/run\" -new \"%1\" -x", {"/opt/My Browser/run", "-new", "https://x.test/a b"}},
      {"/usr/bin/browser %1", {"/usr/bin/browser", "https://x.test/a b"}},
      {"/usr/bin/browser --new-tab %s", {"/usr/bin/browser", "--new-tab", "https://x.test/a b"}},
      {"/usr/bin/browser", {"/usr/bin/browser", "https://x.test/a b"}},
      {"  ", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(browserArguments(c.command, "https://x.test/a b"), c.expected) << c.command;
  }
}

TEST(LinkOpen, ErrorMessagesForKnownAndUnknownOutcomes) {
  // The blank at the end belongs to the text.
  EXPECT_EQ(openErrorMessage(26), "Unable to open hyperlink:\n\nA sharing violation occurred. ");
  // 4 lies between known numbers but has no entry of its own.
  EXPECT_EQ(openErrorMessage(4), "Unable to open hyperlink:\n\nUnknown Error (4) occurred.");
  EXPECT_EQ(openErrorMessage(31),
            "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
            "filename extension.");
  // 0 is an error with its own text here, not a sign of success.
  EXPECT_EQ(openErrorMessage(0),
            "Unable to open hyperlink:\n\nThe operating system is out\nof memory or resources.");
}

// Stands in for the platform's operations: it logs the calls in order and returns preset outcomes.
// The default 33 is the smallest outcome that counts as success.
struct Recorder {
  int desktopOutcome = 33;
  bool hasBrowser = true;
  std::string browser = "/usr/bin/web \"%1\"";
  int browserOutcome = 33;
  std::vector<std::string> calls;
  Args started;

  // The lambdas hold `this`, so the Recorder must outlive the operations it returns and stay where
  // it is.
  LinkOpenOperations operations() {
    LinkOpenOperations ops;
    ops.openWithDesktop = [this](const std::string& target) {
      calls.push_back("desktop " + target);
      return desktopOutcome;
    };
    ops.htmlBrowserCommand = [this](std::string& command) {
      calls.push_back("browser?");
      // Filled in even when hasBrowser is false, so openLinkTarget has to go by the returned value
      // and not by the text.
      command = browser;
      return hasBrowser;
    };
    ops.startProgram = [this](const Args& arguments) {
      calls.push_back("start");
      started = arguments;
      return browserOutcome;
    };
    return ops;
  }
};

TEST(LinkOpen, DesktopHandlerFirstThenTheHtmlBrowser) {
  Recorder ok;
  EXPECT_EQ(openLinkTarget("https://r.test/", ok.operations()), 33);
  // The full list proves that the browser is not even asked for after a success.
  EXPECT_EQ(ok.calls, (std::vector<std::string>{"desktop https://r.test/"}));

  Recorder fallback;
  // 31 is not above 32, so the fallback runs.
  fallback.desktopOutcome = 31;
  EXPECT_EQ(openLinkTarget("https://r.test/", fallback.operations()), 33);
  EXPECT_EQ(fallback.started, (Args{"/usr/bin/web", "https://r.test/"}));

  Recorder none;
  none.desktopOutcome = 2;
  none.hasBrowser = false;
  EXPECT_EQ(openLinkTarget("https://r.test/", none.operations()), 2);
  // The missing "start" shows that nothing was launched, and the result stays the desktop's 2.
  EXPECT_EQ(none.calls, (std::vector<std::string>{"desktop https://r.test/", "browser?"}));

  Recorder browserFails;
  // The two failures differ, so the result tells which of them is reported: the browser's, as the
  // last one tried.
  browserFails.desktopOutcome = 31;
  browserFails.browserOutcome = 2;
  EXPECT_EQ(openLinkTarget("https://r.test/", browserFails.operations()), 2);
}

TEST(LinkOpen, TargetComesFromEnvironmentThenFileThenDefault) {
  namespace fs = std::filesystem;
  // The random number keeps runs at the same time apart.
  fs::path folder =
      fs::temp_directory_path() / ("tessaly_readerlink_" + std::to_string(std::random_device()()));
  fs::create_directories(folder);
  // The folder exists but holds no settings file yet.
  EXPECT_EQ(resolveReaderTarget(nullptr, folder.string()), kDefaultReaderUrl);
  EXPECT_EQ(resolveReaderTarget("", ""), kDefaultReaderUrl);
  // The first line is passed over because it does not start with "url=". Reading by lines leaves
  // the "\r", which would otherwise end up in the address.
  std::ofstream(folder / "readerlink.conf") << "# reader\r\nurl=https://mirror.test/reader\r\n";
  EXPECT_EQ(resolveReaderTarget(nullptr, folder.string()), "https://mirror.test/reader");
  EXPECT_EQ(resolveReaderTarget("", folder.string()), "https://mirror.test/reader");
  // The file is still there, so this shows that the environment wins over it.
  EXPECT_EQ(resolveReaderTarget("https://env.test/", folder.string()), "https://env.test/");
  fs::remove_all(folder);
}

TEST(LinkOpen, PlatformFindsAndStartsProgramsWithoutAShell) {
  std::optional<std::string> shell = platform::findProgram("sh");
  if (!shell) {
    GTEST_SKIP() << "the programs this test starts (sh, true) are POSIX ones";
  }
  // Only the last letter is checked, since the folder of sh differs between systems.
  EXPECT_EQ(shell->back(), 'h');
  // A full path comes back unchanged, without a search.
  EXPECT_EQ(platform::findProgram(*shell), shell);
  EXPECT_FALSE(platform::findProgram("tessaly-no-such-program").has_value());
  EXPECT_FALSE(platform::findProgram("/tessaly/no/such/program").has_value());
  EXPECT_FALSE(platform::findProgram("").has_value());

  EXPECT_EQ(platform::startDetached({"true"}), platform::kOpenSucceeded);
  // Although the program runs detached, a failed start still reaches the caller.
  EXPECT_EQ(platform::startDetached({"tessaly-no-such-program", "x"}), platform::kOpenNoProgram);
  EXPECT_EQ(platform::startDetached({}), platform::kOpenNoProgram);
}

}  // namespace
}  // namespace tessaly
