// Seeded random tables written and read back: the whole table gives the same dump, hex and
// binary; a block of selected cells gives the block, with the cells outside the selection empty.
#include <gtest/gtest.h>

#include "platform/picture/picture_decode.h"
#include "tests/vellum/rvf/printable_bytes.h"
#include "tests/core/rvf_random_document.h"
#include "tests/core/table_test_util.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/rvf/rvf_record_out.h"

namespace vellum {
namespace {

using table_test::ReadBack;
using table_test::SetCellText;
using table_test::TableAt;
using table_test::TableDoc;
using vellum::testing::SeededRandom;

// Hex mode, made as in the golden test, so each seed is checked in both the binary and the hex
// form.
constexpr TRVFOptions kHexOptions = wenlocke::kSnapshotRvfOptions & ~(TRVFOptions{1} << rvfoSaveBinary);

// Sets every published property of OBJ off its default now and then, driven by its table.
void RandomProperties(Persistent& obj, SeededRandom& random)
{
    // Each property is changed one time in three; the draws follow the order of Properties(), so a
    // seed always gives the same changes.
    for (const PropertyInfo& p : obj.Properties()) {
        if (!random.OneIn(3))
            continue;
        switch (p.Kind) {
        case PropertyKind::Integer:
            // HeadingRowCount is kept between 0 and 3, whereas other integers may be negative or
            // as large as 300.
            if (p.Name == "HeadingRowCount")
                p.SetOrdinal(obj, random.Between(0, 3));
            else if (p.IntegerNames == IntegerNameTable::Color)
                p.SetOrdinal(obj, random.OneIn(4) ? int64_t(SystemColor(random.Between(0, 20))) : random.Between(0, 0xFFFFFF));
            else
                p.SetOrdinal(obj, random.Between(-60, 300));
            break;
        case PropertyKind::Enumeration: {
            const int ordinal = random.Between(0, int(p.ValueNames.size()) - 1);
            // Ordinals with an empty value name are skipped and the property keeps its value.
            if (!p.ValueNames[size_t(ordinal)].empty())
                p.SetOrdinal(obj, ordinal);
            break;
        }
        case PropertyKind::Set:
            // The random bits are masked to the bits the set allows.
            p.SetOrdinal(obj, int64_t(random.Next() & p.SetMask()));
            break;
        case PropertyKind::String:
            // One of three strings: empty, one with a non-ASCII character, or ";".
            p.SetString(obj, random.OneIn(2) ? u"" : random.OneIn(2) ? u"\u8868 tab" : u";");
            break;
        case PropertyKind::Object:
            // Object properties, such as nested option records, get the same treatment
            // recursively.
            RandomProperties(*p.ObjectForWrite(obj), random);
            break;
        default:
            break;
        }
    }
}

// One SeededRandom is shared by Fill, AddTable and FillCell, so the order of calls fixes every
// draw and a seed always builds the same tables.
class RandomTables {
public:
    explicit RandomTables(uint64_t seed) : m_random(seed) {}

    void Fill(TRVTableItemInfo& table, int depth)
    {
        RandomProperties(table, m_random);
        if (m_random.OneIn(3))
            table.Background.SetImage(PictureFixture());
        for (int32_t r = 0; r < table.RowCount(); ++r) {
            // Two rows in three keep VAlign 0; the rest draw a value from 0 to 3.
            table.Rows[r].VAlign = TRVCellVAlign(m_random.OneIn(3) ? m_random.Between(0, 3) : 0);
            table.Rows[r].PageBreakBefore = m_random.OneIn(5);
        }
        // Merges are drawn only when there are rows, since Between(0, RowCount - 1) needs at least
        // one; a merge may be clipped or refused, and its result is ignored.
        for (int merges = table.RowCount() > 0 ? m_random.Between(0, 4) : 0; merges > 0; --merges)
            table.SpanCells(m_random.Between(0, table.RowCount() - 1), m_random.Between(0, table.ColCount() - 1),
                            m_random.Between(1, 3), m_random.Between(1, 3));
        for (int32_t r = 0; r < table.RowCount(); ++r)
            for (int32_t c = 0; c < table.ColCount(); ++c)
                if (TRVTableCellData* cell = table.Cells(r, c))
                    FillCell(*cell, depth);
    }

    TRVTableItemInfo& AddTable(TCustomRVData& data, int depth)
    {
        // Zero rows are allowed; columns are never fewer than one.
        auto table = std::make_unique<TRVTableItemInfo>(&data, m_random.Between(0, 6), m_random.Between(1, 6));
        table->ParaNo = 0;
        TRVTableItemInfo& added = *table;
        data.AppendItem(std::move(table));
        Fill(added, depth);
        return added;
    }

private:
    void FillCell(TRVTableCellData& cell, int depth)
    {
        RandomProperties(cell, m_random);
        if (m_random.OneIn(6))
            cell.Background.SetImage(PictureFixture());
        // Of the six outcomes: 0 keeps the empty item, 1 nests a table while depth is below 2 and
        // otherwise falls through to 2, 2 writes text in style 0 followed by a picture, and 3 to 5
        // write numbered text.
        switch (m_random.Between(0, 5)) {
        case 0: return; // the one empty item
        case 1:
            if (depth < 2) {
                cell.Clear();
                AddTable(cell, depth + 1);
                return;
            }
            [[fallthrough]];
        case 2: {
            SetCellText(cell, "\xB1\xED", 0); // GBK
            auto picture = std::make_unique<TRVGraphicItemInfo>(&cell, PictureFixture(), 0);
            picture->ParaNo = -1;
            cell.AppendItem(std::move(picture));
            return;
        }
        default:
            SetCellText(cell, "cell " + std::to_string(m_random.Between(0, 99)));
        }
    }

    std::shared_ptr<const platform::Picture> PictureFixture()
    {
        // The picture is decoded once, and all tables share that one object.
        static const std::shared_ptr<const platform::Picture> bmp =
            platform::DecodePicture(platform::PictureFormat::Bitmap, items_test::SmallBmp());
        return bmp;
    }

    SeededRandom m_random;
};

TEST(TableRoundTrip, RandomTablesGiveTheSameDump)
{
    // 60 seeds, each written once in binary and once in hex; a text item comes before the two
    // tables.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        for (TRVFOptions options : {wenlocke::kSnapshotRvfOptions, kHexOptions}) {
            TableDoc d(options);
            RandomTables tables(seed);
            d.AddText("before");
            tables.AddTable(d.data, 0);
            tables.AddTable(d.data, 0);
            const std::string bytes = d.Write();
            ASSERT_TRUE(d.ok) << seed;
            bool ok = false;
            auto back = ReadBack(bytes, d, &ok);
            EXPECT_TRUE(ok) << seed;
            // A clean read must also log no warnings, not just succeed.
            EXPECT_EQ(d.data.Settings().ReadWarnings, 0) << seed;
            // The dumps must match; ASSERT stops at the first seed that differs.
            ASSERT_EQ(back->Dump(), d.Dump()) << "seed " << seed;
        }
    }
}

// Checks the block read back from a selection of SOURCE against the source: the same spans
// and properties in the range, content only in selected cells.
void ExpectBlock(const TRVTableItemInfo& source, const TRVTableItemInfo& block, const CellRange& range,
                 uint64_t seed)
{
    // The block has the shape of the selected range: one row and column for each one in the range.
    ASSERT_EQ(block.RowCount(), range.RowCount) << seed;
    ASSERT_EQ(block.ColCount(), range.ColCount) << seed;
    for (int32_t r = 0; r < range.RowCount; ++r) {
        for (int32_t c = 0; c < range.ColCount; ++c) {
            const TRVTableCellData* cell = block.Cells(r, c);
            const CellPlace main = source.MainCellOf(range.Row + r, range.Col + c);
            ASSERT_NE(main.Cell, nullptr);
            // A block cell exists only where its main cell's origin falls in the range; since
            // selections grow to hold whole spans, no span starts outside it.
            const bool origin = main.Row == range.Row + r && main.Col == range.Col + c;
            // The range holds every cell covering one of its slots: each stands at its origin.
            EXPECT_EQ(cell != nullptr, origin) << seed << " " << r << "," << c;
            if (!cell)
                continue;
            EXPECT_EQ(cell->ColSpan, main.Cell->ColSpan) << seed;
            EXPECT_EQ(cell->RowSpan, main.Cell->RowSpan) << seed;
            EXPECT_EQ(cell->Color, main.Cell->Color) << seed;
            const bool selected = source.IsCellSelected(main.Row, main.Col);
            // Content survives only for selected cells that had content in the source; the others
            // come back empty.
            EXPECT_EQ(cell->HasNoContent(), !selected || main.Cell->HasNoContent()) << seed << " " << r << "," << c;
        }
    }
}

TEST(TableRoundTrip, SelectedBlocks)
{
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        TableDoc d;
        RandomTables tables(seed);
        TRVTableItemInfo& table = tables.AddTable(d.data, 1);
        // Zero-row tables have no slot to select, and Between(0, -1) would be drawn.
        if (table.RowCount() == 0)
            continue;
        // A second generator with the same seed, so the selection draws do not shift the tables
        // built above.
        SeededRandom random(seed);
        table.SelectCells(random.Between(0, table.RowCount() - 1), random.Between(0, table.ColCount() - 1),
                          random.Between(-3, 3), random.Between(-3, 3));
        const CellRange range = table.SelectedRange();
        // Write gets an item range over the one table, so its cell selection decides what is
        // written, and one item is read back.
        const RvfItemRange whole{0, 0, 0, 1};
        const std::string bytes = d.Write(&whole);
        ASSERT_TRUE(d.ok) << seed;
        bool ok = false;
        auto back = ReadBack(bytes, d, &ok);
        ASSERT_TRUE(ok) << seed;
        ASSERT_EQ(back->data.CountItems(), 1) << seed;
        ExpectBlock(table, *TableAt(back->data, 0), range, seed);
    }
}

// A part whose range cuts spans: the cells covering it from outside stand in its first row and
// column, cut to the range; heading rows come first when asked.
TEST(TableRoundTrip, PartsCrossingSpansAndHeadingRows)
{
    TableDoc d;
    TRVTableItemInfo& table = d.AddTable(4, 4, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"});
    ASSERT_TRUE(table.SpanCells(0, 0, 3, 2)); // a over rows 0-1, columns 0-2
    ASSERT_TRUE(table.SpanCells(1, 3, 1, 3)); // h over rows 1-3
    table.HeadingRowCount = 1;
    struct Case {
        const char* what;
        TRVTableStreamSaveInfo info;
        const char* expected; // per written slot: text (first letter) and spans, "-" for none
    };
    // Info is row, column, row count, column count. Lower right 2 x 2 (rows 1-2, columns 2-3): a
    // is cut to 1x1 and h to rows 1-2, giving 1x2, while slot (2,3) lies under h. With heading
    // rows, row 0's columns 1-3 come first: a cut to 2x1, then d. In rows 2-3, h is cut to 1x2.
    const Case cases[] = {
        {"lower right 2 x 2", {1, 2, 2, 2}, "a1x1 h1x2|k1x1 -|"},
        {"column 1 down", {0, 1, 4, 1}, "a1x2|-|j1x1|n1x1|"},
        {"heading rows first", {2, 1, 2, 3, true}, "a2x1 - d1x1|j1x1 k1x1 h1x2|n1x1 o1x1 -|"},
    };
    for (const Case& c : cases) {
        TRVMemoryStream stream;
        RvfWriteBuffer buffer(stream);
        RvfRecordOut out(d.data, buffer, RvfWriteMode::Document, 0);
        buffer.Bytes("-8 1 3\r\n");
        ASSERT_TRUE(WriteTablePart(table, c.info, out)) << c.what;
        bool ok = false;
        auto back = ReadBack(stream.Bytes(), d, &ok);
        ASSERT_TRUE(ok) << c.what << vellum::testing::Printable(stream.Bytes());
        const TRVTableItemInfo& part = *TableAt(back->data, 0);
        std::string got;
        for (int32_t r = 0; r < part.RowCount(); ++r) {
            for (int32_t k = 0; k < part.ColCount(); ++k) {
                const TRVTableCellData* cell = part.Cells(r, k);
                got += k ? " " : "";
                // Each single-letter text is followed by its ColSpan x RowSpan, so "a2x1" is a two
                // columns wide and one row high.
                got += cell ? std::string(cell->TextAt(0)) + std::to_string(cell->ColSpan) + "x" +
                                  std::to_string(cell->RowSpan)
                            : "-";
            }
            got += "|";
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

} // namespace
} // namespace vellum
