// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a mail file into messages, block by block.
#include "converters/mail/messagestream.h"

namespace tessaly {
namespace {

constexpr std::size_t kBlockSize = 256 * 1024;

}  // namespace

MessageStream::MessageStream(std::FILE* file, std::size_t maxMessageBytes)
    : file_(file), maxMessageBytes_(maxMessageBytes), block_(new char[kBlockSize]) {}

MessageStream::MessageStream(std::string_view bytes, std::size_t maxMessageBytes)
    : maxMessageBytes_(maxMessageBytes), pending_(bytes) {}

bool MessageStream::refill() {
  if (file_ == nullptr) return false;
  std::size_t count = std::fread(block_.get(), 1, kBlockSize, file_);
  if (count == 0) {
    if (std::ferror(file_)) readError_ = true;
    return false;
  }
  pending_ = std::string_view(block_.get(), count);
  return true;
}

// A line with its line end; the last line may lack one. A line over a block end is
// gathered in carry_, which grows only as long as the message may grow.
bool MessageStream::nextLine(std::string_view& line) {
  carry_.clear();
  for (;;) {
    std::size_t end = pending_.find('\n');
    if (end != std::string_view::npos) {
      std::string_view piece = pending_.substr(0, end + 1);
      pending_.remove_prefix(end + 1);
      if (carry_.empty()) {
        line = piece;
      } else {
        if (carry_.size() <= maxMessageBytes_) carry_.append(piece);
        line = carry_;
      }
      return true;
    }
    if (carry_.size() <= maxMessageBytes_) carry_.append(pending_);
    pending_ = {};
    if (!refill()) {
      line = carry_;
      return !carry_.empty();
    }
  }
}

bool MessageStream::next(std::string& message, bool& cut) {
  message.clear();
  cut = false;
  if (ended_) return false;
  std::string_view line;
  if (!started_) {
    started_ = true;
    if (!nextLine(line)) {
      ended_ = true;
      return false;
    }
    mbox_ = line.starts_with("From ");
    if (!mbox_) message.append(line);
  } else if (holding_) {
    holding_ = false;  // the "From " line of this message, read last time
  }
  bool previousEmpty = false;
  while (nextLine(line)) {
    std::string_view text = line;
    if (text.ends_with("\n")) text.remove_suffix(1);
    if (text.ends_with("\r")) text.remove_suffix(1);
    if (mbox_ && previousEmpty && text.starts_with("From ")) {
      holding_ = true;
      return true;
    }
    previousEmpty = text.empty();
    if (mbox_ && text.starts_with(">")) {
      std::size_t quotes = text.find_first_not_of('>');
      if (quotes != std::string_view::npos && text.substr(quotes).starts_with("From ")) line.remove_prefix(1);
    }
    if (message.size() + line.size() <= maxMessageBytes_) message.append(line);
    else cut = true;
  }
  ended_ = true;
  return !message.empty() || mbox_;
}

}  // namespace tessaly
