// SPDX-License-Identifier: GPL-3.0-or-later
// A portable stand-in for the converter programs in tests, started like them as
// `<program> <input> <output>`. Tests copy it to bin/tescvpdf[.exe] and the like, so the
// converter suites need no shell and also run on Windows.
//
// What it does is read from a plain file beside it named after itself: its own path
// (argv[0]) without a trailing ".exe", plus ".stub". Each line is one step, run in order:
//   log          write argv[0], argv[1] and argv[2], one per line, to <folder>/<name>.args,
//                where <folder> is its own folder and <name> its file name without ".exe"
//   outputs      append argv[2] and a line break to <folder>/<name>.outputs, so a test
//                sees every output path of several runs
//   write TEXT   write TEXT (with "\n" as a line break, "\\" as a backslash) to argv[2]
//   copy         write the bytes of argv[1] to argv[2], one byte at a time, so that
//                a second converter writing the same output at once shows up
//   pause MS     wait MS milliseconds
//   append TEXT  add TEXT (escaped the same way) to the end of argv[2]
//   append-input add the bytes of argv[1] to the end of argv[2]
//   stderr TEXT  write TEXT (escaped the same way) to the standard error stream
//   exit N       end at once with exit status N
//   crash        end at once abnormally (std::abort), as a converter that crashed
// A step written as "[WORD] step" is taken only when argv[1] contains WORD, so one
// converter can treat documents differently by their names.
// Without an exit step it ends with status 0. A missing behaviour file, a wrong argument
// count or an unknown step ends it with status 100 and a message on standard error, so a
// broken test setup never looks like a converter result.
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

namespace {

constexpr int kSetupError = 100;

std::string withoutExe(const std::string& path) {
  if (path.size() > 4) {
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (tail == ".exe") return path.substr(0, path.size() - 4);
  }
  return path;
}

std::string unescape(const std::string& text) {
  std::string out;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out += text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

int fail(const std::string& message) {
  std::cerr << "stub converter: " << message << "\n";
  return kSetupError;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("expected two arguments");
  const std::string self = withoutExe(argv[0]);
  std::ifstream behaviour(self + ".stub");
  if (!behaviour) return fail("cannot read " + self + ".stub");
  std::string line;
  while (std::getline(behaviour, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      const std::string::size_type close = line.find("] ");
      if (close == std::string::npos) return fail("unclosed condition: " + line);
      if (std::string(argv[1]).find(line.substr(1, close - 1)) == std::string::npos) continue;
      line.erase(0, close + 2);
    }
    const std::string::size_type space = line.find(' ');
    const std::string step = line.substr(0, space);
    const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
    if (step.empty()) continue;
    if (step == "log") {
      // <folder>/<name>.args is its own path with ".args" in place of ".exe".
      std::ofstream log(self + ".args", std::ios::binary | std::ios::trunc);
      log << argv[0] << "\n" << argv[1] << "\n" << argv[2] << "\n";
    } else if (step == "outputs") {
      std::ofstream(self + ".outputs", std::ios::binary | std::ios::app) << argv[2] << "\n";
    } else if (step == "write") {
      std::ofstream(argv[2], std::ios::binary | std::ios::trunc) << unescape(text);
    } else if (step == "copy") {
      std::ifstream in(argv[1], std::ios::binary);
      std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
      for (char c; in.get(c);) {
        out.put(c);
        out.flush();
      }
    } else if (step == "pause") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(text.c_str())));
    } else if (step == "append") {
      std::ofstream(argv[2], std::ios::binary | std::ios::app) << unescape(text);
    } else if (step == "append-input") {
      std::ifstream input(argv[1], std::ios::binary);
      if (!input) return fail(std::string("cannot read ") + argv[1]);
      std::ofstream(argv[2], std::ios::binary | std::ios::app)
          << std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    } else if (step == "stderr") {
      std::cerr << unescape(text);
    } else if (step == "exit") {
      return std::atoi(text.c_str());
    } else if (step == "crash") {
      std::abort();
    } else {
      return fail("unknown step: " + line);
    }
  }
  return 0;
}
