// The view's text as assistive tools read it: the plain text that Copy after Select All gives
// (whole document, text only, line width 80, UTF-16), its length, the selection as positions in
// it, setting the selection from positions, and parts of it. The text and the position of every
// item in it are made on first use and kept until the document changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/export/text_writer.h"
#include "vellum/layout/selection.h"

namespace vellum {

class TCustomRVFormattedData;

// A range of UTF-16 positions in the text, START <= END. ACTIVE is the end the selection moves
// from (the anchor is the other one). All -1 when there is no selection.
struct TextSelection {
    int32_t start = -1;
    int32_t end = -1;
    int32_t active = -1;
    bool Exists() const { return start >= 0 && start < end; }
};

// A run of UTF-16 positions of the text, START up to END (END excluded).
struct TextSpan {
    int32_t start = 0;
    int32_t end = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// What the window adapter hears of (assistive tools are told of each).
class TextAccessListener {
public:
    virtual ~TextAccessListener() = default;
    // The document was replaced or emptied; OLDTEXT is the text as it was last read (empty when
    // nobody read it).
    virtual void TextReplaced(std::u16string_view oldText) = 0;
    virtual void SelectionMoved() = 0;
    // The caret may have moved (it stands at the selection's active end).
    virtual void CaretMoved() {}
};

class TextAccess {
public:
    // DATA must outlive this object.
    explicit TextAccess(TCustomRVFormattedData& data) : m_data(data) {}

    // The control calls these whenever the items change (clearing, loading, new text) and
    // whenever the selection changes; the listener hears of both.
    void DocumentChanged();
    void SelectionChanged();
    void CaretMoved();
    void SetListener(TextAccessListener* listener) { m_listener = listener; }

    std::u16string_view Text();
    int32_t Length() { return static_cast<int32_t>(Text().size()); }
    // The part from START to END; positions beyond the text are clamped, a reversed range is
    // taken the right way round.
    std::u16string_view TextRange(int32_t start, int32_t end);

    TextSelection Selection();
    // Selects START..END with the active end at END; (0, -1) selects everything and a START of
    // -1 deselects. An END of -1 stands for the end of the text. The control hears of the change
    // and repaints.
    void SetSelection(int32_t start, int32_t end);

    // Item positions and text positions in each other. A position inside a line break belongs to
    // the item after it; one inside a double-byte character of an 8-bit item to its start.
    int32_t PositionOf(ItemPosition pos);
    ItemPosition ItemAtPosition(int32_t pos);
    // The draw item position just before the character at POS: where two pieces of an item
    // meet, the lower piece's start (item positions give the upper piece's end there).
    DrawPosition DrawPositionOfChar(int32_t pos);

    // The line on screen that holds the character at POS: from the position of its first draw
    // item to that of the next line's (the text's end after the last line), so a paragraph's
    // line break, and a space eaten at a wrap, belong to the line they end. A table is one line.
    // A negative POS is taken as 0; the end of the text lies on the last line, or on an empty
    // span there when the last line is an empty paragraph. Empty without draw items.
    TextSpan LineAt(int32_t pos);
    // The word that holds the character at POS, by the delimiters a double click selects words
    // with, within one piece of text; a character outside every word (a delimiter, a line
    // break, a non-text item) is a span of its own. A negative POS is taken as 0; the end of
    // the text gives an empty span there.
    TextSpan WordAt(int32_t pos);

private:
    void Drop();
    void Build();
    int32_t Clamp(int32_t pos);
    // Code units of the item's text before OFFSET.
    int32_t UnitsBefore(int32_t itemNo, int32_t offset) const;
    int32_t OffsetOfUnits(int32_t itemNo, int32_t units) const;
    int32_t PositionOfDraw(DrawPosition pos);
    // From the first draw item of LINE to the first of the next line.
    TextSpan LineSpan(LineRange line);
    // The character span at POS: one code unit, or two for a surrogate pair.
    TextSpan CharSpan(int32_t pos);

    TCustomRVFormattedData& m_data;
    bool m_built = false;
    std::u16string m_text;
    std::vector<TextItemSpan> m_spans; // in code units, not bytes
    TextWriteOptions m_options;
    TextAccessListener* m_listener = nullptr;
};

} // namespace vellum
