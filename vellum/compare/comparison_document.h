// The document a comparison is shown as: the newer document's items, the runs it inserted in a
// marked copy of their text style (a green background), and the runs the older document had
// and the newer one lost put back where they were, in a struck-out red copy of their style.
// The marked copies are added to a style sheet the caller owns, a copy of the newer document's,
// so the snapshot's own styles never change; the viewer then lays out, paints, selects and
// copies the result like any document.
#pragma once

#include "vellum/compare/snapshot_compare.h"
#include "vellum/layout/selection.h"

#include <vector>

namespace vellum {
class TRVStyle;
}

namespace vellum::compare {

// Where one hunk stands in the comparison document, from its first character to after its
// last (deleted runs first, then the inserted ones).
struct MarkedChange {
    ItemPosition start;
    ItemPosition end;
};

// Which style numbers of the sheet are the marked copies; -1 where none was made.
struct ComparisonStyles {
    std::vector<int32_t> deleted;  // by original text style
    std::vector<int32_t> inserted;
};

// Fills TARGET (emptied first) from COMPARISON, whose sources must still be alive. STYLE is the
// sheet TARGET is shown with, holding the newer document's text styles; the marked copies are
// appended to it. Deleted pictures, tables and lines come back as a bracketed word
// (〔图片〕, 〔表格〕) in the deleted style; added ones are shown as themselves.
std::vector<MarkedChange> BuildComparisonDocument(const Comparison& comparison, TRVStyle& style,
                                                  TCustomRVData& target, ComparisonStyles* styles = nullptr);

// True when text style STYLENO of a comparison's sheet marks deleted text; copying plain text
// leaves such runs out.
bool IsDeletedStyle(const ComparisonStyles& styles, int32_t styleNo);

} // namespace vellum::compare
