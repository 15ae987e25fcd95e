// The comparison as RTF with tracked changes: read back, accepting every change gives the newer
// text and rejecting every change the older one, breaks included; the runs keep their own
// formatting; the revision table names the two saves; and a small pair's whole RTF is kept.
#include "tests/golden_file.h"
#include "tests/vellum/compare/compare_test_util.h"
#include "tests/vellum/export/rtf_revision_text.h"

#include "vellum/compare/comparison_rtf.h"
#include "vellum/export/text_writer.h"

#include <gtest/gtest.h>

#include <random>

namespace vellum::compare::testing {
namespace {

using vellum::testing::ReadRevisionTexts;
using vellum::testing::RevisionTexts;

const RtfRevisionAuthor kOlder{u"20240321090000", -2017220032};
const RtfRevisionAuthor kNewer{u"20240321093000", -2017220002};

// The comparison of OLDER with NEWER written as RTF with tracked changes. Every ExportDoc starts
// with the same sheet, so the target's own serves as the newer one's copy.
std::string RevisionRtf(ExportDoc& older, ExportDoc& newer)
{
    const auto comparison = CompareDocuments(older.data(), newer.data());
    ExportDoc target;
    ComparisonStyles styles;
    BuildComparisonDocument(*comparison, target.Style(), target.data(), &styles);
    std::string rtf;
    EXPECT_TRUE(WriteComparisonRtf(target.data(), styles, kOlder, kNewer, rtf));
    return rtf;
}

std::string Joined(const std::vector<std::u16string>& lines)
{
    std::u16string text;
    for (const std::u16string& line : lines)
        text += line + u"\n";
    return platform::ToUtf8(text);
}

struct PairCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    int deletions; // revision groups, a break's own included
    int insertions;
};

const PairCase kPairs[] = {
    {"one character replaced", {u"台灣好"}, {u"臺灣好"}, 1, 1},
    {"word inserted", {u"a b"}, {u"a x b"}, 0, 1},
    {"paragraph deleted", {u"A", u"B", u"C"}, {u"A", u"C"}, 2, 0},
    {"last paragraph deleted", {u"A", u"B"}, {u"A"}, 2, 0},
    {"paragraph added at the start", {u"B"}, {u"A", u"B"}, 0, 2},
    {"paragraph added at the end", {u"A"}, {u"A", u"B"}, 0, 2},
    {"paragraph split", {u"前半后半"}, {u"前半", u"后半"}, 0, 1},
    {"paragraphs joined", {u"前半", u"后半"}, {u"前半后半"}, 1, 0},
    {"paragraph moved", {u"一", u"二", u"三"}, {u"二", u"三", u"一"}, 2, 2},
    {"everything replaced", {u"old {text} \\"}, {u"new", u"lines"}, 1, 3},
    {"identical", {u"同", u"样"}, {u"同", u"样"}, 0, 0},
};

TEST(ComparisonRtf, AcceptingGivesTheNewerTextRejectingTheOlder)
{
    for (const PairCase& c : kPairs) {
        ExportDoc older;
        ExportDoc newer;
        AddLines(older, c.older);
        AddLines(newer, c.newer);
        const RevisionTexts texts = ReadRevisionTexts(RevisionRtf(older, newer));
        EXPECT_EQ(texts.accepted, Joined(c.newer)) << c.name;
        EXPECT_EQ(texts.rejected, Joined(c.older)) << c.name;
        EXPECT_EQ(texts.deletions, c.deletions) << c.name;
        EXPECT_EQ(texts.insertions, c.insertions) << c.name;
    }
}

// A line break inside a paragraph and a picture are revisions of their own; the comparison puts
// a lost line break back as a paragraph break.
TEST(ComparisonRtf, LineBreaksAndPictures)
{
    ExportDoc older;
    older.Text(u"甲乙丙丁").NewLine(u"戊己庚辛").Text(u"图片在此").Picture();
    ExportDoc newer;
    newer.Text(u"甲乙丙丁戊己庚辛").Text(u"图片在此").Text(u"新的一段");
    const std::string rtf = RevisionRtf(older, newer);
    const RevisionTexts texts = ReadRevisionTexts(rtf);
    EXPECT_EQ(texts.accepted, "甲乙丙丁戊己庚辛\n图片在此\n新的一段\n");
    EXPECT_EQ(texts.rejected, "甲乙丙丁\n戊己庚辛\n图片在此\n");
    EXPECT_NE(rtf.find("{\\deleted\\revauth1\\revdttm-2017220032 \\par }"), std::string::npos) << rtf;
    EXPECT_EQ(texts.deletions, 2) << rtf; // the line break and the picture
    EXPECT_EQ(texts.insertions, 2) << rtf; // the paragraph break and the text
}

TEST(ComparisonRtf, RevisionTableNamesTheSaves)
{
    ExportDoc older;
    ExportDoc newer;
    AddLines(older, {u"a"});
    AddLines(newer, {u"b"});
    const std::string rtf = RevisionRtf(older, newer);
    EXPECT_NE(rtf.find("{\\*\\revtbl {Unknown;}{20240321090000;}{20240321093000;}}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\revised\\revauth2\\revdttm-2017220002 b}"), std::string::npos) << rtf;
}

// Random pairs of non-empty paragraphs of UTF-16 and GBK runs and tabs: the RTF read back gives
// both texts exactly, as the plain-text writer writes them.
TEST(ComparisonRtf, RandomPairsReadBackAsBothTexts)
{
    const std::vector<std::u16string> words = {u"台", u"灣", u"好", u"word", u" ", u"，", u"x1", u"。", u"中文"};
    const auto addDoc = [&words](ExportDoc& doc, std::mt19937& rng) {
        const int items = 1 + static_cast<int>(rng() % 10);
        for (int i = 0; i < items; ++i) {
            const bool newPara = i == 0 || rng() % 3 == 0;
            std::u16string text = words[rng() % words.size()];
            for (int w = static_cast<int>(rng() % 3); w > 0; --w)
                text += words[rng() % words.size()];
            if (rng() % 4 == 0)
                doc.Bytes(vellum::testing::Gbk(text), vellum::testing::kGb2312, newPara);
            else
                doc.Text(text, newPara);
        }
    };
    const auto plainText = [](ExportDoc& doc) {
        std::string text = Utf16TextToUtf8(WriteDocumentText(doc.data(), TextWriteOptions{}));
        std::erase(text, '\r');
        return text + "\n";
    };
    std::mt19937 rng(66);
    for (int round = 0; round < 300; ++round) {
        std::mt19937 seedA(rng());
        std::mt19937 seedB(rng() % 4 == 0 ? seedA : std::mt19937(rng()));
        ExportDoc older;
        ExportDoc newer;
        addDoc(older, seedA);
        addDoc(newer, seedB);
        const std::string rtf = RevisionRtf(older, newer);
        const RevisionTexts texts = ReadRevisionTexts(rtf);
        EXPECT_EQ(texts.accepted, plainText(newer)) << "round " << round;
        EXPECT_EQ(texts.rejected, plainText(older)) << "round " << round;
    }
}

TEST(ComparisonRtf, SmallPairGolden)
{
    ExportDoc older;
    ExportDoc newer;
    AddLines(older, {u"The quick brown fox.", u"第一段", u"第二段", u"旧的结尾"});
    AddLines(newer, {u"The quick red fox.", u"第二段", u"第一段", u"新的结尾", u"added"});
    wenlocke::testing::ExpectGoldenFile("compare/expected/revisions_small_pair.rtf", RevisionRtf(older, newer));
}

} // namespace
} // namespace vellum::compare::testing
