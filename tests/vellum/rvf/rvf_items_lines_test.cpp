// Fixed data lines of item records, fed line by line as the record framing hands them over.
#include "vellum/rvf/rvf_item_lines.h"

#include "platform/picture/picture_decode.h"
#include "tests/vellum/rvf/rvf_items_test_util.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/item_registry.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/seq_item_info.h"
#include "vellum/rvf/rvf_picture_body.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using items_test::FakeItemContext;
using items_test::Hex;
using platform::PictureFormat;

// ok turns false at the first line the reader rejects; header keeps the index of the last line fed
// and whatever the reader set on it, such as ItemByName.
struct Fed {
    bool ok = true;
    RvfHeader header;
};

// Hands every line to the reader, as the framing would (lines it keeps for itself are harmless).
Fed Feed(TCustomRVItemInfo& item, int32_t dataMode, const std::vector<std::string>& lines,
         FakeItemContext& context)
{
    Fed fed;
    fed.header.StyleNo = item.StyleNo;
    fed.header.DataMode = dataMode;
    fed.header.LineCount = static_cast<int32_t>(lines.size());
    // Each line goes in with its own LineIndex and the full LineCount, and feeding stops at the
    // first failure, so later lines are never read.
    for (size_t i = 0; i < lines.size() && fed.ok; ++i) {
        fed.header.LineIndex = static_cast<int32_t>(i);
        fed.ok = ReadFixedItemLine(item, fed.header, lines[i], context);
    }
    return fed;
}

std::unique_ptr<TCustomRVItemInfo> Make(int32_t styleNo, TCustomRVData& data)
{
    // The item comes from the registry by style number and is prepared with BeforeLoading before
    // any line reaches it.
    std::unique_ptr<TCustomRVItemInfo> item = CreateItemByStyleNo(&data, styleNo);
    item->BeforeLoading(data);
    return item;
}

TEST(RvfItemsLines, LabelCaptionLines)
{
    // Lines are caption, caption style (a number or a quoted name), minimum width, alignment,
    // protection word and a text line. The cases show 0x01 and 0x02 in the caption read as CR and
    // LF, alignment 7 read as 0, a negative width kept, and only the exact lower-case "protect"
    // locking the style.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool ok;
        std::string caption;
        int32_t style;
        bool byName;
        int32_t minWidth;
        uint8_t align;
        bool lock;
    } cases[] = {
        {"numbers", {"Fig\x01\x02", "2", "40", "1", "protect", "text"}, true, "Fig\r\n", 2, false, 40, 1, true},
        {"style by name", {"c", "\"Heading\"", "0", "2", "no-protect", "t"}, true, "c", 1, true, 0, 2, false},
        {"unknown alignment reads as left", {"c", "0", "-5", "7", "Protect", "t"}, true, "c", 0, false, -5, 0, false},
        {"minimum width not a number", {"c", "0", "4O", "0", "protect", "t"}, false, "c", 0, false, 0, 0, false},
        {"style not a number", {"c", "x", "0", "0", "protect", "t"}, false, "c", 0, false, 0, 0, false},
        {"unterminated style name", {"c", "\"Head", "0", "0", "protect", "t"}, false, "c", 0, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomRVData data;
        FakeItemContext context;
        auto item = Make(rvsLabel, data);
        Fed fed = Feed(*item, 0, c.lines, context);
        auto& label = static_cast<TRVLabelItemInfo&>(*item);
        EXPECT_EQ(fed.ok, c.ok);
        EXPECT_EQ(label.Caption, c.caption);
        EXPECT_EQ(label.CaptionStyleNo, c.style);
        // A quoted style name sets ItemByName on the header instead of giving a number.
        EXPECT_EQ(fed.header.ItemByName, c.byName);
        // After a rejected line nothing later was read, so the remaining fields are not checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(label.MinCaptionWidth, c.minWidth);
        EXPECT_EQ(label.CaptionAlign, c.align);
        EXPECT_EQ(label.LockCaptionStyle, c.lock);
    }
}

TEST(RvfItemsLines, SequenceLines)
{
    // Lines are counter name, number format, restart flag, restart value, three further lines,
    // protection, text and caption format. Format 4 reads as upper roman, 2 as upper alpha and 1
    // as lower alpha, while 9 falls back to decimal; any restart flag but the exact "0", even
    // "00", restarts numbering.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool ok;
        TRVSeqType format;
        bool restart;
        int32_t restartValue;
        std::string captionFormat;
    } cases[] = {
        {"roman, restarting", {"Fig", "4", "1", "5", "0", "0", "0", "protect", "t", "(%s)"}, true, rvseqUpperRoman, true, 5, "(%s)"},
        {"only \"0\" keeps numbering going", {"Fig", "0", "00", "1", "0", "0", "0", "p", "t", ""}, true, rvseqDecimal, true, 1, ""},
        {"\"0\"", {"Fig", "2", "0", "3", "0", "0", "0", "p", "t", "a\x01"}, true, rvseqUpperAlpha, false, 3, "a\r"},
        {"unknown format reads as decimal", {"Fig", "9", "0", "1", "0", "0", "0", "p", "t", ""}, true, rvseqDecimal, false, 1, ""},
        {"format not a number", {"Fig", "", "0", "1", "0", "0", "0", "p", "t", ""}, false, rvseqDecimal, false, 1, ""},
        {"restart value overflows", {"Fig", "1", "1", "2147483648", "0", "0", "0", "p", "t", ""}, false, rvseqLowerAlpha, true, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomRVData data;
        FakeItemContext context;
        auto item = Make(rvsSequence, data);
        Fed fed = Feed(*item, 0, c.lines, context);
        auto& seq = static_cast<TRVSeqItemInfo&>(*item);
        EXPECT_EQ(fed.ok, c.ok);
        EXPECT_EQ(seq.CounterName, "Fig");
        // Failing cases check the values left behind: an empty format fails before anything is
        // set, and an overflowing restart value fails after format and flag are read, so the value
        // keeps its default of 1.
        EXPECT_EQ(seq.NumberFormat, c.format);
        EXPECT_EQ(seq.RestartNumbering, c.restart);
        EXPECT_EQ(seq.RestartValue, c.restartValue);
        EXPECT_EQ(seq.CaptionFormat, c.captionFormat);
    }
}

TEST(RvfItemsLines, NoteLinesAndBody)
{
    // A nested document body; mode 2 carries it raw and mode 0 as hex, and either way the context
    // must receive exactly these bytes once.
    const std::string body = "-8 1 3\r\n0 1 0 0 0 0\r\nnote text\r\n";
    for (int32_t styleNo : {rvsFootnote, rvsEndnote}) {
        for (int32_t dataMode : {0, 2}) {
            SCOPED_TRACE(std::to_string(styleNo) + " mode " + std::to_string(dataMode));
            TCustomRVData data;
            FakeItemContext context;
            auto item = Make(styleNo, data);
            const std::string stored = dataMode == 2 ? body : Hex(body);
            // Lines are caption style, minimum width, alignment, protection, restart flag and
            // restart value, then two more lines and the body last.
            Fed fed = Feed(*item, dataMode, {"1", "12", "2", "protect", "1", "7", "t", "hint=h", stored}, context);
            auto& note = static_cast<TCustomRVNoteItemInfo&>(*item);
            EXPECT_TRUE(fed.ok);
            EXPECT_EQ(note.CaptionStyleNo, 1);
            EXPECT_EQ(note.MinCaptionWidth, 12);
            EXPECT_EQ(note.CaptionAlign, 2);
            EXPECT_TRUE(note.LockCaptionStyle);
            EXPECT_TRUE(note.RestartNumbering);
            EXPECT_EQ(note.RestartValue, 7);
            EXPECT_EQ(context.nestedBodies, std::vector<std::string>{body});
        }
    }
}

TEST(RvfItemsLines, NoteBodyFailures)
{
    const struct {
        const char* name;
        std::string body;
        bool nestedResult;
        size_t reads;
    } cases[] = {
        {"nested document fails", Hex("0 1 0 0 0 0\r\n"), false, 1},
        {"odd hex", "2D3", true, 0},
        {"bad hex digit", "2D38G0", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomRVData data;
        FakeItemContext context;
        // The nested read succeeds unless the case says otherwise, so the first case fails on the
        // nested document and the other two fail on decoding the hex.
        context.nestedResult = c.nestedResult;
        auto item = Make(rvsFootnote, data);
        EXPECT_FALSE(Feed(*item, 0, {"0", "0", "0", "p", "0", "1", "t", c.body}, context).ok);
        // Counts the nested reads: one when the decoded body is handed on, none when decoding
        // fails first.
        EXPECT_EQ(context.nestedBodies.size(), c.reads);
    }
}

TEST(RvfItemsLines, NoteReferenceLines)
{
    TCustomRVData data;
    FakeItemContext context;
    auto item = Make(rvsNoteReference, data);
    // A note reference has no restart lines, and its quoted caption style sets ItemByName.
    Fed fed = Feed(*item, 0, {"\"Caption\"", "3", "1", "no-protect", "t"}, context);
    auto& ref = static_cast<TRVNoteReferenceItemInfo&>(*item);
    EXPECT_TRUE(fed.ok);
    EXPECT_TRUE(fed.header.ItemByName);
    EXPECT_EQ(ref.CaptionStyleNo, 2);
    EXPECT_EQ(ref.MinCaptionWidth, 3);
    EXPECT_EQ(ref.CaptionAlign, 1);
    EXPECT_FALSE(ref.LockCaptionStyle);
}

TEST(RvfItemsLines, ControlBodiesAreSkippedWithAWarning)
{
    // Bit 1 of the warnings is raised whenever a control body is present, even an undecodable one,
    // and the read still succeeds; in mode 1 there is no body and no warning.
    const struct {
        const char* name;
        int32_t dataMode;
        std::vector<std::string> lines;
        uint8_t warnings;
    } cases[] = {
        {"hex body", 0, {"name", "TButton", "visible=0", "545046300754427574746F6E00"}, 1u << 1},
        {"broken hex body", 0, {"name", "TButton", "zz"}, 1u << 1},
        {"binary body", 2, {"name", "TEdit", "TPF0\x05TEdit\x00\x00"}, 1u << 1},
        {"requested by name", 1, {"name", "hint=x"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomRVData data;
        FakeItemContext context;
        auto item = Make(rvsComponent, data);
        EXPECT_TRUE(Feed(*item, c.dataMode, c.lines, context).ok);
        EXPECT_EQ(context.warnings, c.warnings);
        // Whatever the body, the component item ends up not valid.
        EXPECT_FALSE(item->Valid());
    }
}

TEST(RvfItemsLines, PictureRecords)
{
    const std::string bmp = items_test::SmallBmp();
    // Lines are name, class, any extras, and the body on the last line; mode 1 names a file and
    // carries no body, and an unknown mode reads as hex. Warning bit 0 marks an unknown class and
    // bit 6 a body replaced by the invalid picture; a stray odd digit yields that picture, while a
    // bad digit pair after a whole picture fails outright.
    const struct {
        const char* name;
        int32_t dataMode;
        std::vector<std::string> lines;
        TRVFOptions options;
        bool ok;
        uint8_t warnings;
        int width; // -1: no picture; 32: the invalid picture
    } cases[] = {
        {"hex", 0, {"p", "TBitmap", Hex(bmp)}, 0, true, 0, 2},
        {"lower-case hex", 0, {"p", "TBitmap", "width=5", "", "x", items_test::Hex(bmp)}, 0, true, 0, 2},
        {"binary", 2, {"p", "TBitmap", bmp}, 0, true, 0, 2},
        {"unknown mode reads as hex", 7, {"p", "TBitmap", Hex(bmp)}, 0, true, 0, 2},
        {"by name: no picture", 1, {"p", "filename=a.bmp"}, 0, true, 0, -1},
        {"no line for the body", 0, {"p", "TBitmap"}, 0, true, 0, -1},
        {"unknown class fails", 0, {"p", "TGIFImage", "4749"}, 0, false, 1u << 0, -1},
        {"unknown class let through", 0, {"p", "TGIFImage", "4749"},
         OptionBit<TRVFOptions>(rvfoIgnoreUnknownPicFmt), true, 1u << 0, -1},
        {"odd hex gives the invalid picture", 0, {"p", "TBitmap", Hex(bmp) + "0"}, 0, true, 1u << 6, 32},
        {"corrupt bitmap", 0, {"p", "TBitmap", Hex(bmp.substr(0, 40))}, 0, true, 1u << 6, 32},
        {"a bitmap is no icon", 2, {"p", "TIcon", bmp}, 0, true, 1u << 6, 32},
        {"bad digit after a whole picture fails", 0, {"p", "TBitmap", Hex(bmp) + "QQ"}, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomRVData data;
        FakeItemContext context;
        // rvfoIgnoreUnknownPicFmt lets an unknown class through, but its warning is still raised.
        context.options = c.options;
        auto item = Make(rvsPicture, data);
        Fed fed = Feed(*item, c.dataMode, c.lines, context);
        auto& picture = static_cast<TRVGraphicItemInfo&>(*item);
        EXPECT_EQ(fed.ok, c.ok);
        EXPECT_EQ(context.warnings, c.warnings);
        if (!c.ok)
            continue;
        // A by-name record or a missing body leaves no picture, and the item is then not valid.
        if (c.width < 0) {
            EXPECT_FALSE(picture.Picture);
            EXPECT_FALSE(picture.Valid());
            continue;
        }
        ASSERT_TRUE(picture.Picture);
        EXPECT_EQ(picture.Picture->Width(), c.width);
        if (c.width == 32) {
            // The invalid picture is the context's own object, not a copy of it.
            EXPECT_EQ(picture.Picture.get(), context.invalid.get());
        }
    }
}

// The reader hands an icon to whichever decoder the program registered at start-up; the icon
// decoder itself reads PNG frames through Qt and is tested with platform/qt. This stand-in takes
// the size the first directory entry states, as that decoder does for a one-image icon.
platform::PictureDecodeResult IconOfStatedSize(std::string_view bytes)
{
    platform::PictureDecodeResult result;
    // Fewer than 8 bytes cannot hold the 6-byte icon header and the width and height bytes of the
    // first entry.
    if (bytes.size() < 8) {
        result.error = "icon directory is truncated";
        return result;
    }
    // In an icon file the first directory entry follows the 6-byte header, and its first two bytes
    // give width and height.
    const int width = uint8_t(bytes[6]), height = uint8_t(bytes[7]);
    // Opaque black pixels, with the original bytes kept.
    result.picture = std::make_unique<platform::Picture>(
        PictureFormat::Icon, width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0xFF000000u),
        std::string(bytes));
    return result;
}

TEST(RvfItemsLines, PicturesOfEveryClassDecodeToTheirSize)
{
    // Registered for this test only and removed at its end by registering nullptr.
    platform::RegisterPictureDecoder(PictureFormat::Icon, &IconOfStatedSize);
    const struct {
        const char* className;
        std::string bytes;
        PictureFormat format;
    } cases[] = {
        {"TBitmap", items_test::SmallBmp(), PictureFormat::Bitmap},
        {"TIcon", items_test::CorpusPicture("ico_alpha"), PictureFormat::Icon},
        {"TJPEGImage", items_test::CorpusPicture("jpeg_baseline"), PictureFormat::Jpeg},
        {"TMetafile", items_test::CorpusPicture("wmf_placeable"), PictureFormat::Metafile},
        {"TMetafile", items_test::CorpusPicture("emf"), PictureFormat::EnhancedMetafile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        ASSERT_FALSE(c.bytes.empty());
        // The expected size comes from decoding the same bytes directly, so the item must match it
        // and keep the bytes unchanged.
        std::unique_ptr<platform::Picture> expected = platform::DecodePicture(c.format, c.bytes);
        ASSERT_TRUE(expected);
        for (int32_t dataMode : {0, 2}) {
            TCustomRVData data;
            FakeItemContext context;
            // A hot picture reads the same lines as a picture and is read back as a
            // TRVGraphicItemInfo.
            auto item = Make(rvsHotPicture, data);
            std::string body = dataMode == 2 ? c.bytes : Hex(c.bytes);
            ASSERT_TRUE(Feed(*item, dataMode, {"p", c.className, body}, context).ok);
            auto& picture = static_cast<TRVGraphicItemInfo&>(*item);
            ASSERT_TRUE(picture.Picture);
            EXPECT_EQ(picture.Picture->Format(), c.format);
            EXPECT_EQ(picture.Picture->Width(), expected->Width());
            EXPECT_EQ(picture.Picture->Height(), expected->Height());
            EXPECT_EQ(picture.Picture->Bytes(), c.bytes);
            EXPECT_EQ(context.warnings, 0);
        }
    }
    platform::RegisterPictureDecoder(PictureFormat::Icon, nullptr);
}

TEST(RvfItemsLines, PictureClassNamesRoundTrip)
{
    for (PictureFormat format : {PictureFormat::Bitmap, PictureFormat::Icon, PictureFormat::Jpeg,
                                 PictureFormat::Metafile})
        EXPECT_EQ(PictureFormatOfClass(PictureClassName(format)), format);
    // Enhanced metafiles share the class name TMetafile, which maps back to the plain metafile, so
    // they are left out of the round trip.
    EXPECT_EQ(PictureClassName(PictureFormat::EnhancedMetafile), "TMetafile");
    // Class names match only in their exact case.
    EXPECT_FALSE(PictureFormatOfClass("tbitmap"));
}

TEST(RvfItemsLines, BitmapExtrasApplyBeforeTheBody)
{
    // The class line tells the extras that follow it what kind of picture they describe.
    TCustomRVData data;
    FakeItemContext context;
    auto item = Make(rvsPicture, data);
    RvfHeader header;
    header.StyleNo = rvsPicture;
    header.LineCount = 4;
    header.LineIndex = 1;
    ASSERT_TRUE(ReadFixedItemLine(*item, header, "TBitmap", context));
    EXPECT_TRUE(item->StoreExtraInt(rvepTransparent, 1));
    header.LineIndex = 3;
    ASSERT_TRUE(ReadFixedItemLine(*item, header, Hex(items_test::SmallBmp()), context));
    int32_t transparent = 0;
    // The extra stored after the class line is still there once the body has been read.
    EXPECT_TRUE(item->FetchExtraInt(rvepTransparent, transparent));
    EXPECT_EQ(transparent, 1);
}

TEST(RvfItemsLines, LineIntegers)
{
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0}, {"-12", -12}, {"+7", 7}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
        {"++1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // An optional single sign and decimal digits only, over the whole int32 range; blanks, hex
        // and overflow give no value.
        EXPECT_EQ(ParseRvfLineInteger(c.text), c.value);
    }
}

} // namespace
} // namespace vellum
