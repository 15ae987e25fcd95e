// A comparison as text: the newer text with each deleted run put back as [-…-] at its place
// and each inserted run as {+…+}, a deletion before the insertion that replaces it. The text's
// own \ [ ] { } are escaped with a backslash, so that dropping every {+…+} and unwrapping every
// [-…-] gives the older text exactly, and the reverse the newer one. Non-text items show only
// the text they give (a table its cells; a picture nothing).
#pragma once

#include "vellum/compare/snapshot_compare.h"

#include <string>
#include <vector>

namespace vellum::compare {

// One change as a list shows it: a run of text, or one non-text item, inserted or deleted.
struct Change {
    bool inserted = false;
    int32_t styleNo = 0; // >= 0 for text, else the kind of the item
    uint32_t begin = 0;  // in the older text for a deletion, the newer for an insertion
    uint32_t end = 0;
    ItemPlace place;
    uint32_t moveId = 0; // the move the change is one end of, or 0
    // Inside a table compared cell by cell: the table's item number on the change's side, the
    // row on that side and the column (-1 for a row added or removed whole); else all -1.
    int32_t table = -1;
    int32_t row = -1;
    int32_t col = -1;
};

// The hunks cut into changes: each hunk's deleted part, then its inserted part, each split at
// the non-text items in it (a run of text, an item, a run of text...). Runs that show no text
// (only a line feed's absence) are still listed when they hold characters.
std::vector<Change> ListChanges(const Comparison& comparison);

// UTF-8, line feeds between lines. Each end of a move whose ends are not equal is cut into runs
// at the edges of the edits inside it, the edits in runs of their own. With FORMATTING, each run
// whose formatting alone changed stands as {~…~} followed by what changed, e.g. {~风景~}<bold>
// (the keys of FormatChange::what).
std::string MarkedText(const Comparison& comparison, bool formatting = false);

// Only the changed paragraphs of MARKED (a marked text as above) with CONTEXT paragraphs on
// either side, each stretch after a line "@@ paragraph P @@\n", P the number of its first
// paragraph in the newer text (from 1); a {~…~} mark counts as a change. A paragraph ends at a line feed outside the marks, so
// each stretch still gives back a whole part of both texts. Empty when nothing changed.
std::string MarkedTextInContext(const std::string& marked, uint32_t context);

// The text a reader sees of [BEGIN, END) of SOURCE, UTF-8, escaped as above when ESCAPE is set.
std::string VisibleText(const CompareSource& source, uint32_t begin, uint32_t end, bool escape);

} // namespace vellum::compare
