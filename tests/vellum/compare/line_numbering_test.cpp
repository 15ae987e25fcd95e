// Lines are numbered so that equal lines on either side share a number: documents of many
// distinct lines (the largest makes the numbering's table grow) with every other
// line kept compare to exactly the lines that changed, and the marked text gives back both.
#include "tests/vellum/compare/compare_test_util.h"

#include <gtest/gtest.h>

namespace vellum::compare::testing {
namespace {

std::u16string Numbered(const char16_t* prefix, int n)
{
    return prefix + platform::FromUtf8(std::to_string(n));
}

std::string Joined(const std::vector<std::u16string>& lines)
{
    std::string out;
    for (const std::u16string& line : lines)
        out += (out.empty() ? "" : "\n") + platform::ToUtf8(line);
    return out;
}

TEST(LineNumbering, ManyDistinctLinesEveryOtherKept)
{
    for (const int lines : {7, 64, 300, 1500}) {
        std::vector<std::u16string> older;
        std::vector<std::u16string> newer;
        for (int i = 0; i < lines; ++i) {
            older.push_back(Numbered(u"行 ", i));
            newer.push_back(i % 2 == 0 ? Numbered(u"行 ", i) : Numbered(u"新行 ", i));
        }
        ExportDoc a;
        ExportDoc b;
        AddLines(a, older);
        AddLines(b, newer);
        const auto comparison = CompareDocuments(a.data(), b.data());
        // Each odd line gained one word: one change each, nothing else.
        EXPECT_EQ(comparison->hunks.size(), static_cast<size_t>(lines / 2)) << lines;
        const std::string marked = MarkedText(*comparison);
        EXPECT_EQ(Unmark(marked, true), Joined(older)) << lines;
        EXPECT_EQ(Unmark(marked, false), Joined(newer)) << lines;
    }
}

} // namespace
} // namespace vellum::compare::testing
