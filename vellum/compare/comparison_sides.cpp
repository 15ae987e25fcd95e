/*
 * Tells which items of a comparison document belong to the older side, the newer side or both, and
 * converts between item numbers and character offsets on one side. Text items are sorted by style:
 * deleted and moved-away copies are older only, inserted and moved copies newer only, and every
 * other style both. Non-text items are hidden only where the other side's list names them. Offsets
 * add up the lengths of the shown items before a given item, by linear scans.
 */
#include "vellum/compare/comparison_sides.h"

#include "vellum/document/custom_rv_data.h"

#include <algorithm>

namespace vellum::compare {

namespace {

constexpr uint8_t kOlder = 1;
constexpr uint8_t kNewer = 2;
constexpr uint8_t kBoth = kOlder | kNewer;

uint8_t Bit(Side side)
{
    return side == Side::Older ? kOlder : kNewer;
}

// The vector grows on demand and fills new slots with kBoth, so unlisted styles show on both
// sides. Later calls overwrite earlier ones. For example, copies {-1, 7} grow the vector to 8 and
// set entry 7.
void MarkStyles(std::vector<uint8_t>& sides, const std::vector<int32_t>& copies, uint8_t side)
{
    for (const int32_t styleNo : copies) {
        if (styleNo < 0)
            continue;
        if (static_cast<size_t>(styleNo) >= sides.size())
            sides.resize(static_cast<size_t>(styleNo) + 1, kBoth);
        sides[static_cast<size_t>(styleNo)] = side;
    }
}

// Characters of 8-bit text where a lead byte of the double-byte code page takes the next byte too.
uint32_t CountEightBitCharacters(std::string_view bytes)
{
    // For example, "a\x81\x40b" counts 3. A lead byte at the very end counts as one character.
    uint32_t count = 0;
    for (size_t i = 0; i < bytes.size(); ++i, ++count)
        if (static_cast<unsigned char>(bytes[i]) >= 0x81)
            ++i;
    return count;
}

bool Holds(const std::vector<int32_t>& sorted, int32_t itemNo)
{
    return std::binary_search(sorted.begin(), sorted.end(), itemNo);
}

} // namespace

ComparisonSides::ComparisonSides(const TCustomRVData& data, const ComparisonStyles& styles)
    : m_data(data), m_olderOnlyItems(styles.deletedPictures), m_newerOnlyItems(styles.addedItems)
{
    MarkStyles(m_styleSides, styles.deleted, kOlder);
    MarkStyles(m_styleSides, styles.movedAway, kOlder);
    MarkStyles(m_styleSides, styles.inserted, kNewer);
    MarkStyles(m_styleSides, styles.moved, kNewer);
    std::sort(m_olderOnlyItems.begin(), m_olderOnlyItems.end());
    std::sort(m_newerOnlyItems.begin(), m_newerOnlyItems.end());
}

bool ComparisonSides::Shows(Side side, int32_t itemNo) const
{
    // For the older side, a non-text item is hidden only if it is in the newer-only list, and the
    // reverse for the newer side. A style beyond the vector counts as both sides.
    const int32_t styleNo = m_data.ItemAt(itemNo)->StyleNo;
    if (styleNo < 0)
        return !Holds(side == Side::Older ? m_newerOnlyItems : m_olderOnlyItems, itemNo);
    const auto index = static_cast<size_t>(styleNo);
    return (index < m_styleSides.size() ? m_styleSides[index] : kBoth) & Bit(side);
}

uint32_t ComparisonSides::Length(int32_t itemNo) const
{
    const auto& item = *m_data.ItemAt(itemNo);
    // A non-text item counts as one character. Unicode text counts two-byte units.
    if (item.StyleNo < 0)
        return 1;
    const std::string_view text = item.Text.View();
    return item.UnicodeText() ? static_cast<uint32_t>(text.size() / 2) : CountEightBitCharacters(text);
}

uint32_t ComparisonSides::OffsetOfItem(Side side, int32_t itemNo) const
{
    uint32_t offset = 0;
    // Clamped, so an item number past the end gives the whole side's length.
    const int32_t end = std::min(itemNo, m_data.CountItems());
    for (int32_t i = 0; i < end; ++i)
        if (Shows(side, i))
            offset += Length(i);
    return offset;
}

int32_t ComparisonSides::ItemAtOffset(Side side, uint32_t offset) const
{
    // Returns the first shown item whose span contains the offset. A zero-length item matches only
    // its exact start: with lengths 3, 0 and 4, offset 3 gives the middle item and offset 2 the
    // first. An offset past the end gives the last shown item, and -1 means nothing is shown.
    int32_t last = -1;
    uint32_t start = 0;
    for (int32_t i = 0; i < m_data.CountItems(); ++i) {
        if (!Shows(side, i))
            continue;
        const uint32_t length = Length(i);
        if (offset < start + length || (offset == start && length == 0))
            return i;
        start += length;
        last = i;
    }
    return last;
}

} // namespace vellum::compare
