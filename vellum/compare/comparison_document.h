// The document a comparison is shown as: the newer document's items, the runs it inserted in a
// marked copy of their text style (a green background), and the runs the older document had
// and the newer one lost put back where they were, in a struck-out red copy of their style.
// The marked copies are added to a style sheet the caller owns, a copy of the newer document's,
// so the snapshot's own styles never change; the viewer then lays out, paints, selects and
// copies the result like any document.
#pragma once

#include "vellum/compare/snapshot_compare.h"
#include "vellum/compare/unchanged_folds.h"
#include "vellum/layout/selection.h"
#include "platform/color.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Canvas;
}

namespace vellum {
class TRVStyle;
class TCustomRVFormattedData;
}

namespace vellum::compare {

// What a change is: text deleted or inserted, or one end of a moved run of paragraphs.
enum class ChangeKind : uint8_t { Text, Moved, Format };
// The colours a comparison is marked with (0x00BBGGRR). Deleted runs are struck out in
// deletedText; inserted ones lie on insertedBack with a thick insertedLine under them; added
// pictures, tables and other items are framed in addedFrame. Each ink keeps a luminance contrast
// of at least 3:1 against a white page, so the marks survive greyscale.
struct MarkPalette {
    platform::Color deletedText = 0x000000C0;  // dark red
    platform::Color insertedBack = 0x00C8F0C8; // pale green
    platform::Color insertedLine = 0x00007000; // dark green
    platform::Color addedFrame = 0x0000A000;   // green
};

// Where one hunk stands in the comparison document, from its first character to after its
// last (deleted runs first, then the inserted ones); or, of kind Format, where a run whose
// formatting alone changed stands. Changes are in document order.
struct MarkedChange {
    ItemPosition start;
    ItemPosition end;
    // How many characters of the older text it took out and of the newer text it put in, and
    // where it stands in the newer text (UTF-16 units, a line feed per paragraph).
    uint32_t deletedChars = 0;
    uint32_t insertedChars = 0;
    uint32_t newerOffset = 0;
    int32_t otherEnd = -1; // a move's other end: its index among the changes
    ChangeKind kind = ChangeKind::Text;
    std::u16string words{}; // a formatting change named, for a tooltip ("加粗 → 常规")
    // Inside a table compared cell by cell (START is then the table): the rows of the table as
    // shown that the change touches, and its column, -1 for rows added or removed whole.
    int32_t cellRow = -1;
    int32_t cellLastRow = -1;
    int32_t cellCol = -1;
};

// How the comparison document is marked: which style numbers of the sheet are the marked
// copies (-1 where none was made), and which items were added whole.
struct ComparisonStyles {
    std::vector<int32_t> deleted;  // by original text style
    std::vector<int32_t> inserted;
    // The pictures, tables, list markers and other non-text items the newer document added, in
    // item order: they have no text to put on green, so PaintAddedItems marks them.
    std::vector<int32_t> addedItems;
    // The pictures the newer document lost or replaced, put back at their old places: PaintAddedItems
    // fades them, frames them in red and strikes them through. In item order.
    std::vector<int32_t> deletedPictures;
    // The same inside the cells of tables compared cell by cell: the table's item, the cell and
    // the picture's item in the cell. In the tables' item order.
    struct CellItem {
        int32_t table = 0;
        int32_t row = 0;
        int32_t col = 0;
        int32_t itemNo = 0;
    };
    std::vector<CellItem> deletedCellPictures;
    // The line and paragraph breaks only one side has, by the item each comes before: in the
    // document itself (table -1) and in the cells of its tables compared cell by cell. Text
    // written out with tracked changes needs them; the view shows a break as a break.
    std::vector<CellItem> deletedBreaks;
    std::vector<CellItem> insertedBreaks;
    // The copies for moved paragraphs: where they arrived (a pale violet background) and where
    // they left (struck out in violet); by original text style.
    std::vector<int32_t> moved;
    std::vector<int32_t> movedAway;
    // The first item of each end of a move, in item order: PaintAddedItems puts a badge after the
    // line it starts.
    std::vector<int32_t> moveStarts;
    // The copies for text whose formatting alone changed (a dotted underline), by original text
    // style; none are made when the builder is told not to show such changes.
    std::vector<int32_t> formatChanged;
    // Only the changes: the lines standing for folded stretches, each its item and its fold, in
    // item order.
    struct FoldLine {
        int32_t itemNo = 0;
        UnchangedFold fold;
    };
    std::vector<FoldLine> folds;
};

struct ComparisonOptions {
    bool showFormatChanges = true;
    // Only the changes: the unchanged stretches folded, this many paragraphs kept beside each
    // change (unchanged_folds.h); nothing shows every paragraph.
    std::optional<uint32_t> foldContext;
    // The folds the reader opened, by their first line: shown whole.
    std::vector<uint32_t> openedFolds;
};

// The text of the line standing for a fold of LINES paragraphs: … 未修改的 37 段 …
std::u16string FoldLineText(uint32_t lines);

// Fills TARGET (emptied first) from COMPARISON, whose sources must still be alive. STYLE is the
// sheet TARGET is shown with, holding the newer document's text styles; the marked copies are
// appended to it. Deleted pictures come back as themselves (marked by PaintAddedItems), deleted
// tables and lines as a bracketed word (〔表格〕) in the deleted style; added ones are shown as
// themselves.
std::vector<MarkedChange> BuildComparisonDocument(const Comparison& comparison, TRVStyle& style,
                                                  TCustomRVData& target, ComparisonStyles* styles = nullptr,
                                                  const ComparisonOptions& options = {});

// Marks the added items of DATA, a laid-out comparison document, on CANVAS, which shows DATA
// at its scroll position (the control's client area, after the document was painted): a green
// frame around a picture, a table or another item, a green line under a list marker; and a
// violet badge with two opposite arrows after the line each end of a move starts on.
void PaintAddedItems(const TCustomRVFormattedData& data, const ComparisonStyles& styles,
                     platform::Canvas& canvas);

// The bracketed word (〔图片〕) a non-text item of kind STYLENO is named by where it cannot be
// shown as itself, or null for a kind without one.
const char16_t* DeletedWordOf(int32_t styleNo);

// True when text style STYLENO of a comparison's sheet marks deleted text (a moved run's old
// place too); copying plain text leaves such runs out.
bool IsDeletedStyle(const ComparisonStyles& styles, int32_t styleNo);

// How a run of a comparison is marked: text deleted or inserted, a moved paragraph's old or new
// place, or text whose formatting alone changed.
// A fold's line (only the changes) is a grey copy of its own.
enum class RunMark : uint8_t { Deleted, Inserted, MovedAway, Moved, Format, Folded };
// Appends to STYLE a copy of its text style STYLENO marked as MARK; returns the copy's number.
int32_t AddMarkedStyle(TRVStyle& style, int32_t styleNo, RunMark mark);

// The words naming the formatting change that item ITEMNO of a comparison document shows, or
// empty when the item is not marked as one.
std::u16string FormatChangeWordsAt(const std::vector<MarkedChange>& changes, int32_t itemNo);

} // namespace vellum::compare
