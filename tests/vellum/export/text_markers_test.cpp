// List markers in plain text: the text of each list type, symbol fonts made readable, the
// Unicode bullet in 8-bit text, and the marker a selection inside a list paragraph carries.
#include "tests/vellum/export/export_test_util.h"

#include <gtest/gtest.h>

namespace vellum::testing {
namespace {

struct MarkerCase {
    const char* name;
    TRVListType type;
    std::string format;
    std::u16string formatW;
    std::u16string fontName; // empty: the level has no font of its own
    int charset;
    std::string ansi;
    std::u16string utf16;
};

const MarkerCase kMarkers[] = {
    {"bullet in ANSI", rvlstBullet, "\xB7", u"", u"Arial", 0, "\xB7 ", u"\u00B7 "},
    {"bullet, default font", rvlstBullet, "o", u"", u"", 1, "o ", u"o "},
    {"decimal", rvlstDecimal, "%0:s.", u"", u"", 1, "1. ", u"1. "},
    {"lower alpha", rvlstLowerAlpha, "%0:s)", u"", u"", 1, "a) ", u"a) "},
    {"upper alpha", rvlstUpperAlpha, "%0:s.", u"", u"", 1, "A. ", u"A. "},
    {"lower roman", rvlstLowerRoman, "%0:s.", u"", u"", 1, "i. ", u"i. "},
    {"upper roman", rvlstUpperRoman, "(%0:s)", u"", u"", 1, "(I) ", u"(I) "},
    {"picture", rvlstPicture, "", u"", u"", 1, "* ", u"* "},
    {"image list", rvlstImageList, "", u"", u"", 1, "* ", u"* "},
    {"image list counter", rvlstImageListCounter, "", u"", u"", 1, "* ", u"* "},
    {"unicode bullet", rvlstUnicodeBullet, "", u"\u25A0", u"", 1, "\xA1\xF6 ", u"\u25A0 "},
    // The character 936 lacks becomes "*", wherever a two-byte character before it puts it.
    {"unicode bullet missing in 936", rvlstUnicodeBullet, "", u"中☺", u"", 1, "\xD6\xD0* ", u"中☺ "},
    {"unicode bullet with a real question mark", rvlstUnicodeBullet, "", u"?☺", u"", 1, "?* ", u"?☺ "},
    {"Symbol bullets", rvlstBullet, "\xA7\xA8\xA9\xAA\xB7\xD7\xE0", u"", u"symbol", 2, "******* ", u"******* "},
    {"Symbol arrows", rvlstBullet, "\xDB\xDC\xDE\xAB\xAC\xAE", u"", u"Symbol", 2, "<=>" "<=" "=>" "<->" "<-" "->" " ",
     u"<=>" u"<=" u"=>" u"<->" u"<-" u"->" u" "},
    {"other symbol font", rvlstBullet, "l\x9F\xFE", u"", u"Wingdings", 2, "l** ", u"l** "},
};

class Markers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(Markers, TextOfTheListType)
{
    const MarkerCase& c = GetParam();
    ExportDoc doc;
    int32_t listNo = 0;
    TRVListLevel& level = doc.AddList(c.type, &listNo);
    level.FormatString = c.format;
    level.FormatStringW = c.formatW;
    if (!c.fontName.empty()) {
        level.Font().Name = c.fontName;
        level.Font().Charset = static_cast<FontCharset>(c.charset);
    }
    doc.Marker(listNo);
    NumberDocument(doc.data());
    // Markers are not text: they appear in full mode, or first in a selection (below).
    EXPECT_EQ(Write(doc.data(), false, true, false).bytes, "");
    EXPECT_EQ(Hex(Write(doc.data(), false, false, false).bytes), Hex(c.ansi));
    EXPECT_EQ(Hex(Write(doc.data(), false, false, true).bytes), Hex(Utf16LE(c.utf16)));
}

INSTANTIATE_TEST_SUITE_P(Types, Markers, ::testing::ValuesIn(kMarkers), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// "1. abc" / "2. def" as two decimal list paragraphs, formatted.
void NumberedList(ExportDoc& doc)
{
    int32_t listNo = 0;
    doc.AddList(rvlstDecimal, &listNo).FormatString = "%0:s.";
    doc.Marker(listNo).Text(u"abc", false).Marker(listNo).Text(u"def", false);
    doc.Format();
}

TEST(MarkerFirst, SelectionInsideAListParagraphStartsWithItsMarker)
{
    ExportDoc doc;
    NumberedList(doc);
    doc.Select({1, 2}, {3, 3});
    EXPECT_EQ(Utf16TextToUtf8(GetSelectionText(doc.data(), true)), "1. bc\r\nde");
    EXPECT_EQ(GetSelectionText(doc.data(), false), "1. bc\r\nde");
    doc.Select({3, 2}, {3, 3});
    EXPECT_EQ(GetSelectionText(doc.data(), false), "2. e");
    // After the marker, on its right edge, the range does not cover it either.
    doc.Select({0, 1}, {1, 2});
    EXPECT_EQ(GetSelectionText(doc.data(), false), "1. a");
}

TEST(MarkerFirst, SelectAllWritesTheMarkerOnce)
{
    ExportDoc doc;
    NumberedList(doc);
    doc.data().SelectAll();
    EXPECT_EQ(Write(doc.data(), true, false, false).bytes, "1. abc\r\n2. def");
    EXPECT_EQ(Write(doc.data(), true, false, true).bytes, Utf16LE(u"1. abc\r\n2. def"));
    // Text only leaves every marker the range covers out, the first one included.
    EXPECT_EQ(GetSelectionText(doc.data(), false), "abc\r\ndef");
    EXPECT_EQ(GetSelectionText(doc.data(), false), Write(doc.data(), false, true, false).bytes);
}

TEST(MarkerFirst, MarkerOfALineInsideTheParagraph)
{
    ExportDoc doc;
    NumberedList(doc);
    doc.NewLine(u"ghi").Format(); // a second line of the "2." paragraph
    doc.Select({4, 1}, {4, 3});
    EXPECT_EQ(GetSelectionText(doc.data(), false), "2. gh");
}

TEST(MarkerFirst, MarkerWithoutListStyleGivesNothing)
{
    ExportDoc doc;
    doc.Marker(5).Text(u"abc", false).Format();
    doc.Select({1, 1}, {1, 3});
    EXPECT_EQ(GetSelectionText(doc.data(), false), "ab");
    EXPECT_EQ(Write(doc.data(), false, false, false).bytes, "abc");
}

} // namespace
} // namespace vellum::testing
