// Comparing documents: a table of small pairs with the marked text and counts written out,
// non-text items, the places changes map back to, and random pairs that must rebuild both
// texts from the marked one.
#include "tests/vellum/compare/compare_test_util.h"

#include "platform/picture.h"
#include "tests/core/table_test_util.h"
#include "vellum/document/graphic_item_info.h"

#include <gtest/gtest.h>

#include <random>

namespace vellum::compare::testing {
namespace {

// Each row gives the paragraphs on both sides, the expected marked text and the expected counts.
// In the marked text "[-...-]" wraps deleted text, "{+...+}" wraps inserted text and paragraphs
// are joined by "\n".
struct LinesCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    const char* marked;
    uint64_t deleted;
    uint64_t inserted;
};

// The counts include paragraph breaks and use UTF-16 units. In "all new", 5 is four letters plus
// one break, and each emoji counts as 2. The single shared 们 is absorbed into one change, while
// the two-character 们在 keeps the changes apart. Literal brackets and backslashes are escaped with
// a backslash so the markers stay unambiguous.
const LinesCase kLineCases[] = {
    {"empty", {}, {}, "", 0, 0},
    {"identical", {u"第一段", u"second"}, {u"第一段", u"second"}, "第一段\nsecond", 0, 0},
    {"all new", {}, {u"ab", u"cd"}, "{+ab\ncd+}", 0, 5},
    {"all gone", {u"ab", u"cd"}, {}, "[-ab\ncd-]", 5, 0},
    {"one Chinese character", {u"台灣好"}, {u"臺灣好"}, "[-台-]{+臺+}灣好", 1, 1},
    {"one English word", {u"the quick fox"}, {u"the slow fox"}, "the [-quick-]{+slow+} fox", 5, 4},
    {"word grown by a letter", {u"color me"}, {u"colour me"}, "[-color-]{+colour+} me", 5, 6},
    {"short equality joins changes", {u"我们今天去"}, {u"他们明天去"}, "[-我们今-]{+他们明+}天去", 3, 3},
    {"long equality keeps changes apart", {u"我们在今天去"}, {u"他们在明天去"}, "[-我-]{+他+}们在[-今-]{+明+}天去", 2, 2},
    {"moved paragraph", {u"甲段", u"乙段", u"丙段"}, {u"乙段", u"丙段", u"甲段"}, "[-甲段\n-]乙段\n丙段{+\n甲段+}", 3, 3},
    {"paragraph deleted in the middle", {u"A", u"B", u"C"}, {u"A", u"C"}, "A\n[-B\n-]C", 2, 0},
    {"paragraph added at the end", {u"A"}, {u"A", u"B"}, "A{+\nB+}", 0, 2},
    {"paragraph added at the start", {u"B"}, {u"A", u"B"}, "{+A\n+}B", 0, 2},
    {"rewritten paragraph stays apart", {u"一", u"旧的句子", u"三"}, {u"一", u"全新内容", u"三"},
     "一\n[-旧的句子-]{+全新内容+}\n三", 4, 4},
    {"paragraph split in two", {u"前半后半"}, {u"前半", u"后半"}, "前半{+\n+}后半", 0, 1},
    // The word between the two changes keeps them apart.
    {"escaped brackets", {u"a[b]"}, {u"a{b}"}, "a[-\\[-]{+\\{+}b[-\\]-]{+\\}+}", 2, 2},
    {"backslash kept", {u"x\\y"}, {u"x\\y z"}, "x\\\\y{+ z+}", 0, 2},
    {"emoji replaced", {u"好\U0001F600"}, {u"好\U0001F601"}, "好[-\U0001F600-]{+\U0001F601+}", 2, 2},
};

// Each string becomes one paragraph of its document, and the two documents are compared with the
// default limits.
std::unique_ptr<Comparison> CompareLines(const std::vector<std::u16string>& older,
                                         const std::vector<std::u16string>& newer)
{
    ExportDoc a;
    ExportDoc b;
    AddLines(a, older);
    AddLines(b, newer);
    return CompareDocuments(a.data(), b.data());
}

TEST(SnapshotCompare, LineTable)
{
    for (const LinesCase& c : kLineCases) {
        const auto result = CompareLines(c.older, c.newer);
        const std::string marked = MarkedText(*result);
        EXPECT_EQ(marked, c.marked) << c.name;
        EXPECT_EQ(result->DeletedChars(), c.deleted) << c.name;
        EXPECT_EQ(result->InsertedChars(), c.inserted) << c.name;
        // In these text-only documents, Same() must hold exactly when no characters changed, and
        // no item counts may appear.
        EXPECT_EQ(result->Same(), c.deleted == 0 && c.inserted == 0) << c.name;
        EXPECT_EQ(result->DeletedItems() + result->InsertedItems(), 0u) << c.name;
    }
}

TEST(SnapshotCompare, EightBitTextEqualsItsUnicodeForm)
{
    ExportDoc a;
    // GBK bytes tagged as GB2312 must compare equal to the same text given as Unicode, so
    // eight-bit text is decoded before it is compared.
    a.Bytes(vellum::testing::Gbk(u"中文稿"), vellum::testing::kGb2312);
    ExportDoc b;
    b.Text(u"中文稿");
    const auto result = CompareDocuments(a.data(), b.data());
    EXPECT_TRUE(result->Same());
}

TEST(SnapshotCompare, PlacesCountEightBitBytes)
{
    // 中文稿 in GBK takes two bytes a character: the change at the third character is at
    // byte offset 5 (offsets count from 1).
    ExportDoc a;
    a.Text(u"head");
    a.Bytes(vellum::testing::Gbk(u"中文稿"), vellum::testing::kGb2312);
    ExportDoc b;
    b.Text(u"head");
    b.Bytes(vellum::testing::Gbk(u"中文字"), vellum::testing::kGb2312);
    const auto result = CompareDocuments(a.data(), b.data());
    ASSERT_EQ(result->hunks.size(), 1u);
    // PlaceOf maps a position in the joined comparison text back to an item and an offset within
    // it. Item 1 is the byte run, because "head" is item 0.
    const ItemPlace old = result->older.PlaceOf(result->hunks[0].oldBegin);
    EXPECT_EQ(old.item, 1);
    EXPECT_EQ(old.offset, 5);
    EXPECT_EQ(MarkedText(*result), "head\n中文[-稿-]{+字+}");
}

std::shared_ptr<const platform::Picture> PictureOfBytes(std::string bytes)
{
    // Every picture has the same single pixel, so pictures differ only in the bytes passed in.
    // With equal bytes the documents count as the same.
    return std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 1, 1, std::vector<uint32_t>{0xFF000000u},
                                               std::move(bytes));
}

void AddPicture(ExportDoc& doc, std::string bytes)
{
    // The item is built against the document's data and then handed to the document by Add.
    auto item = std::make_unique<TRVGraphicItemInfo>(&doc.data());
    item->Picture = PictureOfBytes(std::move(bytes));
    doc.Add(std::move(item));
}

TEST(SnapshotCompare, PictureSwappedIsAChangeWithoutText)
{
    ExportDoc a;
    a.Text(u"图：");
    AddPicture(a, "first picture");
    ExportDoc b;
    b.Text(u"图：");
    AddPicture(b, "second picture");
    const auto result = CompareDocuments(a.data(), b.data());
    ASSERT_EQ(result->hunks.size(), 1u);
    // A picture adds no text to the marked output, so the swap is not visible in it even though
    // one hunk exists.
    EXPECT_EQ(MarkedText(*result), "图：");
    EXPECT_EQ(result->DeletedChars() + result->InsertedChars(), 0u);
    // The label counts the swap as one item out and one in.
    EXPECT_EQ(result->DeletedItems(), 1u);
    EXPECT_EQ(result->InsertedItems(), 1u);
    // For a non-text item the place is the item itself at offset 0. Item 1 is the picture after
    // the label in item 0.
    EXPECT_EQ(result->older.PlaceOf(result->hunks[0].oldBegin).item, 1);
    EXPECT_EQ(result->older.PlaceOf(result->hunks[0].oldBegin).offset, 0);

    ExportDoc c;
    c.Text(u"图：");
    AddPicture(c, "first picture");
    EXPECT_TRUE(CompareDocuments(a.data(), c.data())->Same());
}

TEST(SnapshotCompare, ListItemAdded)
{
    ExportDoc a;
    int32_t listNo = 0;
    // AddList writes the new list's number into listNo, and that number is then passed to each
    // Marker call. Document b reuses the same variable.
    a.AddList(rvlstDecimal, &listNo);
    a.Marker(listNo).Text(u"one", false);
    ExportDoc b;
    b.AddList(rvlstDecimal, &listNo);
    b.Marker(listNo).Text(u"one", false);
    b.Marker(listNo).Text(u"two", false);
    // Both documents are numbered before the comparison, so the list markers carry their computed
    // numbers when the two sides are compared.
    NumberDocument(a.data());
    NumberDocument(b.data());
    const auto result = CompareDocuments(a.data(), b.data());
    EXPECT_EQ(MarkedText(*result), "one{+\ntwo+}");
    ASSERT_EQ(result->hunks.size(), 1u);
    // The new marker is inside the change, as an item.
    const Hunk& h = result->hunks[0];
    // The visible span is 4 ("\n" plus "two"), but the raw span is 5. The extra position is the
    // marker item, which has no visible text.
    EXPECT_EQ(result->newer.VisibleLength(h.newBegin, h.newEnd), 4u);
    EXPECT_EQ(h.newEnd - h.newBegin, 5u);
}

TEST(SnapshotCompare, TableCellChangedIsMarkedInsideTheCell)
{
    table_test::TableDoc a;
    a.AddText("before");
    a.AddTable(1, 2, {"x", "y"});
    table_test::TableDoc b;
    b.AddText("before");
    b.AddTable(1, 2, {"x", "z"});
    const auto result = CompareDocuments(a.data, b.data);
    ASSERT_EQ(result->hunks.size(), 1u);
    ASSERT_EQ(result->tables.size(), 1u);
    const Hunk& h = result->hunks[0];
    // The change is the cell's one letter, inside the table's text.
    EXPECT_EQ(result->older.ItemAtPos(h.oldBegin), 1);
    EXPECT_EQ(result->newer.ItemAtPos(h.newBegin), 1);
    EXPECT_EQ(result->older.Items()[1].styleNo, rvsTable);
    EXPECT_EQ(result->DeletedChars(), 1u);
    EXPECT_EQ(result->InsertedChars(), 1u);
    EXPECT_EQ(result->DeletedItems() + result->InsertedItems(), 0u);

    table_test::TableDoc c;
    c.AddText("before");
    c.AddTable(1, 2, {"x", "y"});
    EXPECT_TRUE(CompareDocuments(a.data, c.data)->Same());
}

TEST(SnapshotCompare, CostBoundReplacesTheRunWhole)
{
    ExportDoc a;
    a.Text(u"abcdefgh");
    ExportDoc b;
    b.Text(u"hgfedcba");
    // Every letter is one word here, so write them spaced to make tokens.
    ExportDoc c;
    c.Text(u"a b c d e f g h");
    ExportDoc d;
    d.Text(u"h g f e d c b a");
    // Reversing the spaced tokens costs more than the bound of 4. The whole run is therefore
    // replaced as one deletion plus one insertion, and counted in replacedRuns.
    CompareLimits limits;
    limits.maxCost = 4;
    const auto result = CompareDocuments(c.data(), d.data(), limits);
    EXPECT_EQ(result->replacedRuns, 1u);
    EXPECT_EQ(MarkedText(*result), "[-a b c d e f g h-]{+h g f e d c b a+}");
}

TEST(SnapshotCompare, CancelledComparisonHasNoHunks)
{
    // The flag is already set when the comparison starts.
    std::atomic<bool> cancel{true};
    CompareLimits limits;
    limits.cancel = &cancel;
    // This call passes no limits, so the set flag does not affect it and the real difference is
    // still found.
    const auto result = CompareLines({u"a b c", u"x"}, {u"c b a", u"y"});
    EXPECT_FALSE(result->Same());
    ExportDoc a;
    AddLines(a, {u"a b c d e f g h"});
    ExportDoc b;
    AddLines(b, {u"h g f e d c b a"});
    const auto cancelled = CompareDocuments(a.data(), b.data(), limits);
    // A cancelled comparison is flagged and carries no hunks at all.
    EXPECT_TRUE(cancelled->cancelled);
    EXPECT_TRUE(cancelled->hunks.empty());
}

// Random lines of tokens that invite trouble: ideographs, words, spaces, escapes, marks.
std::u16string RandomLine(std::mt19937& rng)
{
    // The pieces include the marker characters and a backslash to exercise escaping, and an emoji
    // to exercise a surrogate pair.
    static const std::u16string kPieces[] = {u"台", u"灣", u"好", u"word", u"x", u" ", u"[", u"\\", u"-", u"}",
                                             u"。", u"\U0001F600", u"ab"};
    std::u16string line;
    // Zero to seven pieces are used, so empty lines occur.
    const int count = static_cast<int>(rng() % 8);
    for (int i = 0; i < count; ++i)
        line += kPieces[rng() % std::size(kPieces)];
    return line;
}

std::string Joined(const std::vector<std::u16string>& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\n" : "") + platform::ToUtf8(lines[i]);
    return out;
}

TEST(SnapshotCompare, RandomPairsRebuildBothTexts)
{
    // The fixed seed makes every round reproducible, and each message names its round so a failure
    // can be replayed.
    std::mt19937 rng(3535);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::u16string> older(rng() % 6);
        for (auto& line : older)
            line = RandomLine(rng);
        std::vector<std::u16string> newer = older;
        const int edits = static_cast<int>(rng() % 5);
        for (int e = 0; e < edits; ++e) {
            // When newer is empty, 0 is used only by the insert case. Erasing and inserting inside
            // a line both check for emptiness first.
            const size_t at = newer.empty() ? 0 : rng() % newer.size();
            switch (rng() % 3) {
            case 0:
                newer.insert(newer.begin() + static_cast<long>(at), RandomLine(rng));
                break;
            case 1:
                if (!newer.empty())
                    newer.erase(newer.begin() + static_cast<long>(at));
                break;
            default:
                if (!newer.empty())
                    newer[at].insert(rng() % (newer[at].size() + 1), RandomLine(rng));
            }
        }
        const auto result = CompareLines(older, newer);
        const std::string marked = MarkedText(*result);
        // With true, Unmark keeps deleted text and drops inserted text, which must give the old
        // lines. With false it must give the new lines.
        EXPECT_EQ(Unmark(marked, true), Joined(older)) << "round " << round << ": " << marked;
        EXPECT_EQ(Unmark(marked, false), Joined(newer)) << "round " << round << ": " << marked;
        EXPECT_EQ(result->Same(), older == newer) << "round " << round;
    }
}

} // namespace
} // namespace vellum::compare::testing
