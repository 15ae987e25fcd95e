// The comparison document: the newer items with inserted runs in marked copies of their style
// and deleted runs put back in struck-out copies, the snapshot's own styles untouched, and the
// places of the changes.
#include "tests/vellum/compare/compare_test_util.h"

#include "vellum/compare/comparison_document.h"
#include "vellum/layout/fixed_client_data.h"

#include <gtest/gtest.h>

namespace vellum::compare::testing {
namespace {

// Each item as text:style, a line break as " / ".
std::string Describe(const TCustomRVData& data)
{
    std::string out;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        if (i > 0)
            out += item.ContinuesParagraph() ? " " : " / ";
        if (item.StyleNo < 0) {
            out += "<item " + std::to_string(item.StyleNo) + ">";
            continue;
        }
        const std::string_view bytes = item.Text;
        out += (item.UnicodeText() ? platform::ToUtf8(BytesToUtf16(bytes)) : std::string(bytes)) + ":" +
               std::to_string(item.StyleNo);
    }
    return out;
}

struct DocCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    const char* items; // text styles: 0 the original, 7 the first marked copy added, 8 the next
    const char* changes; // start-end of each change, item.offset
};

const DocCase kCases[] = {
    {"one character replaced", {u"台灣好"}, {u"臺灣好"}, "台:11 臺:12 灣好:0", "0.1-1.2"},
    {"word inserted", {u"a b"}, {u"a x b"}, "a :0 x :11 b:0", "1.1-1.3"},
    {"paragraph deleted", {u"A", u"B", u"C"}, {u"A", u"C"}, "A:0 / B:11 / C:0", "1.1-1.2"},
    {"paragraph added at the end", {u"A"}, {u"A", u"B"}, "A:0 / B:11", "1.1-1.2"},
    {"identical", {u"同"}, {u"同"}, "同:0", ""},
};

std::string Places(const std::vector<MarkedChange>& changes)
{
    std::string out;
    for (const MarkedChange& c : changes) {
        if (!out.empty())
            out += " ";
        out += std::to_string(c.start.itemNo) + "." + std::to_string(c.start.offset) + "-" +
               std::to_string(c.end.itemNo) + "." + std::to_string(c.end.offset);
    }
    return out;
}

TEST(ComparisonDocument, Table)
{
    for (const DocCase& c : kCases) {
        ExportDoc older;
        ExportDoc newer;
        AddLines(older, c.older);
        AddLines(newer, c.newer);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        TRVStyle& style = newer.Style();
        const int32_t before = style.TextStyles().Count();
        ExportDoc target;
        ComparisonStyles styles;
        const auto changes = BuildComparisonDocument(*comparison, style, target.data(), &styles);
        EXPECT_EQ(Describe(target.data()), c.items) << c.name;
        EXPECT_EQ(Places(changes), c.changes) << c.name;
        // The marked copies come after the sheet's own styles, which stay as they were.
        EXPECT_EQ(before, 11) << c.name;
        for (int32_t s = before; s < style.TextStyles().Count(); ++s) {
            const TFontInfo& copy = style.TextStyles()[s];
            EXPECT_EQ(copy.FontName, style.TextStyles()[0].FontName);
            EXPECT_NE(copy.Style.Contains(fsStrikeOut), copy.BackColor != platform::kColorNone);
            EXPECT_EQ(IsDeletedStyle(styles, s), copy.Style.Contains(fsStrikeOut));
        }
        EXPECT_FALSE(style.TextStyles()[0].Style.Contains(fsStrikeOut));
    }
}

} // namespace
} // namespace vellum::compare::testing
