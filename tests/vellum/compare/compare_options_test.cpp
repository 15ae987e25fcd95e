// The comparison's options: what the ignore switches let pass (and count), and the unit each
// granularity marks changes in, on small pairs with the marked text and counts written out.
#include "tests/vellum/compare/compare_test_util.h"

#include "vellum/compare/compare_tokens.h"

#include <gtest/gtest.h>

namespace vellum::compare::testing {
namespace {

// Sets both ignore switches and the granularity explicitly. Granularity defaults to Standard, so
// kSpace and kWidth cut text the same way kNone does and differ from it only in what they let
// pass.
CompareOptions Options(bool space, bool width, Granularity granularity = Granularity::Standard)
{
    CompareOptions options;
    options.ignoreSpace = space;
    options.ignoreWidth = width;
    options.granularity = granularity;
    return options;
}

// Default-constructed options are the baseline: "a doubled space, marked" expects the extra space
// marked and 0 ignored, so neither switch is on by default.
const CompareOptions kNone;
const CompareOptions kSpace = Options(true, false);
const CompareOptions kWidth = Options(false, true);

// One comparison: each string in older and newer is one paragraph. The expected result is the
// marked text in [-deleted-]{+inserted+} notation, plus how many differences the options let pass.
struct OptionCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    CompareOptions options;
    const char* marked;
    size_t ignored; // differences let pass
};

// Ignored counts contiguous differences, not characters. In 甲；（乙） against 甲;(乙), the adjacent ；（
// make one difference and ） a second, giving 2. The six full-width characters of ＡＢＣ１２３ form one
// run, giving 1.
const OptionCase kCases[] = {
    {"a doubled space, marked", {u"a b c"}, {u"a  b c"}, kNone, "a {+ +}b c", 0},
    {"a doubled space, ignored", {u"a b c"}, {u"a  b c"}, kSpace, "a  b c", 1},
    {"ideographic space ignored", {u"中文"}, {u"中\u3000文"}, kSpace, "中\u3000文", 1},
    {"tab and no-break space ignored", {u"x\ty"}, {u"x\u00A0y"}, kSpace, "x\u00A0y", 1},
    // Spaces are no text at all, inside a word too: a line differing in spaces alone is equal.
    {"a space inside a word ignored too", {u"ab"}, {u"a b"}, kSpace, "a b", 1},
    {"a word changed beside an ignored space", {u"the quick  fox"}, {u"the slow fox"}, kSpace,
     "the [-quick-]{+slow+} fox", 1},
    {"a line differing in spaces alone is kept", {u"A", u"B  C", u"D"}, {u"A", u"B C", u"E"}, kSpace,
     "A\nB C\n[-D-]{+E+}", 1},
    {"a line of spaces equals an empty one", {u"A", u"  ", u"B"}, {u"A", u"", u"B"}, kSpace, "A\n\nB", 1},
    {"a paragraph break is never a space", {u"前半后半"}, {u"前半", u"后半"}, kSpace, "前半{+\n+}后半", 0},
    {"full-width comma, marked", {u"你好，世界"}, {u"你好,世界"}, kNone, "你好[-，-]{+,+}世界", 0},
    {"full-width comma, ignored", {u"你好，世界"}, {u"你好,世界"}, kWidth, "你好,世界", 1},
    {"full-width semicolon and parentheses", {u"甲；（乙）"}, {u"甲;(乙)"}, kWidth, "甲;(乙)", 2},
    {"full-width letters and digits", {u"ＡＢＣ１２３"}, {u"ABC123"}, kWidth, "ABC123", 1},
    {"ideographic full stop is no full-width form", {u"完。"}, {u"完."}, kWidth, "完[-。-]{+.+}", 0},
    {"ideographic space is a full-width space", {u"中\u3000文"}, {u"中 文"}, kWidth, "中 文", 1},
    {"width ignored, spaces not", {u"a，b"}, {u"a, b"}, kWidth, "a,{+ +}b", 1},
    {"width and spaces ignored", {u"a，b"}, {u"a, b"}, Options(true, true), "a, b", 1},
    {"two ignored differences apart", {u"一，二，三 四"}, {u"一,二，三四"}, Options(true, true), "一,二，三四", 2},
    {"by character", {u"color me"}, {u"colour me"}, Options(false, false, Granularity::Character),
     "colo{+u+}r me", 0},
    {"standard: ideographs one by one", {u"我们今天去公园"}, {u"我们明天去公园"}, kNone, "我们[-今-]{+明+}天去公园", 0},
    {"by word: the dictionary's words", {u"我们今天去公园"}, {u"我们明天去公园"},
     Options(false, false, Granularity::Word), "我们[-今天-]{+明天+}去公园", 0},
    {"by paragraph", {u"one two three", u"kept"}, {u"one 2 three", u"kept"},
     Options(false, false, Granularity::Paragraph), "[-one two three-]{+one 2 three+}\nkept", 0},
    {"by paragraph, spaces ignored", {u"a b"}, {u"a  b"}, Options(true, false, Granularity::Paragraph), "a  b", 1},
};

TEST(CompareOptions, Table)
{
    for (const OptionCase& c : kCases) {
        // Fresh documents each round, so no text or styles carry over between cases.
        ExportDoc a;
        ExportDoc b;
        AddLines(a, c.older);
        AddLines(b, c.newer);
        // Only the options are changed; every other limit keeps its default.
        CompareLimits limits;
        limits.options = c.options;
        const auto result = CompareDocuments(a.data(), b.data(), limits);
        EXPECT_EQ(MarkedText(*result), c.marked) << c.name;
        EXPECT_EQ(result->ignored.size(), c.ignored) << c.name;
        // Whatever was let pass, the marked text is still the newer text with the older's runs added.
        std::u16string newer;
        for (const std::u16string& line : c.newer)
            newer += (&line == &c.newer.front() ? u"" : u"\n") + line;
        // Unmark with false drops [-…-] runs and unwraps {+…+} ones. For example, "the
        // [-quick-]{+slow+} fox" becomes "the slow fox", which must equal the newer line even when
        // a difference was ignored.
        EXPECT_EQ(Unmark(MarkedText(*result), false), platform::ToUtf8(newer)) << c.name;
    }
}

// Spaces alone changed: the figures' 仅空白. An item or a letter among the changes is more.
TEST(CompareOptions, SpacesOnly)
{
    // Whether the change is spaces alone. An identical pair is false because nothing changed;
    // "a\tb x" is false because a letter came with the tab.
    const struct {
        std::u16string older;
        std::u16string newer;
        bool spacesOnly;
    } cases[] = {
        {u"a b", u"a  b", true},
        {u"a b", u"a b", false}, // nothing changed at all
        {u"a b", u"a c", false},
        {u"a b", u"a\u3000b", true},
        {u"a b", u"a\tb x", false},
    };
    for (const auto& c : cases) {
        ExportDoc a;
        ExportDoc b;
        a.Text(c.older);
        b.Text(c.newer);
        // Called without limits, so the default options apply and the spaces are compared, not
        // ignored.
        EXPECT_EQ(CompareDocuments(a.data(), b.data())->SpacesOnly(), c.spacesOnly) << platform::ToUtf8(c.newer);
    }
}

// AppendFolded appends the folded text to out. Width folding maps full-width forms to ASCII and
// the ideographic space to an ordinary one, but leaves 。、「」 alone. Space folding drops every kind
// of space yet keeps "\n". An emoji's surrogate pair survives both.
TEST(CompareOptions, Folding)
{
    const struct {
        const char16_t* text;
        bool space;
        bool width;
        const char16_t* folded;
    } cases[] = {
        {u"Ａ，ｂ；１！～", false, true, u"A,b;1!~"},
        {u"。、「」．", false, true, u"。、「」."},
        {u"a \t\u00A0\u2003\u3000b\n", true, false, u"ab\n"},
        {u"a\u3000，b", false, true, u"a ,b"},
        {u"a\u3000，b", true, true, u"a,b"},
        {u"\U0001F600 x", true, true, u"\U0001F600x"},
    };
    for (const auto& c : cases) {
        // A new empty buffer per case, so the comparison sees only this text's folding.
        std::u16string out;
        AppendFolded(c.text, Options(c.space, c.width), out);
        // Both sides are converted to UTF-8 so a failure prints readable text.
        EXPECT_EQ(platform::ToUtf8(out), platform::ToUtf8(c.folded)) << platform::ToUtf8(c.text);
    }
}

} // namespace
} // namespace vellum::compare::testing
