// One side of a comparison: a document's text as the plain-text writer gives it (UTF-16, a
// line feed between lines, 8-bit items converted from their code page), each item's place in
// that text, and the lines ("paragraphs" here: what the writer separates by a line break).
// An item that is not text stands in the text as U+FFFC followed by whatever text the writer
// gives for it (a tab's tab, a table's cells), so that it has a place and a length of its own,
// and carries a key that says when two such items are the same (a picture by its bytes, a
// table by its cells' text).
#pragma once

#include "vellum/export/text_projection.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vellum {
class TCustomRVData;
}

namespace vellum::compare {

constexpr char16_t kItemMark = kProjectionItemMark;

// Keys of non-text items, shared by both sides so that equal items get equal numbers. Keys
// begin with U+FFFF, which a one-character text token never equals.
class ItemKeyTable {
public:
    uint32_t Intern(std::u16string key);
    std::u16string_view KeyText(uint32_t id) const { return m_keys[id]; }

private:
    std::deque<std::u16string> m_keys;
    std::unordered_map<std::u16string_view, uint32_t> m_ids;
};

struct SourceItem {
    uint32_t start = 0; // where the item's text begins (its U+FFFC for a non-text item)
    uint32_t end = 0;
    int32_t styleNo = 0; // >= 0 text, < 0 the kind of a non-text item
    uint32_t keyId = 0;  // non-text items only
    bool IsText() const { return styleNo >= 0; }
};

struct SourceLine {
    uint32_t firstItem = 0;
    uint32_t endItem = 0; // one past the last
    uint32_t start = 0;
    uint32_t end = 0; // the line feed after the line, when there is one, stands at END
};

// Where a change stands in a document: an item and an offset as the document model counts
// them (text from 1, before a non-text item 0 and after it 1).
struct ItemPlace {
    int32_t item = 0;
    int32_t offset = 0;
};

class CompareSource {
public:
    // Reads DATA's text. False when the writer stopped on an error: what came before stays.
    bool Build(const TCustomRVData& data, ItemKeyTable& keys);

    const std::u16string& Text() const { return m_text; }
    const std::vector<SourceItem>& Items() const { return m_items; }
    const std::vector<SourceLine>& Lines() const { return m_lines; }

    // The item and offset of the character at POS; a position on a line feed or at the end
    // belongs to the end of the item before it.
    ItemPlace PlaceOf(uint32_t pos) const;
    // The item whose text holds POS (the last one starting at or before it), or -1.
    int32_t ItemAtPos(uint32_t pos) const;
    // True when POS is the U+FFFC of a non-text item (text may hold U+FFFC of its own).
    bool IsItemMark(uint32_t pos) const;
    // Characters of [BEGIN, END) a reader sees: all but the marks of non-text items.
    uint32_t VisibleLength(uint32_t begin, uint32_t end) const;

    // The model offset of the character UNITSIN code units into text item ITEMNO's text.
    int32_t TextOffset(int32_t itemNo, uint32_t unitsIn) const;
    // The bytes of text item ITEMNO (whose place is ITEM) that hold [FROM, TO) of the text.
    std::string_view TextBytes(int32_t itemNo, const SourceItem& item, uint32_t from, uint32_t to) const;
    const TCustomRVData& Data() const { return *m_data; }

private:
    // The item of RUN, whose mark and text stand at the end of TEXT.
    void AddItem(const TextProjection::Run& run, const std::u16string& text, ItemKeyTable& keys);

    const TCustomRVData* m_data = nullptr;
    std::u16string m_text;
    std::vector<SourceItem> m_items;
    std::vector<SourceLine> m_lines;
    std::vector<uint32_t> m_marks; // positions of the U+FFFC of non-text items, ascending
};

// The name a change of a non-text item of kind STYLENO is reported under ("picture", "table",
// "marker", ...); "text" for text.
const char* ItemKindName(int32_t styleNo);

} // namespace vellum::compare
