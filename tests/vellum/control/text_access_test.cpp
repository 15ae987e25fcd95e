// Text access over seeded random documents: the text is what Select All copies, selections
// read as positions that cut exactly the selected text out of it, and setting a selection from
// positions reads back the same positions. Then the position rules at their edges, and lines
// and words as assistive tools read them.
#include "tests/vellum/export/export_test_util.h"
#include "vellum/control/text_access.h"

#include <gtest/gtest.h>

#include <random>

namespace vellum::testing {
namespace {

class RandomDocument {
public:
    explicit RandomDocument(uint32_t seed) : m_random(seed)
    {
        m_doc.AddList(rvlstDecimal, &m_listNo).FormatString = "%0:s.";
        const int paragraphs = Pick(1, 12);
        for (int p = 0; p < paragraphs; ++p)
            AddParagraph();
        m_doc.Format();
    }

    ExportDoc& Doc() { return m_doc; }

    // A random position in item ITEMNO: any character offset of text, 0 or 1 otherwise.
    ItemPosition AnyPosition()
    {
        const int32_t itemNo = Pick(0, m_doc.data().CountItems() - 1);
        const TCustomRVItemInfo& item = *m_doc.data().ItemAt(itemNo);
        if (item.StyleNo < 0)
            return {itemNo, Pick(0, 1)};
        const int32_t length = static_cast<int32_t>(item.UnicodeText() ? item.Text.size() / 2 : item.Text.size());
        return {itemNo, Pick(1, length + 1)};
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    void AddParagraph()
    {
        bool first = true;
        if (Pick(0, 3) == 0) {
            m_doc.Marker(m_listNo);
            first = false;
        }
        const int items = Pick(1, 5);
        for (int i = 0; i < items; ++i) {
            AddItem(first);
            first = false;
        }
    }

    void AddItem(bool newPara)
    {
        static const std::u16string kPieces[] = {u"ab", u"中文", u"x\U0001F600", u" ", u"句子。", u"z"};
        switch (Pick(0, 7)) {
        case 0:
            m_doc.Bytes("a\xD6\xD0\xCE\xC4" "b", kGb2312, newPara);
            return;
        case 1:
            if (newPara)
                break;
            m_doc.Tab();
            return;
        case 2:
            if (newPara)
                break;
            m_doc.Label("12");
            return;
        case 3:
            if (newPara)
                break;
            m_doc.Picture();
            return;
        case 4:
            if (newPara)
                break;
            m_doc.NewLine(kPieces[Pick(0, 5)]);
            return;
        case 5:
            if (!newPara)
                break;
            m_doc.Line();
            return;
        default:
            break;
        }
        m_doc.Text(kPieces[Pick(0, 5)] + kPieces[Pick(0, 5)], newPara);
    }

    std::mt19937 m_random;
    ExportDoc m_doc;
    int32_t m_listNo = 0;
};

// What the writer puts first for a selection from START to END (normalised) inside a list
// paragraph whose marker the range does not cover.
std::string MarkerFirst(const FixedClientData& data, ItemPosition start, ItemPosition end)
{
    int32_t first = start.itemNo;
    while (first > 0 && !data.StartsParagraphAt(first))
        --first;
    const TCustomRVItemInfo& marker = *data.ItemAt(first);
    if (marker.StyleNo != rvsListMarker)
        return {};
    if (start.itemNo == first && start.offset <= 0 && (end.itemNo > first || end.offset >= 1))
        return {};
    return marker.ItemAsText(80, data, true, true, "");
}

TEST(TextAccessRandom, SelectAllIsTheWholeDocumentText)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        RandomDocument random(seed);
        FixedClientData& data = random.Doc().data();
        TextAccess access(data);
        const std::string whole = Write(data, false, true, true).bytes;
        data.SelectAll();
        ASSERT_EQ(Hex(GetSelectionText(data, true)), Hex(whole)) << "seed " << seed;
        ASSERT_EQ(Utf16LE(access.Text()), whole) << "seed " << seed;
        const TextSelection all = access.Selection();
        EXPECT_EQ(all.start, 0) << "seed " << seed;
        EXPECT_EQ(all.end, access.Length()) << "seed " << seed;
    }
}

TEST(TextAccessRandom, SelectionPositionsCutTheSelectedText)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        RandomDocument random(seed);
        FixedClientData& data = random.Doc().data();
        TextAccess access(data);
        for (int round = 0; round < 20; ++round) {
            data.SetSelectionFromItems(random.AnyPosition(), random.AnyPosition());
            const ItemSelectionBounds bounds = data.GetSelectionInItems(true);
            const std::string selected = GetSelectionText(data, true);
            const std::string marker = data.SelectionIsEmpty() ? "" : MarkerFirst(data, bounds.start, bounds.end);
            ASSERT_EQ(selected.substr(0, marker.size()), marker) << "seed " << seed;
            const TextSelection read = access.Selection();
            ASSERT_GE(read.start, 0);
            EXPECT_EQ(Hex(Utf16LE(access.TextRange(read.start, read.end))), Hex(selected.substr(marker.size())))
                << "seed " << seed << " round " << round;
            access.SetSelection(read.start, read.end);
            const TextSelection back = access.Selection();
            EXPECT_EQ(back.start, read.start) << "seed " << seed << " round " << round;
            EXPECT_EQ(back.end, read.end) << "seed " << seed << " round " << round;
        }
    }
}

// "ab" / "中文" (8-bit GB 2312) / tab: positions 0-2, CR LF at 2-3, 4-6, 6 the tab's start.
void SmallDocument(ExportDoc& doc)
{
    doc.Text(u"ab").Bytes("\xD6\xD0\xCE\xC4", kGb2312).Tab().Format();
}

TEST(TextAccess, PositionsAndItems)
{
    ExportDoc doc;
    SmallDocument(doc);
    TextAccess access(doc.data());
    EXPECT_EQ(access.Text(), u"ab\r\n中文\t");
    struct Row {
        ItemPosition item;
        int32_t pos;
    };
    for (const Row& row : {Row{{0, 1}, 0}, Row{{0, 3}, 2}, Row{{1, 1}, 4}, Row{{1, 2}, 4}, Row{{1, 3}, 5},
                           Row{{1, 5}, 6}, Row{{2, 0}, 6}, Row{{2, 1}, 7}, Row{{-1, 0}, -1}, Row{{9, 0}, -1}})
        EXPECT_EQ(access.PositionOf(row.item), row.pos) << row.item.itemNo << "," << row.item.offset;
    for (const Row& row : {Row{{0, 1}, 0}, Row{{0, 3}, 2}, Row{{1, 1}, 3}, Row{{1, 1}, 4}, Row{{1, 3}, 5},
                           Row{{2, 0}, 6}, Row{{2, 1}, 7}, Row{{0, 1}, -5}, Row{{2, 1}, 99}})
        EXPECT_EQ(access.ItemAtPosition(row.pos), row.item) << row.pos; // 3 lies between CR and LF
}

TEST(TextAccess, SettingTheSelection)
{
    ExportDoc doc;
    SmallDocument(doc);
    FixedClientData& data = doc.data();
    TextAccess access(data);
    const int notices = data.SelectionChanges();
    access.SetSelection(5, 1); // reversed
    EXPECT_EQ(access.TextRange(access.Selection().start, access.Selection().end), u"b\r\n中");
    EXPECT_EQ(access.Selection().active, 5);
    EXPECT_GT(data.SelectionChanges(), notices);
    access.SetSelection(3, 100); // clamped; 3 is inside the line break
    EXPECT_EQ(access.Selection().start, 4);
    EXPECT_EQ(access.Selection().end, 7);
    access.SetSelection(0, -1);
    EXPECT_EQ(GetSelectionText(data, true), Utf16LE(access.Text()));
    access.SetSelection(-1, 0);
    EXPECT_FALSE(access.Selection().Exists());
    EXPECT_EQ(GetSelectionText(data, true), "");
    EXPECT_EQ(access.TextRange(6, 2), u"\r\n中文");
    EXPECT_EQ(access.TextRange(-3, 1000), access.Text());
}

TEST(TextAccess, RebuildsAfterTheDocumentChanges)
{
    ExportDoc doc;
    SmallDocument(doc);
    TextAccess access(doc.data());
    EXPECT_EQ(access.Length(), 7);
    doc.Text(u"xyz").Format();
    EXPECT_EQ(access.Text(), u"ab\r\n中文\t\r\nxyz"); // a new item count is noticed
    doc.data().ItemAt(3)->Text = Utf16LE(u"q");
    EXPECT_EQ(access.Length(), 12); // kept until told
    access.DocumentChanged();
    EXPECT_EQ(access.Text(), u"ab\r\n中文\t\r\nq");
    ExportDoc empty;
    TextAccess none(empty.data());
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(none.ItemAtPosition(0), ItemPosition{});
    EXPECT_FALSE(none.Selection().Exists());
}

// On the fixed metrics (6 pixels a narrow character, 12 a wide one) at a client width of 80:
// a paragraph wrapped into three lines, one of three items in two styles with delimiters and a
// Chinese run, wrapped into two, and an empty last paragraph. The lines on screen are
//   "one two " | "three four " | "five\r\n" | "x,y(中文) " | "zz" "ab" "cd\r\n" | ""
// with the spaces eaten at the wraps ending their lines.
TEST(TextAccess, LinesOnScreenAndWords)
{
    LayoutDoc doc;
    doc.Text(u"one two three four five").Text(u"x,y(中文) zz").More(u"ab", kBig).More(u"cd").Text(u"");
    doc.Format(80);
    TextAccess access(doc.data);
    ASSERT_EQ(access.Text(), u"one two three four five\r\nx,y(中文) zzabcd\r\n");
    struct Row {
        int32_t pos;
        TextSpan line;
        TextSpan word;
    };
    const Row rows[] = {
        {0, {0, 8}, {0, 3}},      {3, {0, 8}, {3, 4}},      {7, {0, 8}, {7, 8}},
        {8, {8, 19}, {8, 13}},    {12, {8, 19}, {8, 13}},   {18, {8, 19}, {18, 19}},
        {19, {19, 25}, {19, 23}}, {23, {19, 25}, {23, 24}}, {24, {19, 25}, {24, 25}},
        {25, {25, 33}, {25, 26}}, {26, {25, 33}, {26, 27}}, {28, {25, 33}, {28, 29}},
        {29, {25, 33}, {29, 31}}, {30, {25, 33}, {29, 31}}, {32, {25, 33}, {32, 33}},
        // Words end where their item ends: "zz", "ab" (another style) and "cd".
        {33, {33, 41}, {33, 35}}, {36, {33, 41}, {35, 37}}, {37, {33, 41}, {37, 39}},
        {40, {33, 41}, {40, 41}},
        // The end of the text lies on the empty last paragraph.
        {41, {41, 41}, {41, 41}}, {99, {41, 41}, {41, 41}}, {-3, {0, 8}, {0, 3}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(access.LineAt(row.pos), row.line) << row.pos;
        EXPECT_EQ(access.WordAt(row.pos), row.word) << row.pos;
    }

    LayoutDoc last;
    last.Text(u"ab cd");
    last.Format(80);
    TextAccess lastAccess(last.data);
    EXPECT_EQ(lastAccess.LineAt(5), (TextSpan{0, 5}));
    EXPECT_EQ(lastAccess.WordAt(5), (TextSpan{5, 5}));
    LayoutDoc empty;
    TextAccess emptyAccess(empty.data);
    EXPECT_EQ(emptyAccess.LineAt(0), (TextSpan{0, 0}));
    EXPECT_EQ(emptyAccess.WordAt(0), (TextSpan{0, 0}));
}

} // namespace
} // namespace vellum::testing
