// Copying a selection from the viewer onto a recording clipboard: which formats go, in which
// order, with which bytes, for the copy options, the OnCopy hook, pictures of each kind, writers
// that fail, and text outside the system code page.
#include "platform/picture.h"
#include "platform/testing/fake_clipboard.h"
#include "tests/platform/printable_bytes.h"
#include "tests/vellum/control/failing_item.h"
#include "vellum/control/copy_formats.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/vellum_error.h"
#include "vellum_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace vellum::testing {
namespace {

using platform::ClipboardContent;
using platform::FakeClipboard;

// Turns one option into its bit in TRVOptions, so the cases can join options with | and take them
// out of the defaults with & ~.
constexpr TRVOptions Bit(RvOption option)
{
    return OptionBit<TRVOptions>(option);
}
// These are the five options that decide what is copied. The "all off" cases clear only these bits
// from the defaults, so those cases differ from the defaults in nothing but the formats.
constexpr TRVOptions kAllCopyOptions = Bit(rvoAutoCopyText) | Bit(rvoAutoCopyUnicodeText) | Bit(rvoAutoCopyRVF) |
                                       Bit(rvoAutoCopyImage) | Bit(rvoAutoCopyRTF);

// Reads the whole file in binary mode, so CR LF pairs and picture bytes arrive unchanged. A file
// that cannot be opened yields an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A picture file of the decoder's fuzz corpus, without the byte that picks the format there.
std::string Corpus(const char* name)
{
    // If the file is missing or empty, substr(1) throws std::out_of_range, so the test fails
    // instead of carrying an empty picture.
    return FileBytes(std::string(WENLOCKE_SOURCE_DIR) + "/fuzz/corpus/picture_fuzz/" + name).substr(1);
}

// A document holding one picture record of class KLASS and BODY, and nothing else.
std::string PictureRvf(const std::string& klass, const std::string& body)
{
    // The result is the version header, one record header line, the word "picture", the class
    // name, and the body written as hex. The record sits at item 0 and is the only item, so
    // SelectAll selects exactly that picture.
    return kRvfVersion + "-3 3 0 0 0 0\r\npicture\r\n" + klass + "\r\n" + platform::testing::Hex(body) + "\r\n";
}

// Item 0 is the paragraph "before" and item 1 is the bitmap. Select::PictureOfTextPicture selects
// {1, 0} to {1, 1}, which covers the picture alone.
std::string TextPictureRvf()
{
    return RvfParagraphs(1, "before") + "-3 3 -1 1 0 0\r\npicture\r\nTBitmap\r\n" +
           platform::testing::Hex(Corpus("bmp_1bit")) + "\r\n";
}

// The selection a case copies.
enum class Select { All, None, FirstItemPart, PictureOfTextPicture };

struct CopyCase {
    const char* name;
    std::string rvf;
    Select select;
    TRVOptions options;
    bool onCopy;      // a handler adds "text/x-custom"
    bool result;      // what CopySelection answers
    // Compared with FakeClipboard::Describe. It has one line per block, and the types that share a
    // block are joined by ", ", for example "text/plain, text/plain;charset=utf-8".
    const char* placed; // the formats of the one placement, or null for no placement
};

class CopySelectionTest : public ::testing::Test {
protected:
    CopySelectionTest() { view.control.SetClipboard(&clipboard); }

    void Open(const std::string& rvf) { ASSERT_TRUE(view.Open(rvf)); }
    const ClipboardContent& Placed()
    {
        EXPECT_EQ(clipboard.Placements().size(), 1u);
        static const ClipboardContent none;
        return clipboard.Current() ? *clipboard.Current() : none;
    }
    std::string Bytes(const ClipboardContent& content, const char* type)
    {
        const platform::ClipboardFormat* format = content.Find(type);
        return format && format->bytes ? *format->bytes : std::string("<none>");
    }

    ControlOnWindow view;
    FakeClipboard clipboard;
};

TEST_F(CopySelectionTest, FormatsByOptionsSelectionAndHook)
{
    // These are the default options. The "defaults" rows show that they copy the engine format,
    // text, RTF and, for a lone picture, the picture.
    const TRVOptions defaults = view.control.Options();
    const std::string text = RvfParagraphs(2, "ab");
    // With the defaults, blocks come in this order: the engine format, then text, then RTF. A
    // picture, when one is placed, goes between text and RTF.
    const char* rvfText = "application/x-vellum-rvf\ntext/plain, text/plain;charset=utf-8\ntext/rtf, application/rtf\n";
    const CopyCase cases[] = {
        {"defaults with text", text, Select::All, defaults, false, true, rvfText},
        {"a part of one item", text, Select::FirstItemPart, defaults, false, true, rvfText},
        {"one bitmap: the picture after the text",
         PictureRvf("TBitmap", Corpus("bmp_1bit")), Select::All, defaults, false, true,
         "application/x-vellum-rvf\ntext/plain, text/plain;charset=utf-8\npicture 10x2\ntext/rtf, application/rtf\n"},
        {"a JPEG", PictureRvf("TJPEGImage", Corpus("jpeg_baseline")), Select::All, defaults, false, true,
         "application/x-vellum-rvf\ntext/plain, text/plain;charset=utf-8\npicture 9x7\ntext/rtf, application/rtf\n"},
        {"a metafile: the picture, played when asked", PictureRvf("TMetafile", Corpus("wmf_placeable")), Select::All,
         defaults, false, true,
         "application/x-vellum-rvf\ntext/plain, text/plain;charset=utf-8\npicture 96x48\ntext/rtf, application/rtf\n"},
        {"the picture of a longer selection is no selected picture", TextPictureRvf(), Select::All, defaults, false,
         true, rvfText},
        {"the picture alone inside a longer document", TextPictureRvf(), Select::PictureOfTextPicture, defaults, false,
         true, "application/x-vellum-rvf\ntext/plain, text/plain;charset=utf-8\npicture 10x2\ntext/rtf, application/rtf\n"},
        {"the image option off", PictureRvf("TBitmap", Corpus("bmp_1bit")), Select::All,
         defaults & ~Bit(rvoAutoCopyImage), false, true, rvfText},
        {"rvoAutoCopyUnicodeText alone", text, Select::All, Bit(rvoAutoCopyUnicodeText), false, true,
         "text/plain, text/plain;charset=utf-8\n"},
        {"rvoAutoCopyRVF alone", text, Select::All, Bit(rvoAutoCopyRVF), false, true, "application/x-vellum-rvf\n"},
        {"rvoAutoCopyRTF alone", text, Select::All, Bit(rvoAutoCopyRTF), false, true, "text/rtf, application/rtf\n"},
        {"rvoAutoCopyText alone", text, Select::All, Bit(rvoAutoCopyText), false, true,
         "text/plain, text/plain;charset=utf-8\n"},
        {"all off", text, Select::All, defaults & ~kAllCopyOptions, false, false, nullptr},
        {"all off with OnCopy", text, Select::All, defaults & ~kAllCopyOptions, true, true, "text/x-custom\n"},
        {"OnCopy goes first", text, Select::All, defaults, true, true,
         "text/x-custom\napplication/x-vellum-rvf\ntext/plain, text/plain;charset=utf-8\ntext/rtf, application/rtf\n"},
        {"no selection", text, Select::None, defaults, false, true, nullptr},
        {"no selection with OnCopy", text, Select::None, defaults, true, true, nullptr},
        {"no selection, all off", text, Select::None, defaults & ~kAllCopyOptions, false, false, nullptr},
    };
    // Each case gets its own control and clipboard, so placements from earlier cases never count
    // toward this one.
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ControlOnWindow fresh;
        FakeClipboard board;
        fresh.control.SetClipboard(&board);
        ASSERT_TRUE(fresh.Open(c.rvf));
        // The options are set after Open, so they apply to this copy whatever loading did to them.
        fresh.control.SetOptions(c.options);
        // The handler's format comes before the built-in ones ("OnCopy goes first"). With every
        // option off it is the only format, and CopySelection then answers true.
        if (c.onCopy)
            fresh.control.OnCopy = [](TCustomVellum&, ClipboardContent& content) {
                content.AddBytes({"text/x-custom"}, "mine");
            };
        TCustomVellum& control = fresh.control;
        // Select::None leaves no selection. Nothing is placed even with the handler, yet
        // CopySelection still answers true unless every copy option is off.
        if (c.select == Select::All)
            control.SelectAll();
        else if (c.select == Select::FirstItemPart)
            control.RVData().SetSelectionFromItems({0, 2}, {0, 4});
        else if (c.select == Select::PictureOfTextPicture)
            control.RVData().SetSelectionFromItems({1, 0}, {1, 1});
        // Only the "all off" cases without a handler answer false.
        EXPECT_EQ(control.CopySelection(), c.result);
        if (!c.placed) {
            EXPECT_TRUE(board.Placements().empty());
            continue;
        }
        ASSERT_EQ(board.Placements().size(), 1u);
        // The placement goes to the clipboard proper, not to another selection kind.
        EXPECT_EQ(board.Placements()[0].selection, platform::ClipboardSelection::Clipboard);
        EXPECT_EQ(FakeClipboard::Describe(*board.Current()), c.placed);
    }
}

TEST_F(CopySelectionTest, BlocksAreTheWritersOutput)
{
    // Item offsets place offset k before character k. So {0, 3} starts at "r" of "first", and {1,
    // 7} ends before the space of "second line". The selection is therefore "rst" plus "second".
    Open(RvfParagraphs(1, "first") + "0 1 0 0 0 0\r\n" + "second line" + "\r\n");
    view.control.RVData().SetSelectionFromItems({0, 3}, {1, 7});
    ASSERT_TRUE(view.control.CopySelection());
    const ClipboardContent& content = Placed();
    const std::string block = Bytes(content, "application/x-vellum-rvf");
    ASSERT_GE(block.size(), 4u);
    // The first four bytes are a little-endian length. The last byte is widened to uint32_t before
    // the shift by 24, so a high bit cannot land in the sign bit of int. The length must equal the
    // bytes that follow.
    const uint32_t length = uint8_t(block[0]) | uint8_t(block[1]) << 8 | uint8_t(block[2]) << 16 | uint32_t(uint8_t(block[3])) << 24;
    EXPECT_EQ(length, block.size() - 4);
    TRVMemoryStream rvf;
    // This range repeats the selection made above, so the writer is given the same span the copy
    // used.
    const RvfItemRange range{0, 3, 1, 7};
    ASSERT_TRUE(WriteRvf(view.control.RVData(), rvf, &range));
    EXPECT_EQ(block.substr(4), rvf.Bytes());
    // The text: the UTF-16 writer's, as UTF-8 with LF for CR LF, under both types, one block.
    EXPECT_EQ(Bytes(content, "text/plain"), "rst\nsecond");
    // The UTF-16 writer ends lines with CR LF. The clipboard text above differs from it only by
    // the LF, which shows the conversion happens at copy time.
    EXPECT_EQ(Utf16TextToUtf8(GetSelectionText(view.control.RVData(), true)), "rst\r\nsecond");
    EXPECT_EQ(content.Find("text/plain")->bytes, content.Find("text/plain;charset=utf-8")->bytes);
    // The RTF: the writer's, for the selection, at the screen's resolution; both types one block.
    TRVMemoryStream rtf;
    RtfWriteOptions options;
    options.selectionOnly = true;
    options.color = view.control.EffectiveColor();
    // RTF measures in twips, 1440 to the inch. At 96 pixels per inch this gives 15 twips per
    // pixel.
    options.twipsPerPixel = 1440.0 / view.canvas.PixelsPerInchY();
    ASSERT_TRUE(WriteRtf(view.control.RVData(), rtf, options));
    EXPECT_EQ(Bytes(content, "text/rtf"), rtf.Bytes());
    EXPECT_EQ(content.Find("text/rtf")->bytes, content.Find("application/rtf")->bytes);
    // This check makes sure the two outputs compared above are not both empty.
    EXPECT_NE(rtf.Bytes().find("rst"), std::string::npos);
}

// Clearing the document and opening another after the copy leaves the clipboard text as it was.
// The bytes are written when copying, not when the clipboard is read.
TEST_F(CopySelectionTest, TheBytesAreTakenWhenCopying)
{
    Open(RvfParagraphs(1, "kept"));
    view.control.SelectAll();
    view.control.CopySelection();
    view.control.ClearDocument();
    ASSERT_TRUE(view.Open(RvfParagraphs(1, "another")));
    EXPECT_EQ(Bytes(*clipboard.Current(), "text/plain"), "kept");
}

TEST_F(CopySelectionTest, AFailingWriterLeavesOnlyItsFormatOut)
{
    Open(RvfParagraphs(2, "ab"));
    // The unwritable item goes between the two paragraphs. FormatDocument rebuilds the layout so
    // the inserted item can be selected.
    view.control.RVData().InsertItemAt(1, std::make_unique<UnwritableItem>(&view.control.RVData()));
    view.control.FormatDocument();
    view.control.SelectAll();
    ASSERT_TRUE(view.control.CopySelection());
    // The engine-format and RTF writers fail on the item and their blocks are left out. The text
    // writer still succeeds and writes the item as an empty line, as the next check shows.
    EXPECT_EQ(FakeClipboard::Describe(Placed()), "text/plain, text/plain;charset=utf-8\n");
    EXPECT_EQ(Bytes(Placed(), "text/plain"), "ab\n\nab");
}

TEST_F(CopySelectionTest, WhenEveryWriterFailsTheClipboardIsEmptied)
{
    Open(RvfParagraphs(2, "ab"));
    view.control.RVData().InsertItemAt(1, std::make_unique<UnwritableItem>(&view.control.RVData()));
    view.control.FormatDocument();
    // Only the two failing writers are enabled.
    view.control.SetOptions(Bit(rvoAutoCopyRVF) | Bit(rvoAutoCopyRTF));
    view.control.SelectAll();
    // CopySelection still answers true and makes one placement with no formats, which replaces
    // whatever the clipboard held before.
    ASSERT_TRUE(view.control.CopySelection());
    EXPECT_TRUE(Placed().formats.empty());
}

TEST_F(CopySelectionTest, OutOfMemoryPlacesNothing)
{
    Open(RvfParagraphs(1, "ab"));
    // A std::bad_alloc thrown inside the copy reaches the caller as EVellumError "No memory", and
    // no placement is made.
    view.control.OnCopy = [](TCustomVellum&, ClipboardContent&) { throw std::bad_alloc(); };
    view.control.SelectAll();
    try {
        view.control.CopySelection();
        ADD_FAILURE() << "no error";
    } catch (const EVellumError& error) {
        EXPECT_STREQ(error.what(), "No memory");
    }
    EXPECT_TRUE(clipboard.Placements().empty());
}

TEST_F(CopySelectionTest, TextOutsideTheCodePageReachesUtf8Intact)
{
    // The sample holds Cyrillic, Hangul, CJK and an emoji, none of which fit one 8-bit code page.
    Open(FileBytes(std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/3001/20240320091500.txt"));
    view.control.SelectAll();
    ASSERT_TRUE(view.control.CopySelection());
    EXPECT_EQ(Bytes(Placed(), "text/plain"),
              "多种文字的复制：\nПривет, мир! Съешь ещё этих мягких булок.\n안녕하세요 😀 你好，世界\n（以上一行是 UTF-16 文字）");
    // The 8-bit form would have lost them.
    const std::string ansi = GetSelectionText(view.control.RVData(), false);
    EXPECT_NE(ansi.find('?'), std::string::npos);
}

// Ctrl+C and Ctrl+Insert copy and are used. Plain C and Insert, Ctrl+Shift+C, Ctrl+Alt+C and Ctrl
// with another key do neither. Shift+Insert is used but copies nothing.
TEST_F(CopySelectionTest, CopyKeys)
{
    struct KeyCase {
        platform::VirtualKey key;
        bool shift, ctrl, alt;
        bool copies;
        bool used; // Shift+Insert is the paste key: refused, nothing copied
    };
    using platform::VirtualKey;
    const KeyCase cases[] = {
        {VirtualKey::C, false, true, false, true, true},        {VirtualKey::Insert, false, true, false, true, true},
        {VirtualKey::C, false, false, false, false, false},     {VirtualKey::Insert, false, false, false, false, false},
        {VirtualKey::C, true, true, false, false, false},       {VirtualKey::C, false, true, true, false, false},
        {VirtualKey::Insert, true, false, false, false, true},  {VirtualKey::Other, false, true, false, false, false},
    };
    Open(RvfParagraphs(1, "ab"));
    view.control.SelectAll();
    for (const KeyCase& c : cases) {
        // The placement count is taken before each key, so each row checks only the placement its
        // own key made.
        const size_t before = clipboard.Placements().size();
        EXPECT_EQ(view.control.KeyPressed({c.key, c.shift, c.ctrl, c.alt}), c.used);
        EXPECT_EQ(clipboard.Placements().size(), before + (c.copies ? 1 : 0));
    }
}

// Only a CR directly followed by LF becomes LF. A lone CR, a lone LF and LF CR stay as they are,
// and an empty string stays empty.
TEST(CrLfToLf, OnlyPairsBecomeLf)
{
    EXPECT_EQ(CrLfToLf("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(CrLfToLf("a\rb\n\r"), "a\rb\n\r");
    EXPECT_EQ(CrLfToLf("\r\n\r\n"), "\n\n");
    EXPECT_EQ(CrLfToLf(""), "");
}

} // namespace
} // namespace vellum::testing
