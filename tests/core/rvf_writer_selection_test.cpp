// Selections written as RVF and read back: random ranges over the random documents keep exactly
// the selected characters, the order and kind of other items and the paragraph starts; and the
// texts that the plain forms of text lines cannot carry come back unchanged.
#include "tests/core/rvf_random_document.h"
#include "tests/core/rvf_writer_test_util.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/seq_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/document/rv_text_conversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vellum;
using namespace vellum::writer_test;
using vellum::testing::Printable;
using vellum::testing::RandomDocumentBuilder;
using vellum::testing::SeededRandom;
using namespace std::string_literals;

// What a reader of the selection must find, item by item; empty texts are left out on both
// sides, since edge items and trailing markers bring empty text items of their own.
struct Piece {
    // StyleNo of the item, so non-text items compare by their negative kind and text items by
    // their style.
    int32_t kind = 0;
    std::string text;
    bool unicode = false;
    // Forced false on the first piece by AddPiece, so where the read-back selection begins makes
    // no difference.
    bool paraStart = false; // compared for every piece but the first
    bool operator==(const Piece&) const = default;
};

// Compact trace for a failed comparison: kind, P for a paragraph start or C for a continuation,
// then the printable text.
std::string Describe(const std::vector<Piece>& pieces)
{
    std::string out;
    for (const Piece& p : pieces)
        out += std::to_string(p.kind) + (p.paraStart ? "P" : "C") + "[" + Printable(p.text) + "] ";
    return out;
}

// Characters in the item's own units: UTF-16 text counts two bytes per unit, 8-bit text counts
// bytes, so a GBK character counts as two.
int32_t Chars(const TCustomRVItemInfo& item)
{
    return static_cast<int32_t>(item.UnicodeText() ? item.Text.size() / 2 : item.Text.size());
}

void AddPiece(std::vector<Piece>& pieces, const TCustomRVItemInfo& item, std::string text, bool paraStart)
{
    // Empty text items are dropped, while non-text items are always kept, even with empty text.
    if (item.StyleNo >= 0 && text.empty())
        return;
    pieces.push_back({item.StyleNo, std::move(text), item.StyleNo >= 0 && item.UnicodeText(),
                      pieces.empty() ? false : paraStart});
}

std::vector<Piece> PiecesOf(const TCustomRVData& data)
{
    std::vector<Piece> pieces;
    for (int32_t i = 0; i < data.CountItems(); ++i)
        AddPiece(pieces, *data.ItemAt(i), std::string(data.TextAt(i)), data.StartsParagraphAt(i));
    return pieces;
}

int32_t ParagraphStart(const TCustomRVData& data, int32_t itemNo)
{
    // Walks back to the item that starts the paragraph holding ITEMNO; item 0 is taken when no
    // earlier start is found.
    while (itemNo > 0 && !data.StartsParagraphAt(itemNo))
        --itemNo;
    return itemNo;
}

std::vector<Piece> Expected(const TCustomRVData& data, const RvfItemRange& r)
{
    std::vector<Piece> pieces;
    const int32_t paraStart = ParagraphStart(data, r.StartItemNo);
    // A range inside one text item is that text alone.
    const TCustomRVItemInfo& first = *data.ItemAt(r.StartItemNo);
    // For "abcd" (4 characters), 1 to 5 covers the whole item and is not inside; 2 to 5 and 1 to 4
    // are.
    const bool insideOneText = r.StartItemNo == r.EndItemNo && first.StyleNo >= 0 &&
                               (r.StartOffset > 1 || r.EndOffset <= Chars(first));
    // The writer puts the paragraph's list marker first unless the range begins on the marker
    // itself at offset 0, which already includes it.
    const bool markerFirst = !insideOneText && data.ItemAt(paraStart)->StyleNo == rvsListMarker &&
                             (paraStart != r.StartItemNo || r.StartOffset >= 1);
    if (markerFirst)
        AddPiece(pieces, *data.ItemAt(paraStart), "", true);
    for (int32_t i = r.StartItemNo; i <= r.EndItemNo; ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        // After the marker the selection continues its paragraph.
        const bool paraStartHere = data.StartsParagraphAt(i) && !(markerFirst && i == r.StartItemNo);
        if (item.StyleNo < 0) {
            // Non-text offsets are 0 (before) and 1 (after): starting after the item or ending
            // before it leaves it out.
            if ((i == r.StartItemNo && r.StartOffset >= 1) || (i == r.EndItemNo && r.EndOffset == 0))
                continue;
            AddPiece(pieces, item, std::string(item.Text), paraStartHere);
            continue;
        }
        // Offsets are 1-based and END is exclusive; inner items run from 1 to Chars + 1, that is,
        // whole.
        const int32_t from = i == r.StartItemNo ? r.StartOffset : 1;
        const int32_t to = i == r.EndItemNo ? r.EndOffset : Chars(item) + 1;
        const size_t unit = item.UnicodeText() ? 2 : 1;
        // UTF-16 from 2 to 4 takes bytes 2 to 5, two code units; 8-bit text uses the same offsets
        // as bytes.
        std::string part(std::string_view(item.Text).substr((from - 1) * unit, (to - from) * unit));
        // A part cut after the item's first character continues the paragraph even if the item
        // started one.
        AddPiece(pieces, item, std::move(part), paraStartHere && from == 1);
    }
    return pieces;
}

// Offsets on character boundaries: GBK lead bytes take their trail byte along; UTF-16 text is
// cut at any code unit.
std::vector<int32_t> Boundaries(const TCustomRVItemInfo& item)
{
    std::vector<int32_t> offsets;
    // Only two positions for non-text items, matching the before and after offsets that Expected
    // reads.
    if (item.StyleNo < 0)
        return {0, 1};
    if (item.UnicodeText()) {
        for (int32_t k = 1; k <= Chars(item) + 1; ++k)
            offsets.push_back(k);
        return offsets;
    }
    const std::string_view text = item.Text;
    size_t b = 0;
    // A byte of 0x81 or more is treated as a lead and skips its trail. "\xD6\xD0xy" gives 1, 3 and
    // 4, then 5 at the end.
    for (; b < text.size(); b += static_cast<uint8_t>(text[b]) >= 0x81 ? 2 : 1)
        offsets.push_back(static_cast<int32_t>(b) + 1);
    offsets.push_back(static_cast<int32_t>(text.size()) + 1);
    return offsets;
}

int32_t Pick(SeededRandom& random, const std::vector<int32_t>& from)
{
    // Any listed boundary has the same chance, so ranges that cover an item whole, and empty
    // ranges, both occur.
    return from[static_cast<size_t>(random.Between(0, static_cast<int>(from.size()) - 1))];
}

TEST(RvfWriterSelection, RandomRangesReadBackAsSelected)
{
    int checked = 0;
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        wenlocke::SnapshotDocument doc;
        RandomDocumentBuilder(doc, seed).Build();
        // Every third seed writes without binary, so text goes through the other line forms.
        if (seed % 3 == 0)
            doc.Data.Settings().RVFOptions &= ~OptionBit<TRVFOptions>(rvfoSaveBinary);
        // A generator of its own, derived from the seed, so each seed's ranges repeat from run to
        // run.
        SeededRandom random(seed * 7919);
        const int32_t count = doc.Data.CountItems();
        for (int attempt = 0; attempt < 6; ++attempt) {
            RvfItemRange range;
            range.StartItemNo = random.Between(0, count - 1);
            // The range spans at most 13 items, so short selections inside one paragraph come up
            // often.
            range.EndItemNo = random.Between(range.StartItemNo, std::min(count - 1, range.StartItemNo + 12));
            range.StartOffset = Pick(random, Boundaries(*doc.Data.ItemAt(range.StartItemNo)));
            range.EndOffset = Pick(random, Boundaries(*doc.Data.ItemAt(range.EndItemNo)));
            // Random offsets can give an end before the start within one item; IsValidRange skips
            // such attempts instead of writing them.
            if (!IsValidRange(doc.Data, range))
                continue;
            SCOPED_TRACE("seed " + std::to_string(seed) + " range " + std::to_string(range.StartItemNo) + ":" +
                         std::to_string(range.StartOffset) + "-" + std::to_string(range.EndItemNo) + ":" +
                         std::to_string(range.EndOffset));
            TRVMemoryStream stream;
            ASSERT_TRUE(WriteRvf(doc.Data, stream, &range));
            wenlocke::SnapshotDocument back;
            TRVMemoryStream in(stream.Bytes());
            ASSERT_TRUE(ReadRvfStream(back.Data, in));
            // A selection must read back without warnings, not merely without failure.
            EXPECT_EQ(0, back.Data.Settings().ReadWarnings);
            const std::vector<Piece> expected = Expected(doc.Data, range);
            const std::vector<Piece> actual = PiecesOf(back.Data);
            EXPECT_TRUE(expected == actual) << "expected " << Describe(expected) << "\nactual   " << Describe(actual);
            ++checked;
        }
    }
    // Up to 720 attempts are made; the bound checks that most ranges were valid and actually
    // compared.
    EXPECT_GT(checked, 400);
}

// ---- Texts the plain line forms cannot carry --------------------------------------------------

TEST(RvfWriterSelection, SingleByteTextWithLineBreaksAndNul)
{
    // The 8 bytes hold CR LF, a NUL and a lone CR, none of which a plain text line can carry
    // unchanged.
    const std::string text = "a\r\nb\0c\rd"s;
    for (TRVFOptions options : {TRVFOptions{0}, OptionBit<TRVFOptions>(rvfoSaveBinary)}) {
        WriterDoc w(options);
        w.Text(text);
        w.Text("after", -1);
        const std::string bytes = w.Write();
        // The same header is expected with and without the binary option.
        EXPECT_NE(std::string::npos, bytes.find("0 1 0 8 3 0\r\n")) << Printable(bytes);
        bool ok = false;
        auto back = ReadBack(bytes, w, &ok);
        EXPECT_TRUE(ok);
        ASSERT_EQ(2, back->data.CountItems());
        EXPECT_EQ(Printable(text), Printable(back->data.TextAt(0)));
        EXPECT_FALSE(back->data.ItemAt(0)->UnicodeText());
        EXPECT_EQ("after", back->data.TextAt(1));
        // A part holding the break is carried the same way.
        auto part = ReadBack(w.WriteRange(0, 2, 0, 6), w, &ok);
        EXPECT_TRUE(ok);
        ASSERT_EQ(1, part->data.CountItems());
        EXPECT_EQ(Printable("\r\nb\0"s), Printable(part->data.TextAt(0)));
    }
}

TEST(RvfWriterSelection, RawUtf16OnlyWithoutParagraphSeparatorOrNul)
{
    WriterDoc w(OptionBit<TRVFOptions>(rvfoSaveBinary));
    // The paragraph separator and NUL inside this text keep it out of the raw UTF-16 form, while
    // the plain item beside it may use that form.
    const std::string broken = U16(u"x\u2029y\0z"s);
    w.Text(broken, 0, kUnicodeStyle);
    w.Text(U16(u"plain"), 0, kUnicodeStyle);
    w.Text("tail");
    const std::string bytes = w.Write();
    EXPECT_NE(std::string::npos, bytes.find("6 1 0 8 3 0\r\n")) << Printable(bytes);
    // The plain item's raw units come right after its header.
    EXPECT_NE(std::string::npos, bytes.find("6 1 0 8 0 0\r\np\0l\0a\0i\0n\0\x29\x20"s)) << Printable(bytes);
    bool ok = false;
    auto back = ReadBack(bytes, w, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(3, back->data.CountItems());
    EXPECT_EQ(Printable(broken), Printable(back->data.TextAt(0)));
    EXPECT_EQ(Printable(U16(u"plain")), Printable(back->data.TextAt(1)));
    EXPECT_EQ("tail", back->data.TextAt(2));
}

TEST(RvfWriterSelection, PartsAreCutInTheItemsOwnCharacters)
{
    WriterDoc w(OptionBit<TRVFOptions>(rvfoSaveBinary));
    // UTF-16 text in a single-byte style, and GBK text in the UTF-16 style.
    w.Text(U16(u"\u4E2D\u6587ab"), 0, 0, true);
    w.Text("\xD6\xD0\xCE\xC4xy", 0, kUnicodeStyle, false).SetUnicodeText(false);
    bool ok = false;
    // Units 2 and 3 of item 0 come back in the 8-bit form of style 0.
    auto first = ReadBack(w.WriteRange(0, 2, 0, 4), w, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(1, first->data.CountItems());
    EXPECT_EQ(Printable(Utf16ToAnsi(platform::kCodePageGbk, U16(u"\u6587a"))), Printable(first->data.TextAt(0)));
    // Offsets 3 to 6 of the GBK item take "\xCE\xC4x", read back as UTF-16 under the Unicode
    // style.
    auto second = ReadBack(w.WriteRange(1, 3, 1, 6), w, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(1, second->data.CountItems());
    EXPECT_EQ(Printable(U16(u"\u6587x")), Printable(second->data.TextAt(0)));
}

TEST(RvfWriterSelection, FirstLineAfterTheMarkerKeepsItsHint)
{
    WriterDoc w;
    w.Add(std::make_unique<TRVMarkerItemInfo>(&w.data, 0, 0, 1, false), 0);
    w.Text("ab", -1);
    for (const char* text : {"cd", "ef"}) {
        TCustomRVItemInfo& line = w.Text(text, 0);
        line.SetStartsNewLine(true);
        line.SetHint("h");
    }
    // Options are cleared so that the bytes compared below carry no optional records.
    w.data.Settings().RVFOptions = 0;
    // The range covers "cd" and the first character of "ef". The marker is written first, "cd"
    // follows it as a continuation but keeps its hint, and "ef" has its own header.
    EXPECT_EQ(Printable("-8 1 3\r\n-11 0 0 0 0 0 0 0 1 0\r\n0 1 -1 1 0 0 \"h\"\r\ncd\r\n0 1 0 4 0 0 \"h\"\r\nef\r\n"),
              Printable(w.WriteRange(2, 1, 3, 3)));
}

TEST(RvfWriterSelection, StringsEndAtANul)
{
    WriterDoc w;
    // The counter name and the hints embed a NUL; read back, each string stops at that NUL.
    auto seq = std::make_unique<TRVSeqItemInfo>(&w.data, "fig\0ure"s, rvseqDecimal, 0, false, 1);
    seq->SetHint("hi\0nt"s);
    w.Add(std::move(seq), 0);
    w.Text("after").SetHint("x\0y"s);
    bool ok = false;
    auto back = ReadBack(w.Write(), w, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(2, back->data.CountItems());
    EXPECT_EQ("fig", ItemAs<TRVSeqItemInfo>(back->data.ItemAt(0)).CounterName);
    EXPECT_EQ("hi", back->data.ItemAt(0)->Hint());
    EXPECT_EQ("after", back->data.TextAt(1));
    EXPECT_EQ("x", back->data.ItemAt(1)->Hint());
}

// A tab's or label's text style beyond the style sheet (a later style table shrank it) is
// written as style 0: read back, the item stays instead of being refused.
TEST(RvfWriterSelection, DrawingStylesTheSheetLacksAreWrittenAsStyleZero)
{
    WriterDoc w;
    for (int32_t styleNo : {7, 1}) {
        auto seq = std::make_unique<TRVSeqItemInfo>(&w.data, "fig"s, rvseqDecimal, 0, false, 1);
        seq->CaptionStyleNo = styleNo;
        w.Add(std::move(seq), 0);
        // Style 7 lies outside the sheet and comes back as 0; style 1 lies inside and is kept.
        w.Add(std::make_unique<TRVTabItemInfo>(&w.data)).TabTextStyle = styleNo;
    }
    bool ok = false;
    auto back = ReadBack(w.Write(), w, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(4, back->data.CountItems());
    const int32_t expected[] = {0, 0, 1, 1};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], back->data.ItemAt(i)->DrawingTextStyle()) << "item " << i;
}

TEST(RvfWriterSelection, NotesNestedBeyondTheReadersLimitFail)
{
    WriterDoc w;
    TCustomRVData* level = &w.data;
    for (int depth = 0; depth < 40; ++depth) {
        // Each note's inner document is taken before the note is moved into its level, and it
        // becomes the next level.
        auto note = std::make_unique<TRVFootnoteItemInfo>(level, 0, 1, false);
        TCustomRVData* inner = note->NoteDocument.get();
        note->ParaNo = 0;
        level->AppendItem(std::move(note));
        level = inner;
    }
    level->AppendItem("deep", CreateItemByStyleNo(level, 0));
    // Forty levels of nesting make the writer return false; the stream is a temporary and its
    // bytes are not checked.
    EXPECT_FALSE(WriteRvf(w.data, *std::make_unique<TRVMemoryStream>()));
}

} // namespace
