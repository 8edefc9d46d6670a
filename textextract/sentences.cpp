// SPDX-License-Identifier: GPL-3.0-or-later
// addSentence: closes the reader's pending text as a sentence unless the candidate break
// follows an abbreviation, an initial, a number or "yahoo!".
#include "textextract/sentences.h"

#include <cstring>
#include <memory>
#include <new>

#include "textextract/compare.h"

namespace tessaly {

namespace {

// The lower-case copy of a word is made in a buffer of this size; longer words are not
// looked up (no entry is that long).
constexpr std::size_t kWordCopySize = 260;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Start of the word that ends at last (the "!" or "."): the byte after the nearest stop
// byte before last, or bufferStart when there is none.
const char* wordStart(const char* bufferStart, const char* last, const char* stops) {
  const char* scan = last - 1;
  while (scan >= bufferStart && std::strchr(stops, *scan) == nullptr) {
    --scan;
  }
  return scan + 1;
}

bool endsWithYahoo(const char* bufferStart, const char* last) {
  const char* word = wordStart(bufferStart, last, " (.");
  return compareIgnoreCase(word, "yahoo!") == 0;
}

// True when the "." at last does not end a sentence: a number, an initial or a listed
// abbreviation precedes it.
bool isAbbreviationStop(const char* bufferStart, const char* last) {
  if (isDigit(last[-1])) {
    return true;
  }
  const char* word = wordStart(bufferStart, last, " -&(.");
  // The pending text is a C string: a zero byte inside ends the word early.
  std::size_t length = std::strlen(word);
  if (length <= 2 && isAsciiLetter(word[0])) {
    return true;
  }
  if (length >= kWordCopySize) {
    return false;
  }
  char lowered[kWordCopySize];
  for (std::size_t i = 0; i <= length; ++i) {
    char c = word[i];
    lowered[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  }
  return isAbbreviation(lowered) >= 0;
}

void appendSentence(DocumentRecord& doc, SentenceRecord*& tail, const char* text) {
  // A failed allocation drops this sentence rather than unwinding through the reader.
  try {
    auto sentence = std::make_unique<SentenceRecord>();
    sentence->text = text;
    if (tail == nullptr) {
      // Keep sentences already in the list: append after the last one.
      std::unique_ptr<SentenceRecord>* link = &doc.firstSentence;
      while (*link) {
        link = &(*link)->next;
      }
      *link = std::move(sentence);
      tail = link->get();
    } else {
      tail->next = std::move(sentence);
      tail = tail->next.get();
    }
    ++doc.sentenceCount;
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

void addSentence(DocumentRecord& doc, SentenceRecord*& tail, char* bufferStart,
                 char*& cursor) {
  if (cursor - bufferStart < 2) {
    return;
  }
  *cursor = '\0';
  const char* last = cursor - 1;
  if (*last == '!' && endsWithYahoo(bufferStart, last)) {
    return;
  }
  if (*last == '.' && isAbbreviationStop(bufferStart, last)) {
    return;
  }

  const char* text = bufferStart;
  while (*text == ' ') {
    ++text;
  }
  int letters = 0;
  for (const char* scan = text; *scan != '\0' && letters < 2; ++scan) {
    if (isAsciiLetter(*scan)) {
      ++letters;
    }
  }
  if (letters >= 2) {
    appendSentence(doc, tail, text);
  }
  cursor = bufferStart;
}

}  // namespace tessaly
