// SPDX-License-Identifier: GPL-3.0-or-later
// tescvpdf.exe end to end through a search filter registered in this process's registry:
// the test filter DLL (testsupport/textfilter.cpp) for ".tesf" documents, no filter at all,
// a filter that cannot be loaded, odd filter answers, and Tessaly-Preview on a ".pdf"
// served by the test filter.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converters/filter/win/testsupport/textfilter.h"
#include "platform/settings.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Drives the converter executable as a child process and judges it by its exit code, its streams
// and the files it leaves. A test puts the filter's registry entries in place through
// FilterRegistration, writes a document into folder_, runs the program and compares. The
// registration has to outlive the run, since the child looks the filter up in the registry itself
// and the destructor deletes the keys. Those keys are visible to every process on the same
// registry, so two tests that register the same filter must not overlap. The HTML frame constants
// allow whole output files to be compared byte for byte.
constexpr const char* kFilterCategory = "{89BCB740-6119-101A-BCB7-00DD010655AF}";
constexpr const char* kHead =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head><body>\n";
constexpr const char* kTail = "</body></html>\n";

// The null value name addresses the key's default value, which is where the filter lookup reads.
// RegCreateKeyExA also creates missing parent keys, so one call serves a path several levels deep.
// The size counts the terminating zero, as REG_SZ expects: "abc" is stored as 4 bytes.
bool setDefault(const std::string& key, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const bool written = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                      DWORD(value.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(handle);
  return written;
}

// Registers the test filter for extension with its server at serverPath, the way a
// reader's installer registers its filter; removes it all again on destruction.
class FilterRegistration {
 public:
  // Builds the chain a lookup follows: extension to persistent handler, the handler's entry for
  // the filter category to the filter class, the class to its server DLL. The first failed write
  // skips the rest and leaves ok_ false; the destructor still runs then and clears what was
  // created.
  FilterRegistration(std::string extension, const std::string& serverPath) : extension_(std::move(extension)) {
    const std::string filter = std::string("CLSID\\") + testing::kTextFilterClass;
    ok_ = setDefault(extension_ + "\\PersistentHandler", testing::kTextFilterHandler) &&
          setDefault(std::string("CLSID\\") + testing::kTextFilterHandler + "\\PersistentAddinsRegistered\\" +
                         kFilterCategory,
                     testing::kTextFilterClass) &&
          setDefault(filter + "\\InprocServer32", serverPath);
    HKEY server = nullptr;
    // Without a ThreadingModel, COM would tie the server to the process's main single-threaded
    // apartment. "Both" lets the filter be created directly in the apartment of the calling
    // thread, whichever kind that is.
    if (ok_ && RegOpenKeyExA(HKEY_CLASSES_ROOT, (filter + "\\InprocServer32").c_str(), 0, KEY_WRITE, &server) ==
                   ERROR_SUCCESS) {
      const char model[] = "Both";
      RegSetValueExA(server, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model), sizeof model);
      RegCloseKey(server);
    }
  }
  // Deletes whole trees, so keys nested under the three roots need no calls of their own. A tree
  // the constructor never reached just gives an error that is ignored.
  ~FilterRegistration() {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, extension_.c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + testing::kTextFilterHandler).c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + testing::kTextFilterClass).c_str());
  }
  bool ok() const { return ok_; }

 private:
  std::string extension_;
  bool ok_ = false;
};

// Records root as the summarizer's install root (the installer's "Path" value) and puts
// back what was there before on destruction.
class RecordedInstallRoot {
 public:
  // Reads the old value before writing the new one. before_ stays unset when no string was found
  // under "Path", and the destructor takes that as the sign to delete the value instead of
  // restoring it.
  explicit RecordedInstallRoot(const std::string& root) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, platform::kKeyPreview, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
      return;
    char before[1024];
    // One byte is held back for the zero added below, because a registry string may be stored
    // without its own. After a read of 1023 bytes, that zero lands in before[1023], the last
    // element.
    DWORD size = sizeof before - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(before), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      before[size] = '\0';
      // Built from the char pointer, so the copy ends at the first zero. A stored "abc" reports
      // size 4 with its terminator, yet before_ holds 3 characters and is written back with its
      // size plus one again.
      before_ = std::string(before);
    }
    ok_ = RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(root.c_str()),
                         DWORD(root.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  ~RecordedInstallRoot() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, platform::kKeyPreview, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    if (before_) {
      RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(before_->c_str()),
                     DWORD(before_->size() + 1));
    } else {
      RegDeleteValueA(key, "Path");
    }
    RegCloseKey(key);
  }
  bool ok() const { return ok_; }

 private:
  std::optional<std::string> before_;
  bool ok_ = false;
};

struct ProgramRun {
  // Stays -1 when the process cannot be created, a value no test expects, so a program that never
  // started fails the exit code check.
  int exitCode = -1;
  std::string standardOutput;
  std::string standardError;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs program with the arguments quoted as textExtract quotes them, capturing both
// output streams in files of their own. The files lie apart from the test's folder and
// are removed without fuss: a Wine service the child starts first may inherit and keep
// the handles open for a while.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
  // Together with the process id this gives each run file names of its own. A capture file that
  // another process still holds open could not be opened for writing again by the next run.
  static int runs = 0;
  std::string commandLine = "\"" + program + "\"";
  // Nothing is escaped here, so an argument must not contain a quote or end in a backslash: a
  // final backslash would escape the closing quote and join the argument to the next one.
  for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
  // The child gets the stream handles only if they are created inheritable, as here, and
  // CreateProcessA is also told to pass handles on.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const std::string capture = (fs::temp_directory_path() / ("tescvpdf-filter-capture-" +
                                                             std::to_string(GetCurrentProcessId()) + "-" +
                                                             std::to_string(++runs)))
                                  .string();
  const fs::path outPath = capture + ".out";
  const fs::path errPath = capture + ".err";
  // Read sharing lets readFile open the file later even while some other process still holds an
  // inherited write handle.
  HANDLE out = CreateFileA(outPath.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE err = CreateFileA(errPath.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  ProgramRun run;
  // The path goes in twice: once as the file to start, once as the first word of the command line,
  // which the child sees as argv[0].
  if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    // Waits without a time limit, so a converter that looped on an endless filter answer would
    // hang the test here rather than fail it.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = int(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Closed before the files are removed, since Windows refuses to delete a file while a handle
  // opened without delete sharing exists.
  CloseHandle(out);
  CloseHandle(err);
  run.standardOutput = readFile(outPath);
  run.standardError = readFile(errPath);
  std::error_code ignored;
  fs::remove(outPath, ignored);
  fs::remove(errPath, ignored);
  return run;
}

class FilterConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes that run side by side out of each other's
    // folders.
    folder_ = fs::temp_directory_path() /
              ("tescvpdf-filter-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an aborted run could carry the same name,
    // and its files would turn up in producedFiles.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a file that is still held open cannot
    // fail a test that has already passed.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Binary mode keeps "\r\n" and the form feeds as the test spelled them. The unnamed stream
  // closes at the end of its statement, so the bytes are in the file before a converter is started
  // on it.
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  ProgramRun convert(const fs::path& document, const fs::path& output) {
    return runProgram(TESSALY_TESCVPDF, {document.string(), output.string()});
  }
  // Everything in the folder but the documents the test wrote: output and leftovers.
  std::vector<std::string> producedFiles(const std::vector<std::string>& documents) {
    // The directory gives its names in no fixed order. The expectations list one name at most, so
    // no sort is needed; a longer list would need one.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (std::find(documents.begin(), documents.end(), name) == documents.end()) names.push_back(name);
    }
    return names;
  }

  fs::path folder_;
};

// Follows one document through every kind of harmless answer. The line break inside the first
// chunk splits it into two paragraphs, the "+" chunk joins the second of them, and the value,
// embedding and empty chunks add nothing. Runs of spaces shrink to one, and the empty line before
// "Ende." gives no paragraph.
TEST_F(FilterConverterTest, WritesTheFiltersTextAsTheSameHtmlParagraphs) {
  FilterRegistration registration(".tesf", TESSALY_TEST_FILTER);
  ASSERT_TRUE(registration.ok());
  // The literals are split after some escapes because a hex escape takes in every hex digit that
  // follows: unsplit, "\x9F" and the "e" after it would be read as one number.
  const fs::path document = write(
      "Bericht.tesf",
      "Erste Zeile\r\nzweite   Zeile\f+ geht weiter & <mehr>\f!value\f!embedding\f\f"
      "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9E" "Anf\xC3\xBChrung\xE2\x80\x9C kostet 5 \xE2\x82\xAC\n\nEnde.");
  const fs::path output = folder_ / "out.html";
  const ProgramRun run = convert(document, output);
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(readFile(output), std::string(kHead) +
                                  "<p>Erste Zeile</p>\n"
                                  "<p>zweite Zeile geht weiter &amp; &lt;mehr&gt;</p>\n"
                                  "<p>Gr\xFC\xDF" "e \"Anf\xFChrung\" kostet 5 EUR</p>\n"
                                  "<p>Ende.</p>\n" + kTail);
  // The output must be the only new file, so a temporary file left behind by the converter would
  // fail here.
  EXPECT_EQ(producedFiles({"Bericht.tesf"}), std::vector<std::string>{"out.html"});
}

TEST_F(FilterConverterTest, KeepsAChunkLongerThanAnyBufferWhole) {
  FilterRegistration registration(".tesf", TESSALY_TEST_FILTER);
  ASSERT_TRUE(registration.ok());
  // Each word carries its own offset, "wort0 wort6 wort12 ...", so a piece that is lost, repeated
  // or swapped changes the text. The filter hands out 1000 units at most per call, which makes
  // this chunk arrive in 300 pieces or more.
  std::string words;
  while (words.size() < 300000) words += "wort" + std::to_string(words.size()) + " ";
  // Drops the trailing space, so that words can stand unchanged in the expected paragraph.
  words.pop_back();
  const fs::path output = folder_ / "out.html";
  const ProgramRun run = convert(write("lang.tesf", "kurz\f" + words), output);
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(readFile(output), std::string(kHead) + "<p>kurz</p>\n<p>" + words + "</p>\n" + kTail);
}

TEST_F(FilterConverterTest, OddAndFailingFilterAnswersLeaveNoOutput) {
  FilterRegistration registration(".tesf", TESSALY_TEST_FILTER);
  ASSERT_TRUE(registration.ok());
  // Where a text chunk comes first, the converter already holds good text when the filter fails,
  // and the case shows that no partial result is kept. The chunk numbers in the messages count
  // from 1, so the failure after one text chunk is reported for chunk 2.
  struct Case {
    const char* name;
    std::string content;  // empty: the document is not written at all
    int exitCode;
    const char* message;
  } cases[] = {
      {"missing document", "", 2, "no such file"},
      {"failing chunk after text", "Text davor.\f!fail", 2, "failed with status 0x80004005 at chunk 2"},
      {"success code GetChunk never returns", "Text.\f!odd", 2, "unexpected status 0x00041234"},
      {"failing text", "Text.\f!textfail", 2, "0x80004005 reading the text of chunk 2"},
      {"text that never comes", "Text.\f!stall", 2, "does not end its chunk"},
      {"more text than the buffer", "!overcount", 2, "characters for a buffer of"},
      {"password", "Text.\f!password", 3, "protected by a password"},
      {"only chunks without text", "!value\f!embedding", 2, "no text found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path document = folder_ / "doc.tesf";
    // Takes away the previous case's document, so the missing-document case does not depend on its
    // place in the table.
    fs::remove(document);
    if (!c.content.empty()) write("doc.tesf", c.content);
    // With an old output in place, the empty list expected below proves that a failed run removes
    // it, not merely that it writes nothing new.
    const fs::path output = write("out.html", "stale output of an earlier run");
    const ProgramRun run = convert(document, output);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.standardError.find("tescvpdf: " + document.string() + ": "), std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
    EXPECT_EQ(producedFiles({"doc.tesf"}), std::vector<std::string>{});
  }
}

TEST_F(FilterConverterTest, WithoutAUsableFilterAsksForAPdfReader) {
  // The folder "gone" is never created. The registry chain is complete in that case, and only
  // loading the DLL fails.
  const std::string missingServer = (folder_ / "gone" / "NoFilter.dll").string();
  struct Case {
    const char* name;
    const char* extension;
    std::string serverPath;  // empty: nothing registered
    const char* message;
  } cases[] = {
      {"nothing registered", ".tesn", "", "nothing is registered for .tesn"},
      {"filter server missing", ".tesn", missingServer, "cannot be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one turn of the loop, so a registration is undone before the next case starts. The
    // case without a server path leaves it empty and writes no keys.
    std::optional<FilterRegistration> registration;
    if (!c.serverPath.empty()) {
      registration.emplace(c.extension, c.serverPath);
      ASSERT_TRUE(registration->ok());
    }
    const std::string name = std::string("doc") + c.extension;
    const fs::path document = write(name, "Text, den niemand lesen kann.");
    const ProgramRun run = convert(document, folder_ / "out.html");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("a PDF reader with a search filter (IFilter) must be installed"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(producedFiles({name}), std::vector<std::string>{});
  }
}

TEST_F(FilterConverterTest, PreviewSummarizesAPdfThroughTheFilter) {
  FilterRegistration registration(".pdf", TESSALY_TEST_FILTER);
  ASSERT_TRUE(registration.ok());
  // An install of its own: the programs side by side, as the installer puts them, with the
  // install root recorded where the installer records it.
  RecordedInstallRoot root(folder_.string());
  ASSERT_TRUE(root.ok());
  const fs::path programs = folder_ / "DeskLore";
  fs::create_directories(programs);
  fs::create_directories(folder_ / "tmp");
  fs::copy_file(TESSALY_PREVIEW, programs / "Tessaly-Preview.exe");
  fs::copy_file(TESSALY_TESCVPDF, programs / "tescvpdf.exe");
  const fs::path document = write(
      "Bericht.pdf",
      "Die Wetterstation misst jeden Morgen die Temperatur am Flussufer.\f"
      "Im Winter friert der Fluss an seinen Ufern oft zu.\f"
      "Die Messwerte der Station gehen jeden Abend an das Wetteramt.");
  const ProgramRun run = runProgram((programs / "Tessaly-Preview.exe").string(), {document.string(), "-n1"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  // Looks for one sentence only and leaves the rest of the output open. Finding it shows that the
  // document's text made its way through the programs to standard output.
  EXPECT_NE(run.standardOutput.find("Die Wetterstation misst jeden Morgen die Temperatur am Flussufer."),
            std::string::npos)
      << run.standardOutput << run.standardError;
}

}  // namespace
}  // namespace tessaly
