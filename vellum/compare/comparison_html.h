// A comparison as one self-contained web page: the comparison document with the marks of the
// view (inserted text underlined on green, deleted text struck out in red, moved paragraphs
// with a badge, formatting changes underlined in dots), every mark readable without colour and
// in print; its label and counts at the top and a list of the changes linking to each
// (#change-N). Styles stand in one <style> block; pictures are data: URIs (JPEGs with their own
// bytes, other pictures as bitmaps), metafiles a placeholder box.
#pragma once

#include "vellum/compare/comparison_document.h"

#include <string>
#include <vector>

namespace vellum {
class TCustomRVData;
}

namespace vellum::compare {

// What the page says above the document (UTF-8): its title and the lines under it.
struct ComparisonPage {
    std::string title;
    std::vector<std::string> lines;
};

// DOCUMENT, STYLES and CHANGES as BuildComparisonDocument made them. Never fails: what cannot be
// shown (a metafile, a control) is a placeholder.
std::string WriteComparisonHtml(const TCustomRVData& document, const ComparisonStyles& styles,
                                const std::vector<MarkedChange>& changes, const ComparisonPage& page);

} // namespace vellum::compare
