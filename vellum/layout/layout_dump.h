// The text form of a formatted document, for golden tests and `wenlocke-cli layout`. Later
// fields are only ever appended, never reordered, so older dumps stay readable.
//
//   document client=C width=W text-width=T height=H
//   dN item=I text=S+L left=X top=Y width=W height=H baseline=B[ line][ gaps=G,A,B] "text"
//   dN item=I kind=K left=X top=Y width=W height=H baseline=B[ line][ gaps=G,A,B]
//   dN item=I kind=-11 ... [ gaps=G,A,B] counter=N offset=O "text"
//
// One "d" line per draw item in order. text=S+L: the 1-based first character and the
// character count of a text piece; kind=K: the item's style number for other items. baseline
// is the baseline of the draw item's line; "line" marks the first piece of a line; gaps= lists
// GapBefore, GapAbove and GapBelow when any is non-zero. The text is the piece's stored
// characters as UTF-8 in double quotes: '"' and '\' escaped with '\', control characters and
// invisible format characters (soft hyphen, zero-width spaces and joiners, byte order mark) as
// \u{XXXX}. List markers add their counter, their extra left offset and the text they show
// (empty for pictures and images, and for a marker whose list or level is gone).
//
// A table's draw item is followed by its columns and rows, then each cell with its box and its
// own draw items, indented by two spaces a level (nested tables indent further):
//
//     table cols=L+W,... rows=T+S,...
//     cell R,C span=CxR box=L,T,W,H origin=X,Y
//       dN ... (in the cell's own coordinates)
//
// cols gives each column's left and content width, rows each row's top and content height,
// box the cell box (paddings included, borders not) and origin where the cell document is drawn,
// all relative to the table's top-left corner; span is the cell's column span by its row span.
#pragma once

#include <cstdint>
#include <string>

namespace vellum {

class TCustomRVFormattedData;

// The "document" line without its line end.
std::string LayoutDocumentLine(const TCustomRVFormattedData& data);
// The whole dump, each line ending in '\n'.
std::string LayoutDump(const TCustomRVFormattedData& data);
// Only the draw item lines (with what items add after theirs), each starting with INDENT.
std::string LayoutDrawItems(const TCustomRVFormattedData& data, const std::string& indent);
// The document line extended for timing runs: draw-items=N lines=M format-ms=F.
std::string LayoutSummary(const TCustomRVFormattedData& data, double formatMs);

} // namespace vellum
