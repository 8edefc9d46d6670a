// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, converting and closing the two files of one tescvbin run. The exit code
// means nothing to textExtract, which only reads the output file.
#include "tescvbin/run.h"

#include "tescvbin/binarytext.h"

namespace tessaly {
namespace {

// The input is read through a stream buffer of this size.
constexpr std::size_t kStreamBufferSize = 32767;
char streamBuffer[kStreamBufferSize];

}  // namespace

int runTescvbin(const std::vector<std::string>& files, std::FILE* messages) {
  if (files.size() < 2) {
    if (messages != nullptr) {
      std::fprintf(messages,
                   "usage: tescvbin INPUT OUTPUT\n"
                   "Writes the runs of letters and digits of INPUT as HTML paragraphs to "
                   "OUTPUT.\n");
    }
    return 2;
  }
  std::FILE* output = std::fopen(files[1].c_str(), "wb");
  if (output == nullptr) {
    if (messages != nullptr) {
      std::fprintf(messages, "tescvbin: cannot write %s\n", files[1].c_str());
    }
    return 1;
  }
  // A missing input leaves the output empty: the reader then finds no sentence.
  std::FILE* input = std::fopen(files[0].c_str(), "rb");
  if (input == nullptr) {
    std::fclose(output);
    return 1;
  }
  std::setvbuf(input, streamBuffer, _IOFBF, kStreamBufferSize);
  convertBinaryStream(input, output);
  std::fclose(input);
  return std::fclose(output) == 0 ? 0 : 1;
}

}  // namespace tessaly
