// The writer's exact bytes for the forms a reader must meet: the edge cases of selections and
// whole documents, every extra line of a picture and a bullet, string tags and style names, edge
// items with a drawing text style, pictures without bytes, checkpoints, and the part modes.
#include "platform/picture/picture_decode.h"
#include "tests/vellum/rvf/rvf_items_test_util.h"
#include "tests/core/rvf_writer_test_util.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/rvf/rvf_item_writer.h"
#include "vellum/rvf/rvf_layout_records.h"
#include "vellum/rvf/rvf_style_records.h"
#include "vellum/style/rv_style.h"

#include <gtest/gtest.h>

namespace {

using namespace vellum;
using namespace vellum::writer_test;
using vellum::items_test::SmallBmp;
using vellum::testing::Hex;
using vellum::testing::Printable;
using namespace std::string_literals;

// Folds a list of options into one bit set; an empty list gives 0, meaning no options.
constexpr TRVFOptions Opt(std::initializer_list<TRVFOption> options)
{
    TRVFOptions set = 0;
    for (TRVFOption option : options)
        set |= OptionBit<TRVFOptions>(option);
    return set;
}

// A four-byte little-endian length, the prefix binary blocks carry. For example, 300 gives 2C 01
// 00 00, and bits above the lowest 32 are dropped.
std::string Le32(size_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The three style tables and the page parameters the window's options write before items.
std::string WindowTables(const TRVStyle& style)
{
    std::string out;
    // Kinds 1, 2 and 4 are the text, paragraph and list tables, in that order. Each is written as
    // a record naming RVStyle1, followed by a binary body after its Le32 length.
    const std::pair<int, std::string> tables[] = {{1, WriteRvfStyleTableBody(style.TextStyles())},
                                                  {2, WriteRvfStyleTableBody(style.ParaStyles())},
                                                  {4, WriteRvfStyleTableBody(style.ListStyles())}};
    for (const auto& [kind, body] : tables)
        out += "-9 2 0 0 2 0 " + std::to_string(kind) + "\r\nRVStyle1\r\n" + Le32(body.size()) + body;
    // Ends with the page parameter record, kind 7, which has no lines here.
    return out + "-9 0 0 0 0 0 7\r\n";
}

// Decodes the small BMP fixture again on each call, so every picture item gets its own decoded
// picture.
std::shared_ptr<const platform::Picture> Bmp()
{
    return platform::DecodePicture(platform::PictureFormat::Bitmap, SmallBmp());
}

// Both sides go through Printable, so a mismatch shows the two byte strings in the same readable
// form.
#define EXPECT_BYTES(expected, actual) EXPECT_EQ(Printable(expected), Printable(actual))

// ---- The seven edge cases -------------------------------------------------------------------

TEST(RvfWriterGolden, SelectionInsideOneTextItem)
{
    WriterDoc w(wenlocke::kSnapshotRvfOptions);
    w.Text("abcdef");
    // Offsets count caret positions from 1: in "abcdef", 2 is before b and 5 is before e, so the
    // range writes bcd. The cut item's record takes paragraph -1.
    EXPECT_BYTES("-8 1 3\r\n" + WindowTables(w.doc.Style) + "0 1 -1 1 0 0\r\nbcd\r\n", w.WriteRange(0, 2, 0, 5));
}

TEST(RvfWriterGolden, ThreeParagraphsMakeOneRecord)
{
    WriterDoc w;
    w.Text("a");
    w.Text("b");
    w.Text("c");
    // Three items in one style that each start a paragraph share one record; the header's second
    // number is the line count, 3.
    EXPECT_BYTES("-8 1 3\r\n0 3 0 0 0 0\r\na\r\nb\r\nc\r\n", w.Write());
}

TEST(RvfWriterGolden, SelectionInsideNumberedParagraphStartsWithItsMarker)
{
    WriterDoc w;
    w.Add(std::make_unique<TRVMarkerItemInfo>(&w.data, 0, 1, 3, true), 0);
    w.Text("abc", -1);
    w.Text("def", -1);
    // The range starts inside item 1, yet the marker, item 0, is written first so the selection
    // keeps its numbering. Offset 4 of def is its end, so all of def is written.
    EXPECT_BYTES("-8 1 3\r\n-11 0 0 0 0 0 0 1 3 1\r\n0 1 -1 1 0 0\r\nbc\r\n0 1 -1 1 0 0\r\ndef\r\n",
                 w.WriteRange(1, 2, 2, 4));
}

TEST(RvfWriterGolden, OneWholePictureWithItsBodyAsBinaryBlock)
{
    WriterDoc w(wenlocke::kSnapshotRvfOptions);
    w.Text("x");
    w.Add(std::make_unique<TRVGraphicItemInfo>(&w.data, Bmp(), 1), -1);
    const std::string bmp = SmallBmp();
    // Offsets 0 and 1 of a non-text item cover it whole. The record has three lines: the empty
    // text, TBitmap, and then the body as a Le32-prefixed binary block with no CR LF after it.
    EXPECT_BYTES("-8 1 3\r\n" + WindowTables(w.doc.Style) + "-3 3 -1 1 2 0 1\r\n\r\nTBitmap\r\n" + Le32(bmp.size()) + bmp,
                 w.WriteRange(1, 0, 1, 1));
}

TEST(RvfWriterGolden, EmptyDocumentWritesNothing)
{
    WriterDoc w(wenlocke::kSnapshotRvfOptions);
    // With no items not even the header line is written, and the call still succeeds.
    EXPECT_EQ("", w.Write());
    EXPECT_TRUE(w.ok);
}

TEST(RvfWriterGolden, OneTextItemWithoutOptionsIsThreeLines)
{
    WriterDoc w;
    w.Text("abc");
    EXPECT_BYTES("-8 1 3\r\n0 1 0 0 0 0\r\nabc\r\n", w.Write());
}

TEST(RvfWriterGolden, RawUtf16IsFollowedDirectlyByTheNextHeader)
{
    WriterDoc w(Opt({rvfoSaveBinary}));
    w.Text(U16(u"ab"), 0, kUnicodeStyle);
    w.Text("x");
    // With rvfoSaveBinary the UTF-16 text goes out raw: a, zero, b, zero, then two closing bytes.
    // The next header follows at once with no CR LF.
    EXPECT_BYTES("-8 1 3\r\n6 1 0 8 0 0\r\na\0b\0\x29\x20"s + "0 1 0 0 0 0\r\nx\r\n", w.Write());
}

// ---- Item records ----------------------------------------------------------------------------

TEST(RvfWriterGolden, EveryExtraLineOfAPicture)
{
    WriterDoc w(Opt({rvfoSavePicturesBody}));
    auto picture = std::make_unique<TRVGraphicItemInfo>(&w.data, Bmp(), 2);
    picture->SetHint("h");
    picture->unremovable = true;
    picture->vshift = -5;
    picture->vshiftabs = true;
    picture->SetSpacing(3);
    picture->resizable = false;
    picture->width = 40;
    picture->height = 30;
    picture->minheightonpage = 10;
    picture->nohtmlsize = true;
    picture->ainterval = 100;
    picture->PictureTransparent = true;
    picture->PictureTransparentMode = 1;
    picture->PictureTransparentColor = 255;
    picture->filename = "a.bmp";
    picture->alt = "two\r\nlines";
    w.Add(std::move(picture), 0).Text = "pic";
    w.Text("z");
    const std::string bytes = w.Write();
    // The record has 19 lines: the text, the class name, sixteen property lines and the hex body.
    // The alt's CR LF is written as bytes 01 02, so it stays on one line.
    EXPECT_BYTES("-8 1 3\r\n-3 19 0 0 0 0 2\r\npic\r\nTBitmap\r\nhint=h\r\nunremovable=1\r\nvshift=-5\r\n"
                 "vshiftabs=1\r\nspacing=3\r\nresizable=0\r\nwidth=40\r\nheight=30\r\nminheightonpage=10\r\n"
                 "nohtmlsize=1\r\nainterval=100\r\ntransparent=1\r\ntmode=1\r\ntcolor=255\r\nfilename=a.bmp\r\n"
                 "alt=two\x01\x02lines\r\n" + Hex(SmallBmp()) + "\r\n0 1 0 0 0 0\r\nz\r\n",
                 bytes);
    // The count matches the lines: the text after the picture reads as its own item.
    bool ok = false;
    auto back = ReadBack(bytes, w, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(2, back->data.CountItems());
    auto& read = ItemAs<TRVGraphicItemInfo>(back->data.ItemAt(0));
    // The 01 02 pair reads back as CR LF.
    EXPECT_EQ("two\r\nlines", read.alt);
    EXPECT_EQ(255, read.PictureTransparentColor);
    EXPECT_EQ(3, read.spacing());
}

TEST(RvfWriterGolden, BulletsHotspotsAndControls)
{
    std::vector<ControlAction> actions; // outlives the document, which reports the control's end
    WriterDoc w(Opt({rvfoSaveControlsBody}));
    auto bullet = std::make_unique<TRVBulletItemInfo>(&w.data);
    bullet->ImageNo = 2;
    bullet->nohtmlsize = true;
    bullet->alt = "dot";
    w.Add(std::move(bullet), 0).Text = "b";
    auto hotspot = std::make_unique<TRVHotspotItemInfo>(&w.data);
    hotspot->ImageNo = 7;
    hotspot->HotImageNo = 3;
    w.Add(std::move(hotspot)).Text = "hs";
    auto hosted = std::make_unique<RvHostedControl>();
    hosted->ClassName = "TButton";
    hosted->StreamData = "TPF0\x07TButton\x02" "b1\x00\x00"s;
    auto control = std::make_unique<TRVControlItemInfo>(&w.data, std::move(hosted), 3);
    control->resizable = true;
    control->SetVisible(false);
    w.Add(std::move(control)).Text = "ctl";
    // Only the two save actions are recorded; itemNo 2 is the control, the third item.
    w.data.Settings().OnControlAction = [&](ControlAction action, int32_t itemNo, RvHostedControl*) {
        if (action != rvcaBeforeRVFSave && action != rvcaAfterRVFSave)
            return;
        EXPECT_EQ(2, itemNo);
        actions.push_back(action);
    };
    // The line counts match the lines written. The bullet has 3 (text and two properties), the
    // hotspot 1 with images 7 and 3 in its header, and the control 5 (text, class name, two
    // properties and the hex stream).
    EXPECT_BYTES("-8 1 3\r\n-6 3 0 0 0 0 0 2\r\nb\r\nnohtmlsize=1\r\nalt=dot\r\n-4 1 -1 1 0 0 0 7 3\r\nhs\r\n"
                 "-5 5 -1 1 0 0 3\r\nctl\r\nTButton\r\nresizable=1\r\nvisible=0\r\n" +
                     Hex("TPF0\x07TButton\x02" "b1\x00\x00"s) + "\r\n",
                 w.Write());
    EXPECT_EQ((std::vector<ControlAction>{rvcaBeforeRVFSave, rvcaAfterRVFSave}), actions);
    // Without the option a control is requested by name when read: no body.
    w.data.Settings().RVFOptions = 0;
    // Without the body the control record has 3 lines, with neither a class name line nor the
    // stream.
    EXPECT_NE(std::string::npos, w.Write().find("-5 3 -1 1 1 0 3\r\nctl\r\nresizable=1\r\nvisible=0\r\n"));
}

TEST(RvfWriterGolden, StringTagsAndStyleNames)
{
    WriterDoc w(Opt({rvfoUseStyleNames}));
    w.data.Settings().Options |= OptionBit<TRVOptions>(rvoTagsArePChars);
    // With rvfoUseStyleNames the text and paragraph styles are written as quoted names. Quotes
    // inside a string tag are doubled, and the whole tag is wrapped in quotes.
    w.Text("a", 1, 1).Tag = RvTag::FromString("say \"hi\"");
    w.Text("b", 1, 1);
    // A tab's text style is written by name too, and its string tag "0" stays quoted.
    w.Add(std::make_unique<TRVTabItemInfo>(&w.data)).Tag = RvTag::FromString("0");
    // rvsDefStyle has no name to write, so it goes out as the number 2147483647.
    w.Text("c", -1, rvsDefStyle);
    EXPECT_BYTES("-8 1 3\r\n\"Heading\" 1 \"Centered\" 0 0 \"say \"\"hi\"\"\"\r\na\r\n"
                 "\"Heading\" 1 \"Centered\" 0 0 0\r\nb\r\n-12 0 -1 1 0 \"0\" \"Normal text\"\r\n"
                 "2147483647 1 -1 1 0 0\r\nc\r\n",
                 w.Write());
}

TEST(RvfWriterGolden, EdgeItemsWithADrawingTextStyle)
{
    WriterDoc w(Opt({rvfoSaveBinary}));
    w.Text("ab");
    // This tab ends its line because item 2 starts a paragraph. A range that begins after it
    // writes an empty text line in this tab's style 1.
    w.Add(std::make_unique<TRVTabItemInfo>(&w.data)).TabTextStyle = 1;
    // This tab starts its line in style 6, Unicode. A range that ends before it writes an empty
    // raw UTF-16 record in style 6, holding only the two closing bytes.
    w.Add(std::make_unique<TRVTabItemInfo>(&w.data), 0).TabTextStyle = kUnicodeStyle;
    // Offset 2 of xy lies after x, so the first range writes only x.
    w.Text("xy", -1);
    // The range starts right after a tab that ends its line: an empty line in the tab's style.
    EXPECT_BYTES("-8 1 3\r\n1 1 -1 1 0 0\r\n\r\n-12 0 0 0 0 0 6\r\n0 1 -1 1 0 0\r\nx\r\n", w.WriteRange(1, 1, 3, 2));
    // The range ends right before a tab that starts its line.
    EXPECT_BYTES("-8 1 3\r\n0 1 0 0 0 0\r\nab\r\n-12 0 -1 1 0 0 1\r\n6 1 0 8 0 0\r\n\x29\x20"s, w.WriteRange(0, 1, 2, 0));
}

TEST(RvfWriterGolden, PictureWithoutBytesGetsTheStandInMidStreamAndAtTheEnd)
{
    WriterDoc w(Opt({rvfoSavePicturesBody}));
    // This picture has no bytes, so the writer puts the style's invalid picture bytes where the
    // body goes.
    auto picture = std::make_unique<TRVGraphicItemInfo>(&w.data);
    picture->alt = "gone";
    w.Add(std::move(picture), 0);
    w.Text("z", -1);
    w.Add(std::make_unique<TRVGraphicItemInfo>(&w.data));
    const std::string invalid = Hex(w.doc.Style.InvalidPicture().Bytes());
    // Without invalid-picture bytes the expected body lines would be empty and would prove little.
    ASSERT_FALSE(invalid.empty());
    EXPECT_BYTES("-8 1 3\r\n-3 4 0 0 0 0 0\r\n\r\nTBitmap\r\nalt=gone\r\n" + invalid +
                     "\r\n0 1 -1 1 0 0\r\nz\r\n-3 3 -1 1 0 0 0\r\n\r\nTBitmap\r\n" + invalid + "\r\n",
                 w.Write());
    bool ok = false;
    auto back = ReadBack(w.Write(), w, &ok);
    EXPECT_TRUE(ok);
    // All three items come back, so both substituted bodies keep the line counts right.
    EXPECT_EQ(3, back->data.CountItems());
}

TEST(RvfWriterGolden, CheckpointFlagsAndTheEndCheckpoint)
{
    WriterDoc w;
    w.Text("a");
    auto cp = std::make_unique<TRVCPInfo>();
    // A CR in a checkpoint name is written as byte 01, which keeps the name on one line.
    cp->Name = "two\rparts";
    cp->RaiseEvent = true;
    cp->Tag = RvTag::FromInt(5);
    w.Text("b").SetAttachedCheckpoint(std::move(cp));
    w.Text("c");
    w.data.AppendCheckpoint("end", false, RvTag::FromInt(0));
    w.data.EndCheckpoint->Pinned = true;
    // The checkpoint record splits a from b and c, which then share a record. After the tag 5 come
    // RaiseEvent 1 and Pinned 0, just as the end checkpoint's 0 0 1 are its tag, flag and pin.
    EXPECT_BYTES("-8 1 3\r\n0 1 0 0 0 0\r\na\r\n-2 1 0 0 0 5 1 0\r\ntwo\x01parts\r\n0 2 0 0 0 0\r\nb\r\nc\r\n"
                 "-2 1 0 0 0 0 0 1\r\nend\r\n",
                 w.Write());
    // A range that ends inside the last item does not reach the end checkpoint.
    EXPECT_BYTES("-8 1 3\r\n0 1 0 0 0 0\r\nc\r\n-2 1 0 0 0 0 0 1\r\nend\r\n", w.WriteRange(2, 1, 2, 2));
    // A range over item a alone stops before the last item, so the end checkpoint is left out.
    EXPECT_BYTES("-8 1 3\r\n0 1 0 0 0 0\r\na\r\n", w.WriteRange(0, 1, 0, 2));
}

TEST(RvfWriterGolden, PartModeKeepsParagraphsAndNumbers)
{
    WriterDoc w(Opt({rvfoSaveLayout}));
    auto& marker = w.Add(std::make_unique<TRVMarkerItemInfo>(&w.data, 0, 0, 1, false), 0);
    marker.Counter = 3;
    w.Text("abc", -1);
    w.Text("def");
    TRVLayoutInfo layout;
    RvfWriteSources sources;
    sources.Layout = &layout;
    // The range runs from offset 2 of abc to offset 2 of def, giving bc and d, with both
    // paragraphs cut.
    RvfItemRange range{1, 2, 2, 2};
    TRVMemoryStream stream;
    EXPECT_TRUE(WriteRvfMode(w.data, stream, RvfWriteMode::Part, &range, sources));
    // The writer fills in the layout: both edge paragraphs are marked continued, and list 0 is
    // recorded.
    EXPECT_TRUE(layout.FirstParaContinued);
    EXPECT_TRUE(layout.LastParaContinued);
    EXPECT_EQ(0, layout.ContinuedListNo);
    const std::string markers = Le32(0) + Le32(1) + Le32(0) + Le32(0) + "\0"s + Le32(1) + Le32(3);
    // Part mode writes the markers record, kind 6, and the layout, kind 3, before the items, and
    // bc keeps paragraph 0 where a plain selection writes -1.
    EXPECT_BYTES("-8 1 3\r\n-9 2 0 0 0 0 6\r\n\r\n" + Hex(markers) + "\r\n-9 2 0 0 0 0 3\r\n\r\n" +
                     Hex(WriteRvfLayoutBody(layout)) + "\r\n0 1 0 1 0 0\r\nbc\r\n0 1 0 0 0 0\r\nd\r\n",
                 stream.Bytes());
}

TEST(RvfWriterGolden, NestedModeWritesTheNumbersShown)
{
    WriterDoc w;
    auto& marker = w.Add(std::make_unique<TRVMarkerItemInfo>(&w.data, 0, 0, 1, false), 0);
    marker.Counter = 4;
    w.Text("x", -1);
    TRVMemoryStream stream;
    EXPECT_TRUE(WriteRvfMode(w.data, stream, RvfWriteMode::NestedDocument, nullptr));
    // The marker goes out with its Counter, 4, as the start and with reset 1, while the item
    // itself is left unchanged.
    EXPECT_BYTES("-8 1 3\r\n-11 0 0 0 0 0 0 0 4 1\r\n0 1 -1 1 0 0\r\nx\r\n", stream.Bytes());
    EXPECT_EQ(1, marker.StartFrom);
    EXPECT_FALSE(marker.ResetNumbering);
}

TEST(RvfWriterGolden, BackgroundRecordsOfDocumentsOnly)
{
    WriterDoc w(Opt({rvfoSaveBack}));
    w.Text("x");
    const int32_t tiled = 2;
    const auto bmp = Bmp();
    RvfWriteSources sources;
    // The -7 record carries colour 0xFF as 255 and the tiled style as 2; with a picture it has two
    // lines, the class name and the hex body.
    sources.Color = 0xFF;
    sources.BackgroundStyle = &tiled;
    sources.BackgroundPicture = bmp.get();
    TRVMemoryStream withPicture;
    EXPECT_TRUE(WriteRvf(w.data, withPicture, nullptr, sources));
    EXPECT_BYTES("-8 1 3\r\n-7 2 0 0 0 0 2 255\r\nTBitmap\r\n" + Hex(SmallBmp()) + "\r\n0 1 0 0 0 0\r\nx\r\n",
                 withPicture.Bytes());
    sources.BackgroundPicture = nullptr;
    TRVMemoryStream colourOnly;
    EXPECT_TRUE(WriteRvf(w.data, colourOnly, nullptr, sources));
    // Without a picture the background record has no lines.
    EXPECT_BYTES("-8 1 3\r\n-7 0 -1 0 0 0 2 255\r\n0 1 0 0 0 0\r\nx\r\n", colourOnly.Bytes());
    // A selection carries no background.
    const RvfItemRange range = WholeDocumentRange(w.data);
    TRVMemoryStream selection;
    EXPECT_TRUE(WriteRvf(w.data, selection, &range, sources));
    EXPECT_BYTES("-8 1 3\r\n0 1 0 0 0 0\r\nx\r\n", selection.Bytes());
}

TEST(RvfWriterGolden, SizedAndClipboardForms)
{
    WriterDoc w;
    w.Text("abc");
    TRVMemoryStream sized;
    EXPECT_TRUE(WriteRvfSized(w.data, sized));
    const std::string whole = "-8 1 3\r\n0 1 0 0 0 0\r\nabc\r\n";
    // The sized form puts the whole stream's Le32 length in front of it.
    EXPECT_BYTES(Le32(whole.size()) + whole, sized.Bytes());
    std::string block;
    // The clipboard block does the same for a range, here bc.
    EXPECT_TRUE(WriteRvfClipboardBlock(w.data, RvfItemRange{0, 2, 0, 4}, block));
    const std::string part = "-8 1 3\r\n0 1 -1 1 0 0\r\nbc\r\n";
    EXPECT_BYTES(Le32(part.size()) + part, block);
}

// An item kind that this folder does not know, as tables are.
class ForeignItem : public TRVNonTextItemInfo {
public:
    // StyleNo carries the kind, so the writer registered for -61 is found through it.
    ForeignItem(TCustomRVData* rvData, int32_t kind) : TRVNonTextItemInfo(rvData) { StyleNo = kind; }
    std::unique_ptr<TCustomRVItemInfo> NewSameClass(TCustomRVData* rvData) const override
    {
        // A copy keeps the same kind.
        return std::make_unique<ForeignItem>(rvData, StyleNo);
    }
};

TEST(RvfWriterGolden, ItemKindsOfOtherFoldersBringTheirOwnWriters)
{
    constexpr int32_t kKind = -61;
    RvfItemWriter writer;
    // The record writer gets the item's placement and writes a header with the paragraph number it
    // holds, 0 for this item.
    writer.WriteRecord = [](const TCustomRVItemInfo&, const RvfItemPlacement& placement, RvfRecordOut& out) {
        out.Out().Bytes("-61 0 " + std::to_string(placement.ParaNo) + " 0 0 0\r\n");
        return true;
    };
    // Used when the range covers only this item, offsets 0 to 1 here. Just its own lines are
    // written, with no record header.
    writer.WriteSelectedParts = [](const TCustomRVItemInfo&, RvfRecordOut& out) -> std::optional<bool> {
        out.Out().Bytes("cells\r\n");
        return true;
    };
    // Registered by kind before any document writes such an item.
    RegisterRvfItemWriter(kKind, writer);
    WriterDoc w;
    w.Text("a");
    w.Add(std::make_unique<ForeignItem>(&w.data, kKind), 0);
    w.Text("b");
    EXPECT_BYTES("-8 1 3\r\n0 1 0 0 0 0\r\na\r\n-61 0 0 0 0 0\r\n0 1 0 0 0 0\r\nb\r\n", w.Write());
    EXPECT_BYTES("-8 1 3\r\ncells\r\n", w.WriteRange(1, 0, 1, 1));
    // A kind nobody writes fails the call; what came before it stays.
    w.Add(std::make_unique<ForeignItem>(&w.data, -62), 0);
    EXPECT_BYTES("-8 1 3\r\n0 1 0 0 0 0\r\na\r\n-61 0 0 0 0 0\r\n0 1 0 0 0 0\r\nb\r\n", w.Write());
    EXPECT_FALSE(w.ok);
}

} // namespace
