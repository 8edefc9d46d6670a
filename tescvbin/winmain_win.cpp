// tescvbin on Windows: a GUI-subsystem program without a window. It splits the raw
// command line itself and uses the first two tokens as input and output file.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tescvbin/binarytext.h"
#include "tescvbin/commandline.h"

namespace {

// The input is read through a stream buffer of this size.
constexpr std::size_t kStreamBufferSize = 32767;
char streamBuffer[kStreamBufferSize];

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  std::vector<std::string> tokens =
      tessaly::splitCommandLine(commandLine != nullptr ? commandLine : "");
  if (tokens.size() < 2) {
    return 2;  // no window to tell anyone; textExtract only looks at the output file
  }
  std::FILE* output = std::fopen(tokens[1].c_str(), "wb");
  if (output == nullptr) {
    return 1;
  }
  // A missing input leaves the output empty: the reader then finds no sentence.
  std::FILE* input = std::fopen(tokens[0].c_str(), "rb");
  if (input == nullptr) {
    std::fclose(output);
    return 1;
  }
  std::setvbuf(input, streamBuffer, _IOFBF, kStreamBufferSize);
  tessaly::convertBinaryStream(input, output);
  std::fclose(input);
  return std::fclose(output) == 0 ? 0 : 1;
}
