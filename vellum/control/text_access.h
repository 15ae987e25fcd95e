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

// What the window adapter hears of (assistive tools are told of both).
class TextAccessListener {
public:
    virtual ~TextAccessListener() = default;
    // The document was replaced or emptied; OLDTEXT is the text as it was last read (empty when
    // nobody read it).
    virtual void TextReplaced(std::u16string_view oldText) = 0;
    virtual void SelectionMoved() = 0;
};

class TextAccess {
public:
    // DATA must outlive this object.
    explicit TextAccess(TCustomRVFormattedData& data) : m_data(data) {}

    // The control calls these whenever the items change (clearing, loading, new text) and
    // whenever the selection changes; the listener hears of both.
    void DocumentChanged();
    void SelectionChanged();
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

private:
    void Drop();
    void Build();
    int32_t Clamp(int32_t pos);
    // Code units of the item's text before OFFSET.
    int32_t UnitsBefore(int32_t itemNo, int32_t offset) const;
    int32_t OffsetOfUnits(int32_t itemNo, int32_t units) const;

    TCustomRVFormattedData& m_data;
    bool m_built = false;
    std::u16string m_text;
    std::vector<TextItemSpan> m_spans; // in code units, not bytes
    TextWriteOptions m_options;
    TextAccessListener* m_listener = nullptr;
};

} // namespace vellum
