// tescvbin: writes the readable text of any binary file as HTML paragraphs.
//   tescvbin INPUT OUTPUT
// The exit code means nothing to textExtract, which only reads OUTPUT.
#include <cstdio>

#include "tescvbin/binarytext.h"

namespace {

// The input is read through a stream buffer of this size.
constexpr std::size_t kStreamBufferSize = 32767;
char streamBuffer[kStreamBufferSize];

}  // namespace

int main(int argc, char** argv) {
  // On POSIX the arguments arrive split; the Windows build splits its raw command line
  // with splitCommandLine and takes the first two tokens.
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: tescvbin INPUT OUTPUT\n"
                 "Writes the runs of letters and digits of INPUT as HTML paragraphs to "
                 "OUTPUT.\n");
    return 2;
  }
  std::FILE* output = std::fopen(argv[2], "wb");
  if (output == nullptr) {
    std::fprintf(stderr, "tescvbin: cannot write %s\n", argv[2]);
    return 1;
  }
  // A missing input leaves the output empty: the reader then finds no sentence.
  std::FILE* input = std::fopen(argv[1], "rb");
  if (input == nullptr) {
    std::fclose(output);
    return 1;
  }
  std::setvbuf(input, streamBuffer, _IOFBF, kStreamBufferSize);
  tessaly::convertBinaryStream(input, output);
  std::fclose(input);
  return std::fclose(output) == 0 ? 0 : 1;
}
