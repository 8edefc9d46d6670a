// SPDX-License-Identifier: GPL-3.0-or-later
// Finds running headers, footers and page numbers: lines near the top or bottom edge
// that repeat on several nearby pages, and page-number lines on any page.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "converters/pdf/textword.h"

namespace tessaly {

// Pages before and after a page that count when deciding whether its edge lines repeat.
// A document of up to kFurnitureReach + 1 pages is judged as a whole.
constexpr std::size_t kFurnitureReach = 30;

// Takes pages in order and gives them back in order without their header, footer and
// page-number lines. A page is given back once the kFurnitureReach pages after it have
// arrived (or the input ended), so at most kFurnitureReach + 1 pages are held.
// An edge line counts as a header or footer when its text, digits ignored ("Kapitel 3"
// on page 3 stands for all chapters), sits at the same edge of at least a tenth of the
// pages around it (at least 2 pages).
class FurnitureFilter {
 public:
  // Adds the next page. Words must have finite boxes with left <= right, top <= bottom.
  void addPage(PageText page);

  // Ends the input; every page held becomes ready.
  void finish();

  // Moves the next ready page into page and returns true, or returns false when the
  // next page is still waiting for the pages after it.
  bool nextPage(PageText& page);

  // The header and footer texts found so far (page numbers left out), once per text
  // with its digits ignored, in the order first seen, so that the caller can keep them
  // once after the body text. At most kMaxTexts: further repeating lines are then left
  // in the body, so nothing is lost.
  const std::vector<std::string>& texts() const { return texts_; }

  static constexpr std::size_t kMaxTexts = 1000;

 private:
  struct Candidate {
    bool top = false;
    std::vector<std::size_t> wordIndices;
    std::string text;
    std::string key;  // text with digits folded and its edge, so "Seite 3" and "Seite 4" match
  };
  struct HeldPage {
    PageText page;                   // words until the page is decided
    std::vector<Candidate> candidates;
    std::set<std::string> keys;      // distinct candidate keys, counted in pagesPerKey_
  };

  static std::vector<Candidate> findCandidates(const PageText& page);
  void decideReadyPages();
  void decide(HeldPage& held);

  std::deque<HeldPage> held_;         // pages firstHeld_.. in order
  std::size_t firstHeld_ = 0;         // page number of held_.front()
  std::size_t nextToDecide_ = 0;      // page number of the first page not yet decided
  std::size_t added_ = 0;
  bool finished_ = false;
  std::map<std::string, std::size_t> pagesPerKey_;  // over the held pages
  std::deque<PageText> ready_;
  std::vector<std::string> texts_;
  std::set<std::string> seen_;
};

}  // namespace tessaly
