// SPDX-License-Identifier: GPL-3.0-or-later
// A mail file read one message at a time: a single message (.eml), or an mbox whose
// messages start at "From " lines. Memory holds one message, up to a cap, whatever the
// file's size.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tessaly {

// A message longer than this is cut there; the rest of it is skipped.
inline constexpr std::size_t kMaxMessageBytes = 64u << 20;

// Reads from a file it does not own, or from memory that must outlive it. Not safe for
// concurrent use.
class MessageStream {
 public:
  // maxMessageBytes: where a message is cut (tests choose a small one).
  explicit MessageStream(std::FILE* file, std::size_t maxMessageBytes = kMaxMessageBytes);
  explicit MessageStream(std::string_view bytes, std::size_t maxMessageBytes = kMaxMessageBytes);

  // The next message into message (without the mbox "From " line; mboxrd's ">From "
  // quoting undone, which also reads mboxo right but for lines that began with ">From "
  // before they were quoted). The input is an mbox when it starts with "From "; a new
  // message starts at a "From " line after an empty line or the input's start. Any other
  // input is one message. False at the end of the input (or on a read error: readError
  // tells). cut is set when the message was longer than the cap.
  bool next(std::string& message, bool& cut);

  bool isMbox() const { return mbox_; }
  bool readError() const { return readError_; }

 private:
  bool nextLine(std::string_view& line);
  bool refill();

  std::FILE* file_ = nullptr;
  std::size_t maxMessageBytes_;
  std::unique_ptr<char[]> block_;
  std::string_view pending_;  // unread bytes of the current block or of the memory
  std::string carry_;         // a line that runs over a block end
  bool holding_ = false;
  bool started_ = false;
  bool mbox_ = false;
  bool ended_ = false;
  bool readError_ = false;
};

}  // namespace tessaly
