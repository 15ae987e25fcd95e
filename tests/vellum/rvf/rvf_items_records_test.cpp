// Every non-text record kind read through the whole reader from hand-built RVF text, in hex and
// binary form where both exist.
#include "tests/vellum/rvf/rvf_items_test_util.h"
#include "vellum/document/break_item_info.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/rvf/rvf_read_pass.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/style/picture_image_list.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace std::string_literals;
using items_test::Hex;

constexpr TRVFOptions kViewerOptions = 0xCC43;
const std::string kVersion = "-8 1 3\r\n";

// Frames a byte string the way binary-mode bodies are read: a four-byte little-endian length, then
// the bytes. A 5-byte body gets the prefix 05 00 00 00. Unlike the hex form, no CRLF follows.
std::string Binary(const std::string& bytes)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((bytes.size() >> (8 * i)) & 0xFF));
    return out + bytes;
}

// Three text styles, one paragraph style, one decimal list style.
struct Reader {
    TRVStyle style;
    // The document under test. It reads against `style` through the settings pointer set in the
    // constructor, so `style` must be declared first and must outlive it.
    TCustomRVData data;
    RvfReadTargets targets; // what the pass may ask for (image lists)
    // Result of the last Read, kept so a test can inspect it after more calls.
    bool ok = false;

    // Builds the three-entry text style table so that names resolve by index: "Heading" is 1 and
    // "Caption" is 2. Any style number from 3 up is outside the table.
    explicit Reader(TRVFOptions options = kViewerOptions)
    {
        style.TextStyles().Clear();
        for (const char16_t* name : {u"Normal text", u"Heading", u"Caption"})
            style.TextStyles().Add().StyleName = name;
        style.ParaStyles().Clear();
        style.ParaStyles().Add();
        style.ListStyles().Clear();
        // A single level with format "%0:s." makes a marker numbered 5 render as "5.", which the
        // marker tests check.
        TRVListLevel& level = style.ListStyles().Add().Levels.Add();
        level.ListType = rvlstDecimal;
        level.FormatString = "%0:s.";
        data.Settings().Style = &style;
        data.Settings().RVFOptions = options;
    }

    // Runs one whole numbered-stream read over the given bytes with this reader's targets. With no
    // ImageListNeeded set, every image list request goes unanswered.
    bool Read(const std::string& bytes)
    {
        TRVMemoryStream stream(bytes);
        ok = ReadNumberedRvfStream(data, stream, targets);
        return ok;
    }
    uint8_t Warnings() const { return data.Settings().ReadWarnings; }
    // Space-separated StyleNo of every item in order. A break followed by a text item gives "-1
    // 0", and an empty document gives "".
    std::string Kinds() const
    {
        std::string out;
        for (int32_t i = 0; i < data.CountItems(); ++i)
            out += (i ? " " : "") + std::to_string(data.ItemAt(i)->StyleNo);
        return out;
    }
    template <typename T>
    T& Item(int32_t itemNo)
    {
        return ItemAs<T>(data.ItemAt(itemNo));
    }
};

TEST(RvfItemsRecords, Breaks)
{
    // Each case is a break header followed by the same text record "x". A well-formed header
    // carries either none or all three of colour, kind and thickness.
    const struct {
        const char* name;
        std::string header;
        bool ok;
        platform::Color color;
        uint8_t kind;
        uint8_t thickness;
    } cases[] = {
        {"all three numbers", "-1 0 0 0 0 0 255 2 3", true, 255, 2, 3},
        {"none", "-1 0 0 0 0 0", true, clNone, 0, 1},
        {"only two", "-1 0 0 0 0 0 255 2", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader;
        EXPECT_EQ(reader.Read(kVersion + c.header + "\r\n0 1 0 0 0 0\r\nx\r\n"), c.ok);
        // A failed read keeps no items at all, not even the text record before which it stopped.
        if (!c.ok) {
            EXPECT_EQ(reader.data.CountItems(), 0);
            continue;
        }
        ASSERT_EQ(reader.Kinds(), "-1 0");
        auto& line = reader.Item<TRVBreakItemInfo>(0);
        EXPECT_EQ(line.LineColor, c.color);
        EXPECT_EQ(line.LineKind, c.kind);
        EXPECT_EQ(line.Thickness, c.thickness);
    }
}

TEST(RvfItemsRecords, PicturesInHexAndBinary)
{
    const std::string bmp = items_test::SmallBmp();
    for (int32_t styleNo : {rvsPicture, rvsHotPicture}) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(std::to_string(styleNo) + (binary ? " binary" : " hex"));
            const std::string kind = std::to_string(styleNo);
            Reader reader;
            // A hex body is one text line ending in CRLF. A binary body is length-framed and is
            // followed directly by the next record.
            std::string body = binary ? Binary(bmp) : Hex(bmp) + "\r\n";
            // The fifth header number selects the body form: 2 for binary and 0 for hex. The last
            // number, 3, is the placement. The record's six lines are the text, the class, the
            // three key lines and the body.
            ASSERT_TRUE(reader.Read(kVersion + kind + " 6 0 0 " + (binary ? "2" : "0") +
                                    " 0 3\r\npic\r\nTBitmap\r\nwidth=40\r\nWidth=9\r\nhint=a\x01\x02" +
                                    "b\r\n" + body + "0 1 0 0 0 0\r\nx\r\n"));
            ASSERT_EQ(reader.Kinds(), kind + " 0");
            auto& picture = reader.Item<TRVGraphicItemInfo>(0);
            ASSERT_TRUE(picture.Picture);
            EXPECT_EQ(picture.Picture->Format(), platform::PictureFormat::Bitmap);
            EXPECT_EQ(picture.Picture->Width(), 2);
            EXPECT_EQ(picture.Picture->Height(), 3);
            EXPECT_EQ(picture.Placement, 3);
            // Only the lowercase "width=" key reaches this field, so "Width=9" leaves it at 40.
            EXPECT_EQ(picture.width, 40);
            // The \x01 and \x02 written into the hint line come back as CR and LF.
            EXPECT_EQ(picture.Hint(), "a\r\nb");
            EXPECT_EQ(reader.data.ItemAt(0)->Text, "pic");
            EXPECT_EQ(reader.Warnings(), 0);
        }
    }
}

TEST(RvfItemsRecords, PictureFailuresAndDrops)
{
    const std::string bmp = items_test::SmallBmp();
    // The failure modes separate three outcomes: the picture is kept as the invalid picture, the
    // item is dropped with the read going on, or the whole read fails. The warning bits show which
    // one happened.
    const struct {
        const char* name;
        std::string record;
        TRVFOptions options;
        bool ok;
        std::string kinds;
        uint8_t warnings;
    } cases[] = {
        {"corrupt body: the invalid picture, reading goes on",
         "-3 3 0 0 0 0\r\np\r\nTBitmap\r\n" + Hex(bmp.substr(0, 30)) + "\r\n", kViewerOptions, true, "-3 0", 1u << 6},
        {"body beyond the pixel limit", "-3 3 0 0 2 0\r\np\r\nTBitmap\r\n" +
         Binary("BM"s + std::string(12, '\0') + "\x28\0\0\0\xFF\xFF\0\0\xFF\xFF\0\0\x01\0\x18\0"s +
                std::string(24, '\0')), kViewerOptions, true, "-3 0", 1u << 6},
        {"requested by name: dropped", "-3 2 0 0 1 0\r\np\r\nfilename=a.bmp\r\n", kViewerOptions, true, "0", 0},
        {"unknown class fails the pass", "-3 3 0 0 0 0\r\np\r\nTGIFImage\r\n4749\r\n", kViewerOptions, false, "", 1u << 0},
        {"unknown class let through: dropped", "-3 3 0 0 0 0\r\np\r\nTGIFImage\r\n4749\r\n",
         kViewerOptions | (1u << rvfoIgnoreUnknownPicFmt), true, "0", 1u << 0},
        {"binary body runs past the end", "-3 3 0 0 2 0\r\np\r\nTBitmap\r\n\x40\0\0\0BM"s, kViewerOptions, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader(c.options);
        EXPECT_EQ(reader.Read(kVersion + c.record + "0 1 0 0 0 0\r\nx\r\n"), c.ok);
        EXPECT_EQ(reader.Kinds(), c.kinds);
        EXPECT_EQ(reader.Warnings(), c.warnings);
        // Only the kept-invalid cases have a picture to inspect. Its width of 32 comes from the
        // substituted invalid picture, not from the file's body.
        if (c.kinds == "-3 0") {
            EXPECT_EQ(reader.Item<TRVGraphicItemInfo>(0).Picture->Width(), 32);
        }
    }
}

TEST(RvfItemsRecords, ItemsWithoutTheirParts)
{
    // Bullets and hotspots have no image list, controls no registered class: each is dropped
    // and the rest of the document still reads.
    const struct {
        const char* name;
        std::string record;
        uint8_t warnings;
    } cases[] = {
        {"bullet", "-6 2 0 0 0 0 0 3\r\nb\r\nalt=x\r\n", 0},
        {"hotspot", "-4 1 0 0 0 0 0 3 4\r\nh\r\n", 0},
        {"control, hex", "-5 4 0 0 0 0\r\nbtn\r\nTButton\r\nvisible=0\r\n54504630075442757474\r\n", 1u << 1},
        {"control, binary", "-5 3 0 0 2 0\r\nbtn\r\nTButton\r\n" + Binary("TPF0\x07TButton\0\0"s), 1u << 1},
        {"control, requested by name", "-5 1 0 0 1 0\r\nbtn\r\n", 0},
    };
    // With no image list supplier and no control classes, each of these records is skipped. The
    // trailing "x" text record must still arrive as the only item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader;
        EXPECT_TRUE(reader.Read(kVersion + c.record + "0 1 0 0 0 0\r\nx\r\n"));
        // Only the control cases raise a warning (bit 1). Bullets, hotspots and by-name controls
        // are dropped silently.
        EXPECT_EQ(reader.Kinds(), "0");
        EXPECT_EQ(reader.Warnings(), c.warnings);
    }
    // This bullet header has one fewer number than the bullet case above. A header missing its
    // image number fails the read even though no list is ever consulted.
    Reader missing;
    EXPECT_FALSE(missing.Read(kVersion + "-6 1 0 0 0 0 0\r\nb\r\n"));
}

// Three 4 x 4 images answer tag 7; every other tag gets nothing.
struct ImageListReader : Reader {
    // Member pictures, list and asked are built before this body runs, so the lambda below can
    // safely capture `this`.
    explicit ImageListReader(TRVFOptions options = kViewerOptions) : Reader(options)
    {
        for (int i = 0; i < 3; ++i)
            pictures.push_back(std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 4, 4,
                                                                   std::vector<uint32_t>(16, 0xFF000000u + i), ""));
        list = std::make_unique<PictureImageList>(pictures);
        // Records every tag it is asked for, so tests can check how many requests reached the
        // supplier and in what order.
        targets.ImageListNeeded = [this](int32_t tag) -> RvImageList* {
            asked.push_back(tag);
            return tag == 7 ? list.get() : nullptr;
        };
    }
    std::vector<std::shared_ptr<const platform::Picture>> pictures;
    std::unique_ptr<PictureImageList> list;
    std::vector<int32_t> asked;
};

TEST(RvfItemsRecords, BulletImageNumbersAgainstTheSuppliedList)
{
    const TRVFOptions toZero = kViewerOptions | (1u << rvfoConvLargeImageIdxToZero);
    const struct {
        const char* name;
        std::string record;
        TRVFOptions options;
        bool ok;
        std::string kinds;
        uint8_t warnings;
        int32_t imageNo, hotImageNo;
    } cases[] = {
        {"inside", "-6 1 0 0 0 0 7 2\r\nb\r\n", kViewerOptions, true, "-6 0", 0, 2, -1},
        {"index = count fails", "-6 1 0 0 0 0 7 3\r\nb\r\n", kViewerOptions, false, "", 1u << 3, 0, -1},
        {"index = count becomes 0", "-6 1 0 0 0 0 7 3\r\nb\r\n", toZero, true, "-6 0", 1u << 3, 0, -1},
        {"negative fails", "-6 1 0 0 0 0 7 -1\r\nb\r\n", kViewerOptions, false, "", 1u << 3, 0, -1},
        {"negative becomes 0", "-6 1 0 0 0 0 7 -1\r\nb\r\n", toZero, true, "-6 0", 1u << 3, 0, -1},
        {"hotspot hover image beyond", "-4 1 0 0 0 0 7 1 9\r\nh\r\n", toZero, true, "-4 0", 1u << 3, 1, 0},
        {"hotspot hover image fails", "-4 1 0 0 0 0 7 1 9\r\nh\r\n", kViewerOptions, false, "", 1u << 3, 0, 0},
        {"hotspot without hover number", "-4 1 0 0 0 0 7 2\r\nh\r\n", kViewerOptions, true, "-4 0", 0, 2, 2},
        {"no list: dropped, never checked", "-6 1 0 0 0 0 8 99\r\nb\r\n", kViewerOptions, true, "0", 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list holds three images, so valid indexes are 0 to 2. An index of 3 or of -1 either
        // fails the read or, with the zero-conversion option, becomes 0. Both outcomes set warning
        // bit 3.
        ImageListReader reader(c.options);
        EXPECT_EQ(reader.Read(kVersion + c.record + "0 1 0 0 0 0\r\nx\r\n"), c.ok);
        EXPECT_EQ(reader.Warnings(), c.warnings);
        if (!c.ok)
            continue;
        EXPECT_EQ(reader.Kinds(), c.kinds);
        // Dropped items have no bullet to inspect. Tag 8 gets no list, so index 99 is never
        // range-checked and no warning is raised.
        if (c.kinds == "0")
            continue;
        auto& bullet = reader.Item<TRVBulletItemInfo>(0);
        EXPECT_EQ(bullet.Images, reader.list.get());
        EXPECT_EQ(bullet.ImageNo, c.imageNo);
        // A hotImageNo of -1 marks a bullet case with no hover image to check. A hotspot header
        // without a hover number reuses its image number, as in the "hotspot without hover number"
        // case, where both are 2.
        if (c.hotImageNo >= 0) {
            EXPECT_EQ(static_cast<TRVHotspotItemInfo&>(bullet).HotImageNo, c.hotImageNo);
        }
    }
}

TEST(RvfItemsRecords, NestedNotesAskTheSameList)
{
    // A footnote's text holds a bullet: the nested read asks through the outer pass's request.
    const std::string note = kVersion + "0 1 0 0 0 0\r\nn\r\n-6 1 -1 0 0 0 7 1\r\nb\r\n";
    // The note's own text reads through the same pass. Its bullet request must reach this reader's
    // supplier, and the supplier is asked once in total.
    ImageListReader reader;
    ASSERT_TRUE(reader.Read(kVersion + "-203 8 0 0 0 0\r\n0\r\n0\r\n0\r\nno-protect\r\n0\r\n1\r\nfn\r\n" +
                            Hex(note) + "\r\n"));
    EXPECT_EQ(reader.asked, std::vector<int32_t>{7});
    auto& footnote = reader.Item<TRVFootnoteItemInfo>(0);
    ASSERT_EQ(footnote.NoteDocument->CountItems(), 2);
    EXPECT_EQ(footnote.NoteDocument->ItemAt(1)->StyleNo, rvsBullet);
}

TEST(RvfItemsRecords, TabsAndMarkers)
{
    Reader reader;
    // The first tab names its text style by number (2), the second by quoted name ("Heading",
    // which resolves to 1). The first marker sets list 0, level 0, start 5 and resets numbering.
    // Its extra line sets nohtmlsize.
    ASSERT_TRUE(reader.Read(kVersion + "-12 0 0 0 0 0 2\r\n-12 0 -1 0 0 0 \"Heading\"\r\n" +
                            "-11 1 0 0 0 0 0 0 5 1\r\nnohtmlsize=1\r\n0 1 -1 0 0 0\r\nitem\r\n" +
                            "-11 0 0 0 0 0 0 0 1 0\r\n0 1 -1 0 0 0\r\nnext\r\n"));
    ASSERT_EQ(reader.Kinds(), "-12 -12 -11 0 -11 0");
    EXPECT_EQ(reader.Item<TRVTabItemInfo>(0).TabTextStyle, 2);
    EXPECT_EQ(reader.Item<TRVTabItemInfo>(1).TabTextStyle, 1);
    auto& marker = reader.Item<TRVMarkerItemInfo>(2);
    EXPECT_EQ(marker.ListNo, 0);
    EXPECT_EQ(marker.StartFrom, 5);
    EXPECT_TRUE(marker.ResetNumbering);
    EXPECT_TRUE(marker.nohtmlsize);
    EXPECT_EQ(marker.MarkerText, "5.");
    // The second marker does not reset numbering, so it continues from the first one's 5 and shows
    // 6.
    EXPECT_EQ(reader.Item<TRVMarkerItemInfo>(4).MarkerText, "6.");
}

TEST(RvfItemsRecords, MarkerAsTheLastRecord)
{
    const struct {
        const char* name;
        std::string records;
        std::string kinds;
        std::string markerText;
    } cases[] = {
        {"alone", "-11 0 0 0 0 0 0 0 1 0\r\n", "-11 0", "1."},
        {"after text", "0 1 0 0 0 0\r\nx\r\n-11 0 0 0 0 0 0 2 1 0\r\n", "0 -11 0", "1."},
        {"list outside the table", "-11 0 0 0 0 0 4 0 1 0\r\n", "-11 0", "1."},
        {"negative level", "-11 0 0 0 0 0 0 -1 1 0\r\n", "-11 0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader;
        ASSERT_TRUE(reader.Read(kVersion + c.records));
        ASSERT_EQ(reader.Kinds(), c.kinds);
        // In every case the reader appends an empty text item after a trailing marker. The marker
        // is therefore second to last.
        const int32_t last = reader.data.CountItems() - 1;
        // Levels and lists outside the table still give "1.", but a negative level gives empty
        // text.
        EXPECT_EQ(reader.Item<TRVMarkerItemInfo>(last - 1).MarkerText, c.markerText);
        // The empty text after the marker continues the marker's paragraph.
        EXPECT_EQ(reader.data.ItemAt(last)->Text, "");
        EXPECT_TRUE(reader.data.ItemAt(last)->ContinuesParagraph());
    }
}

TEST(RvfItemsRecords, LabelsAndSequences)
{
    Reader reader;
    // The label record has seven lines: caption, caption style by name, minimum width, alignment,
    // protect, text and hint. Its \x01 is read back as CR. Both sequence records differ only in
    // the case of their counter name, "Fig" and "fig".
    ASSERT_TRUE(reader.Read(kVersion + "-200 7 0 0 0 0\r\nSee\x01\r\n\"Caption\"\r\n30\r\n2\r\nprotect\r\nlbl\r\nhint=h\r\n" +
                            "-202 10 -1 0 0 0\r\nFig\r\n4\r\n0\r\n1\r\n2\r\n0\r\n0\r\nno-protect\r\nseq\r\n(%s)\r\n" +
                            "-202 10 -1 0 0 0\r\nfig\r\n4\r\n0\r\n1\r\n2\r\n0\r\n0\r\nno-protect\r\nseq\r\n(%s)\r\n"));
    ASSERT_EQ(reader.Kinds(), "-200 -202 -202");
    auto& label = reader.Item<TRVLabelItemInfo>(0);
    EXPECT_EQ(label.Caption, "See\r");
    EXPECT_EQ(label.CaptionStyleNo, 2);
    EXPECT_EQ(label.MinCaptionWidth, 30);
    EXPECT_EQ(label.CaptionAlign, 2);
    EXPECT_TRUE(label.LockCaptionStyle);
    EXPECT_EQ(label.Hint(), "h");
    EXPECT_EQ(reader.data.ItemAt(0)->Text, "lbl");
    auto& second = reader.Item<TRVSeqItemInfo>(2);
    EXPECT_EQ(second.NumberFormat, rvseqUpperRoman);
    EXPECT_EQ(second.SequenceValue, 2); // counter names compare without case
    EXPECT_EQ(second.Caption, "(II)");
    // The -1 in the third header number makes the second sequence continue the previous paragraph.
    EXPECT_TRUE(second.ContinuesParagraph());

    // "wide" stands where a number is expected, which fails the whole read rather than dropping
    // one item.
    Reader bad;
    EXPECT_FALSE(bad.Read(kVersion + "-200 6 0 0 0 0\r\nc\r\n0\r\nwide\r\n0\r\nprotect\r\nt\r\n"));
    // A caption style outside the table drops the label only.
    Reader badStyle;
    // Caption style 7 is beyond the three text styles.
    EXPECT_TRUE(badStyle.Read(kVersion + "-200 6 0 0 0 0\r\nc\r\n7\r\n0\r\n0\r\nprotect\r\nt\r\n0 1 0 0 0 0\r\nx\r\n"));
    EXPECT_EQ(badStyle.Kinds(), "0");
    EXPECT_EQ(badStyle.Warnings(), 1u << 2);
}

// A note's text with a reference to its note and a word in text style 1.
const std::string kNoteBody = "-8 1 3\r\n-205 5 0 0 0 0\r\n0\r\n0\r\n0\r\nno-protect\r\nref\r\n1 1 -1 0 0 0\r\n note\r\n";

TEST(RvfItemsRecords, NotesReadTheirTextInTheSamePass)
{
    for (int32_t styleNo : {rvsFootnote, rvsEndnote}) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(std::to_string(styleNo) + (binary ? " binary" : " hex"));
            Reader reader;
            std::string note = std::to_string(styleNo) + " 8 0 0 " + (binary ? "2" : "0") +
                               " 0\r\n0\r\n0\r\n0\r\nprotect\r\n0\r\n1\r\nn\r\n" +
                               (binary ? Binary(kNoteBody) : Hex(kNoteBody) + "\r\n");
            ASSERT_TRUE(reader.Read(kVersion + note + note + "0 1 -1 0 0 0\r\nafter\r\n"));
            ASSERT_EQ(reader.Kinds(), std::to_string(styleNo) + " " + std::to_string(styleNo) + " 0");
            auto& second = reader.Item<TCustomRVNoteItemInfo>(1);
            EXPECT_EQ(second.SequenceValue, 2);
            EXPECT_EQ(second.Caption, "2");
            ASSERT_TRUE(second.NoteDocument);
            TCustomRVData& text = *second.NoteDocument;
            ASSERT_EQ(text.CountItems(), 2);
            EXPECT_EQ(text.ItemAt(0)->StyleNo, rvsNoteReference);
            EXPECT_EQ(ItemAs<TRVLabelItemInfo>(text.ItemAt(0)).Caption, "2");
            EXPECT_EQ(text.ItemAt(1)->StyleNo, 1);
            EXPECT_EQ(text.ItemAt(1)->Text, " note");
        }
    }
}

TEST(RvfItemsRecords, NoteTextsGoThroughTheMapsOfTheOuterPass)
{
    // As when the document's text styles were merged into the style sheet: file style 0 is
    // sheet style 2, file style 1 is sheet style 0.
    Reader reader;
    RvfReadPass outer;
    // Maps file text style index to sheet index: file 0 becomes sheet 2, and file 1 becomes sheet
    // 0. The main text "main" (file 0) therefore reads as 2, and the note's caption style (file 1)
    // reads as 0.
    outer.TextStyleMap = std::make_unique<TRVIntegerList>(TRVIntegerList{2, 0});
    outer.Depth = 1;
    // InsertRvf picks up this outer pass from the settings instead of starting a fresh one. The
    // pointer is cleared right after because `outer` lives on this stack frame.
    reader.data.Settings().RVFReadPass = &outer;
    const std::string body = "-8 1 3\r\n0 1 0 0 0 0\r\nnote\r\n1 1 -1 0 0 0\r\n more\r\n";
    TRVMemoryStream stream(kVersion + "-203 8 0 0 2 0\r\n1\r\n0\r\n0\r\np\r\n0\r\n1\r\nn\r\n" +
                           Binary(body) + "0 1 -1 0 0 0\r\nmain\r\n");
    RvfInsertParams params;
    EXPECT_TRUE(InsertRvf(reader.data, stream, params));
    reader.data.Settings().RVFReadPass = nullptr;
    ASSERT_EQ(reader.Kinds(), "-203 2");
    auto& note = reader.Item<TCustomRVNoteItemInfo>(0);
    EXPECT_EQ(note.CaptionStyleNo, 0);
    ASSERT_EQ(note.NoteDocument->CountItems(), 2);
    // The note's text items went through the same map: file 0 became 2 and file 1 became 0.
    EXPECT_EQ(note.NoteDocument->ItemAt(0)->StyleNo, 2);
    EXPECT_EQ(note.NoteDocument->ItemAt(1)->StyleNo, 0);
}

TEST(RvfItemsRecords, NoteFailures)
{
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"text style outside the table", Hex("-8 1 3\r\n9 1 0 0 0 0\r\nx\r\n")},
        {"incomplete note text", Hex("-8 1 3\r\n0 2 0 0 0 0\r\nx\r\n")},
        {"bad hex digit", Hex(kNoteBody) + "G0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader;
        // Any fault in a note's nested text, including a bad hex digit after a valid body, fails
        // the outer read as a whole.
        EXPECT_FALSE(reader.Read(kVersion + "-203 8 0 0 0 0\r\n0\r\n0\r\n0\r\nprotect\r\n0\r\n1\r\nn\r\n" + c.body + "\r\n"));
    }
}

TEST(RvfItemsRecords, NotesNestedTooDeeplyFail)
{
    std::string body = "-8 1 3\r\n0 1 0 0 0 0\r\nx\r\n";
    // Each round wraps the previous document as the binary body of a footnote inside a new
    // document. After 40 rounds the nesting is 40 notes deep.
    for (int depth = 0; depth < 40; ++depth)
        body = "-8 1 3\r\n-203 8 0 0 2 0\r\n0\r\n0\r\n0\r\np\r\n0\r\n1\r\nn\r\n" + Binary(body);
    Reader reader;
    EXPECT_FALSE(reader.Read(body));
}

} // namespace
} // namespace vellum
