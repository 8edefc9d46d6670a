// SPDX-License-Identifier: GPL-3.0-or-later
// The namespaces of Office Open XML parts, in their transitional and strict forms.
#pragma once

#include <string_view>

namespace tessaly::ooxml {

inline constexpr std::string_view kWordTransitional = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kWordStrict = "http://purl.oclc.org/ooxml/wordprocessingml/main";
inline constexpr std::string_view kSheetTransitional = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kSheetStrict = "http://purl.oclc.org/ooxml/spreadsheetml/main";
inline constexpr std::string_view kPresentationTransitional =
    "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr std::string_view kPresentationStrict = "http://purl.oclc.org/ooxml/presentationml/main";
inline constexpr std::string_view kDrawingTransitional = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kDrawingStrict = "http://purl.oclc.org/ooxml/drawingml/main";
inline constexpr std::string_view kRelationshipsTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kRelationshipsStrict = "http://purl.oclc.org/ooxml/officeDocument/relationships";
inline constexpr std::string_view kMarkupCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";

inline bool isWord(std::string_view uri) { return uri == kWordTransitional || uri == kWordStrict; }
inline bool isSheet(std::string_view uri) { return uri == kSheetTransitional || uri == kSheetStrict; }
inline bool isPresentation(std::string_view uri) {
  return uri == kPresentationTransitional || uri == kPresentationStrict;
}
inline bool isDrawing(std::string_view uri) { return uri == kDrawingTransitional || uri == kDrawingStrict; }

}  // namespace tessaly::ooxml
