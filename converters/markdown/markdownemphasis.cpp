// SPDX-License-Identifier: GPL-3.0-or-later
// Emphasis pairing after CommonMark: flanking decides whether a run may open or close,
// closers look back for the nearest matching opener, "_" inside a word is no marker.
#include "converters/markdown/markdownemphasis.h"

namespace tessaly {
namespace {

bool isWhiteSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0xA0;
}

// ASCII punctuation and the Latin-1 signs (the text is Latin-1 by now).
bool isPunctuation(unsigned char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E) || (c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7;
}

int markerIndex(char marker) { return marker == '*' ? 0 : marker == '_' ? 1 : 2; }

}  // namespace

void EmphasisRuns::addText(std::string text) {
  Piece piece;
  piece.text = std::move(text);
  pieces_.push_back(std::move(piece));
}

void EmphasisRuns::addDelimiters(char marker, std::size_t count, unsigned char before, unsigned char after) {
  bool leftFlanking = !isWhiteSpace(after) &&
                      (!isPunctuation(after) || isWhiteSpace(before) || isPunctuation(before));
  bool rightFlanking = !isWhiteSpace(before) &&
                       (!isPunctuation(before) || isWhiteSpace(after) || isPunctuation(after));
  Piece piece;
  piece.marker = marker;
  piece.count = piece.original = count;
  if (marker == '_') {
    piece.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
    piece.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
  } else if (marker == '~' && count > 2) {
    // Strikethrough takes one or two tildes; longer runs are text.
  } else {
    piece.canOpen = leftFlanking;
    piece.canClose = rightFlanking;
  }
  pieces_.push_back(std::move(piece));
}

std::string EmphasisRuns::resolve() {
  // The delimiter runs as a doubly linked list, so that a pairing can drop the runs
  // between opener and closer in one step.
  const long none = -1;
  std::vector<long> previous(pieces_.size(), none), next(pieces_.size(), none);
  long last = none, first = none;
  for (long i = 0; i < static_cast<long>(pieces_.size()); ++i) {
    if (pieces_[i].marker == 0 || (!pieces_[i].canOpen && !pieces_[i].canClose)) continue;
    previous[i] = last;
    if (last != none) next[last] = i;
    else first = i;
    last = i;
  }
  auto unlink = [&](long i) {
    if (previous[i] != none) next[previous[i]] = next[i];
    else first = next[i];
    if (next[i] != none) previous[next[i]] = previous[i];
  };

  // Openers below this bound were already searched in vain for a closer of this kind.
  long openersBottom[3][2][3];
  for (auto& byMarker : openersBottom)
    for (auto& byOpen : byMarker)
      for (long& bound : byOpen) bound = none;

  long closer = first;
  while (closer != none) {
    Piece& c = pieces_[closer];
    if (!c.canClose || c.count == 0) {
      closer = next[closer];
      continue;
    }
    long& bottom = openersBottom[markerIndex(c.marker)][c.canOpen ? 1 : 0][c.original % 3];
    long opener = previous[closer];
    bool found = false;
    for (; opener != none && opener > bottom; opener = previous[opener]) {
      const Piece& o = pieces_[opener];
      if (o.marker != c.marker || !o.canOpen || o.count == 0) continue;
      if (c.marker == '~') {
        if (o.count != c.count) continue;
      } else if ((o.canClose || c.canOpen) && (o.original + c.original) % 3 == 0 &&
                 !(o.original % 3 == 0 && c.original % 3 == 0)) {
        continue;
      }
      found = true;
      break;
    }
    if (!found) {
      bottom = previous[closer];
      long following = next[closer];
      if (!c.canOpen) unlink(closer);
      closer = following;
      continue;
    }
    Piece& o = pieces_[opener];
    std::size_t used = c.marker == '~' ? c.count : (o.count >= 2 && c.count >= 2 ? 2 : 1);
    o.count -= used;
    c.count -= used;
    // Runs between the pair can no longer pair with anything: they stay text.
    next[opener] = closer;
    previous[closer] = opener;
    if (o.count == 0) unlink(opener);
    if (c.count == 0) {
      long following = next[closer];
      unlink(closer);
      closer = following;
    }
  }

  std::string out;
  for (const Piece& piece : pieces_) {
    if (piece.marker == 0) out += piece.text;
    else out.append(piece.count, piece.marker);
  }
  return out;
}

}  // namespace tessaly
