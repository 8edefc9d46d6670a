// SPDX-License-Identifier: GPL-3.0-or-later
// Release and reset of the engine records.
#include "engine/records.h"

#include <algorithm>
#include <cstring>

#include "engine/sentencepool.h"

namespace tessaly {

void* SentenceRecord::operator new(std::size_t bytes) { return allocateSentenceStorage(bytes); }

void SentenceRecord::operator delete(void* storage) noexcept { releaseSentenceStorage(storage); }

void DocumentRecord::releaseSentences() {
  sortedSentences.clear();
  // Unlink one by one: the default unique_ptr chain destructor would recurse once per
  // sentence.
  std::unique_ptr<SentenceRecord> current = std::move(firstSentence);
  while (current) {
    current = std::move(current->next);
  }
  sentenceCount = 0;
}

void DocumentRecord::clear() {
  releaseSentences();
  path.clear();
  id.fill('\0');
  title.reset();
  distance = weightSum = sentenceCount = minScore = levelScore = 0;
  vector.fill(0);
  language = reserved1 = reserved2 = 0;
  readInPart = false;
}

void DocumentRecord::setId(const std::string& text) {
  id.fill('\0');
  std::size_t n = std::min(text.size(), kIdFieldSize - 1);
  std::memcpy(id.data(), text.data(), n);
}

}  // namespace tessaly
