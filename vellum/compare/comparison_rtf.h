// A comparison written as RTF with tracked changes: the comparison document in the newer
// document's formatting, its deleted runs (moved paragraphs' old places too) as deletions in the
// older save's name and its inserted runs as insertions in the newer save's, so that a word
// processor accepting every change shows the newer text and rejecting every change the older.
// Besides text, the breaks only one side has, pictures added or lost, and tables added whole
// (their cells' text) are revisions; a lost table or line is its bracketed word, deleted.
#pragma once

#include "vellum/compare/comparison_document.h"
#include "vellum/export/rtf_revisions.h"

#include <string>

namespace vellum {
class TCustomRVData;
}

namespace vellum::compare {

// DOCUMENT is a comparison document BuildComparisonDocument made, STYLES what it recorded; the
// text styles of DOCUMENT's sheet are written as the styles they are marked copies of. False when
// the writer stopped on an error (OUT then holds what was written before it).
bool WriteComparisonRtf(const TCustomRVData& document, const ComparisonStyles& styles, const RtfRevisionAuthor& older,
                        const RtfRevisionAuthor& newer, std::string& out);

} // namespace vellum::compare
