// The save hooks and failures: a handler taking an item over, supplying a picture's or a
// control's text, and an item whose text cannot be made.
#include "tests/vellum/export/export_test_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vellum::testing {
namespace {

// A tab whose text cannot be made.
class FailingTab : public TRVTabItemInfo {
public:
    using TRVTabItemInfo::TRVTabItemInfo;
    TRVRawByteString ItemAsText(int32_t, const TCustomRVData&, bool, bool, const std::string&) const override
    {
        throw std::runtime_error("no text");
    }
};

TEST(WriterHooks, HandlerTakesOverATextItem)
{
    ExportDoc doc;
    doc.Text(u"ab").Text(u"cd");
    std::vector<std::string> offered;
    doc.data().Settings().OnSaveItemToFile = [&](const std::string& path, const TCustomRVData&, int32_t itemNo,
                                                 TRVSaveFormat format, bool unicode, TRVRawByteString& text,
                                                 bool& doDefault) {
        EXPECT_EQ(format, rvsfText);
        EXPECT_EQ(path, "");
        offered.push_back(std::to_string(itemNo) + (unicode ? "u:" : "a:") + Printable(text));
        if (itemNo == 1) {
            text = unicode ? Utf16LE(u"XY") : "XY";
            doDefault = false;
        } else {
            text = "ignored"; // without taking over, the writer writes its own text
        }
    };
    EXPECT_EQ(Write(doc.data(), false, true, false).bytes, "ab\r\nXY");
    EXPECT_EQ(Write(doc.data(), false, true, true).bytes, Utf16LE(u"ab\r\nXY"));
    // Items are offered in their stored form: UTF-16 here, for either output.
    EXPECT_EQ(offered, (std::vector<std::string>{"0a:a\\x00b\\x00", "1a:c\\x00d\\x00", "0u:a\\x00b\\x00",
                                                  "1u:c\\x00d\\x00"}));
}

TEST(WriterHooks, HandlerGivesAPictureText)
{
    ExportDoc doc;
    doc.Text(u"a").Picture();
    doc.data().Settings().OnSaveItemToFile = [](const std::string&, const TCustomRVData&, int32_t itemNo,
                                                TRVSaveFormat, bool unicode, TRVRawByteString& text,
                                                bool& doDefault) {
        if (itemNo == 1) {
            EXPECT_TRUE(text.empty()); // items that are not text are offered an empty text
            text = "[pic]";
            doDefault = false;
        }
    };
    EXPECT_EQ(Write(doc.data(), false, false, false).bytes, "a[pic]");
    // Text only never offers a picture.
    EXPECT_EQ(Write(doc.data(), false, true, false).bytes, "a");
}

TEST(WriterHooks, ControlTextComesFromItsHandler)
{
    ExportDoc doc;
    doc.Text(u"a").Control();
    EXPECT_EQ(Write(doc.data(), false, false, true).bytes, Utf16LE(u"a"));
    doc.data().Settings().OnSaveComponentToFile = [](const std::string&, const RvHostedControl* control,
                                                     TRVSaveFormat format, TRVRawByteString& text) {
        EXPECT_NE(control, nullptr);
        EXPECT_EQ(format, rvsfText);
        text = "\xD6\xD0"; // 8-bit, in the document's default code page
    };
    EXPECT_EQ(Write(doc.data(), false, false, false).bytes, "a\xD6\xD0");
    EXPECT_EQ(Write(doc.data(), false, false, true).bytes, Utf16LE(u"a中"));
}

TEST(WriterHooks, FailingItemKeepsThePrefix)
{
    ExportDoc doc;
    doc.Text(u"ab").Text(u"cd").Add(std::make_unique<FailingTab>(&doc.data())).Text(u"ef");
    const Written written = Write(doc.data(), false, true, false);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.bytes, "ab\r\ncd");
    doc.Format();
    doc.data().SelectAll();
    EXPECT_EQ(GetSelectionText(doc.data(), true), "");
    doc.Select({0, 1}, {1, 2});
    EXPECT_EQ(GetSelectionText(doc.data(), false), "ab\r\nc"); // the failing item is not reached
}

TEST(WriterHooks, HandlerThatThrowsEndsTheWrite)
{
    ExportDoc doc;
    doc.Text(u"ab").Text(u"cd");
    doc.data().Settings().OnSaveItemToFile = [](const std::string&, const TCustomRVData&, int32_t itemNo,
                                                TRVSaveFormat, bool, TRVRawByteString&, bool&) {
        if (itemNo == 1)
            throw std::runtime_error("handler failed");
    };
    const Written written = Write(doc.data(), false, true, true, true);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.bytes, "\xFF\xFE" + Utf16LE(u"ab\r\n"));
}

} // namespace
} // namespace vellum::testing
