// SPDX-License-Identifier: GPL-3.0-or-later
// Tests' scratch folders: a fresh folder below the system's temp folder that is removed,
// with everything in it, when the object goes. Header-only; used by the test programs.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace tessaly::testing {

class ScratchFolder {
 public:
  // label names the folder ("tessaly_<label>_<random>") so a leftover shows its test.
  explicit ScratchFolder(const std::string& label = "scratch") {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tessaly_" + label + "_" + std::to_string(random()) + "_" + std::to_string(random()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of name inside the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string operator/(const std::string& name) const { return file(name); }

  // Writes bytes exactly as given to name in the folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string target = file(name);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
  }

 private:
  std::filesystem::path path_;
};

// Creates the symbolic link `link` to `target` (a folder link when `folder`); false when
// the file system or the user's rights allow none (Wine, Windows without the privilege),
// so a test of links can skip instead of failing for its machine.
inline bool makeSymlink(const std::filesystem::path& target, const std::filesystem::path& link,
                        bool folder = false) {
  std::error_code error;
  if (folder) {
    std::filesystem::create_directory_symlink(target, link, error);
  } else {
    std::filesystem::create_symlink(target, link, error);
  }
  return !error;
}

}  // namespace tessaly::testing
