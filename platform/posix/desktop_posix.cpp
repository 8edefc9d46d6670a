// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop opening on POSIX desktops: xdg-open for the handler, $BROWSER or x-www-browser
// for the HTML browser; every child is started with an argument list, never a shell.
#include "platform/desktop.h"

#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/childprocess.h"
#include "platform/process.h"

namespace tessaly::platform {

std::optional<std::string> findProgram(const std::string& name) {
  if (name.empty()) {
    return std::nullopt;
  }
  if (name.find('/') != std::string::npos) {
    return access(name.c_str(), X_OK) == 0 ? std::optional<std::string>(name) : std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::string::size_type start = 0;
  while (start <= folders.size()) {
    std::string::size_type end = folders.find(':', start);
    if (end == std::string::npos) {
      end = folders.size();
    }
    std::string candidate = end > start ? folders.substr(start, end - start) : std::string(".");
    candidate += '/';
    candidate.append(name);
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

int openWithDesktopHandler(const std::string& target) {
  std::optional<std::string> opener = findProgram("xdg-open");
  if (!opener) {
    return kOpenNoProgram;
  }
  // xdg-open: 0 done, 1 bad arguments, 2 file not found, 3 no tool for the type,
  // 4 the handler failed.
  int status = runAndWait(*opener, {"xdg-open", target});
  switch (status) {
    case 0:
      return kOpenSucceeded;
    case -1:
      return kOpenNoProgram;
    case 2:
      return 2;
    case 3:
      return kOpenNoAssociation;
    default:
      return status < 32 ? status : 0;
  }
}

std::optional<std::string> htmlBrowserCommand() {
  if (const char* browser = std::getenv("BROWSER"); browser != nullptr && *browser != '\0') {
    // $BROWSER may list several commands separated by ':'; the first is the choice.
    std::string first(browser);
    return first.substr(0, first.find(':'));
  }
  if (access("/usr/bin/x-www-browser", X_OK) == 0) {
    return std::string("/usr/bin/x-www-browser");
  }
  return std::nullopt;
}

int startDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    return kOpenNoProgram;
  }
  std::optional<std::string> program = findProgram(arguments.front());
  if (!program) {
    return kOpenNoProgram;
  }
  long child = startProcess(*program, arguments);
  if (child < 0) {
    return kOpenNoProgram;
  }
  // A browser runs on after we return; a waiting thread keeps it from becoming a zombie.
  std::thread([child] { waitProcess(child); }).detach();
  return kOpenSucceeded;
}

bool runningAsSuperuser() { return geteuid() == 0; }

}  // namespace tessaly::platform
