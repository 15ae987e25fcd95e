// The paragraphs of one snapshot, as the comparison counts its lines: the text of each (as
// `wenlocke-cli text` writes it, without the line end) and its formatting as a number
// (vellum::LineFormat). Most snapshots are read as lines straight from their bytes, the way the
// history search reads them; the rest, and any the lines refuse, through the whole read and the
// comparison's own text of the document, so that line N here is line N of any comparison of the
// snapshot.
#pragma once

#include "vellum/compare/compare_source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wenlocke {

class SnapshotScratch;

struct SnapshotParagraphs {
    // Every paragraph followed by a line feed; ENDS holds where each one's line feed stands.
    std::u16string text;
    std::vector<uint32_t> ends;
    std::vector<uint64_t> formats;
    bool unreadable = false; // not one item could be read
    bool partial = false;    // the bytes break off after some items: those are here

    size_t Count() const { return ends.size(); }
    std::u16string_view Paragraph(size_t index) const;
};

// The paragraphs of the snapshot RVF holds, read into SCRATCH (renewed for it).
SnapshotParagraphs ReadSnapshotParagraphs(std::string_view rvf, SnapshotScratch& scratch);

// The same through the whole read only (the fallback, and what tests hold the lines against).
SnapshotParagraphs ReadSnapshotParagraphsWhole(std::string_view rvf);

// The paragraphs of a comparison's side: its lines with the marks of non-text items left out,
// their keys (from KEYS, the table SOURCE was built with) counted in the formatting.
void ParagraphsOfSource(const vellum::compare::CompareSource& source, const vellum::compare::ItemKeyTable& keys,
                        SnapshotParagraphs& out);

} // namespace wenlocke
