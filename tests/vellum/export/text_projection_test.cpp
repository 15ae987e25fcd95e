// The text projection: the plain-text writer's text of a document as UTF-16, each run mapped
// back to its item, with the marks, line feeds and byte maps its users ask for.
#include "export_test_util.h"

#include "platform/utf8.h"
#include "vellum/export/text_projection.h"
#include "vellum/export/text_writer.h"

#include <gtest/gtest.h>

#include <functional>

namespace vellum::testing {
namespace {

struct DocCase {
    const char* name;
    std::function<void(ExportDoc&)> build;
    int32_t lines;
};

const DocCase kDocs[] = {
    {"lines of text", [](ExportDoc& d) { d.Text(u"一行").Text(u"two").Text(u" three", false); }, 2},
    {"tab and label", [](ExportDoc& d) { d.Text(u"a").Tab().Label("caption").Text(u"b", false); }, 1},
    {"8-bit text", [](ExportDoc& d) { d.Bytes(Gbk(u"中a文"), kGb2312).Text(u"后"); }, 2},
    {"CR LF inside text", [](ExportDoc& d) { d.Text(u"x\r\ny").Text(u"\r"); }, 2},
    {"picture and line", [](ExportDoc& d) { d.Text(u"p").Picture().Line().Text(u"q"); }, 3},
    {"a line inside a paragraph", [](ExportDoc& d) { d.Text(u"first").NewLine(u"second"); }, 2},
    {"empty document", [](ExportDoc&) {}, 0},
};

// The writer's whole text, CR LF as LF, each line followed by a line feed.
std::u16string WriterText(const TCustomRVData& data)
{
    std::u16string text;
    AppendWrittenText(WriteDocumentText(data, TextWriteOptions{}), text, true);
    if (data.CountItems() > 0)
        text += kProjectionLineEnd;
    return text;
}

ProjectionOptions InPlace(bool marks)
{
    ProjectionOptions options;
    options.nestedLines = false;
    options.byteMaps = false;
    options.itemMarks = marks;
    options.lineFeeds = true;
    options.everyItem = true;
    options.stopOnError = true;
    return options;
}

TEST(TextProjection, EveryItemInPlaceIsTheWritersText)
{
    for (const DocCase& c : kDocs) {
        ExportDoc doc;
        c.build(doc);
        const TextProjection projection(doc.data(), InPlace(false));
        EXPECT_TRUE(projection.Complete()) << c.name;
        EXPECT_EQ(projection.Text(), WriterText(doc.data())) << c.name;
        ASSERT_EQ(projection.Runs().size(), size_t(doc.data().CountItems())) << c.name;
        for (size_t i = 0; i < projection.Runs().size(); ++i) {
            const TextProjection::Run& run = projection.Runs()[i];
            EXPECT_EQ(run.itemNo, int32_t(i)) << c.name;
            std::u16string written;
            AppendWrittenText(ItemPartText(doc.data(), run.itemNo, 0, 1 << 30, TextWriteOptions{}), written, true);
            EXPECT_EQ(projection.Text().substr(run.start, run.length), written) << c.name << " item " << i;
        }
        ASSERT_EQ(projection.Lines().size(), size_t(c.lines)) << c.name;
        for (const TextProjection::Line& line : projection.Lines()) {
            EXPECT_EQ(projection.Text()[line.end], kProjectionLineEnd) << c.name;
            EXPECT_TRUE(line.firstRun == line.endRun || projection.Runs()[line.firstRun].start == line.start) << c.name;
            EXPECT_EQ(projection.LineAround(line.start), std::make_pair(line.start, line.end)) << c.name;
        }
    }
}

TEST(TextProjection, MarksStandBeforeItemsThatAreNotText)
{
    for (const DocCase& c : kDocs) {
        ExportDoc doc;
        c.build(doc);
        const TextProjection marked(doc.data(), InPlace(true));
        std::u16string unmarked;
        for (const TextProjection::Run& run : marked.Runs()) {
            const bool text = doc.data().ItemAt(run.itemNo)->StyleNo >= 0;
            ASSERT_EQ(run.length > 0 && marked.Text()[run.start] == kProjectionItemMark, !text) << c.name;
            EXPECT_EQ(marked.ItemOffset(run, run.start, 7), text ? 1 : 7) << c.name;
        }
        for (char16_t unit : marked.Text())
            if (unit != kProjectionItemMark)
                unmarked += unit;
        EXPECT_EQ(unmarked, WriterText(doc.data())) << c.name;
    }
}

// As find reads a document: runs only for items that show text, text as stored.
TEST(TextProjection, SearchReadsOnlyItemsThatShowText)
{
    for (const DocCase& c : kDocs) {
        ExportDoc doc;
        c.build(doc);
        const TextProjection projection(doc.data(), ProjectionOptions{});
        int32_t lastItem = -1;
        for (const TextProjection::Run& run : projection.Runs()) {
            EXPECT_GT(run.length, 0u) << c.name;
            EXPECT_GT(run.itemNo, lastItem) << c.name;
            EXPECT_TRUE(projection.PathOf(run).empty()) << c.name;
            lastItem = run.itemNo;
        }
        EXPECT_EQ(projection.Lines().size(), size_t(c.lines)) << c.name;
    }
}

// Keeps what a sink is handed: each run, and whether its units were the text's last ones then.
class RunRecorder : public TextProjection::RunSink {
public:
    void TakeRun(const TextProjection::Run& run, const std::u16string& text) override
    {
        runs.push_back(run);
        endsText.push_back(run.start + run.length == text.size());
    }
    std::vector<TextProjection::Run> runs;
    std::vector<bool> endsText;
};

bool SameRun(const TextProjection::Run& a, const TextProjection::Run& b)
{
    return a.start == b.start && a.length == b.length && a.itemNo == b.itemNo && a.path == b.path &&
           a.kind == b.kind && a.byteMap == b.byteMap;
}

bool SameLine(const TextProjection::Line& a, const TextProjection::Line& b)
{
    return a.start == b.start && a.end == b.end && a.firstRun == b.firstRun && a.endRun == b.endRun;
}

// A sink is handed the runs the projection would keep, in order, as each one ends the text;
// the text and lines stay as they are without one.
TEST(TextProjection, SinkTakesTheRunsInOrder)
{
    ProjectionOptions mapped;
    mapped.byteMaps = true;
    for (const ProjectionOptions& options : {InPlace(true), InPlace(false), ProjectionOptions{}, mapped}) {
        for (const DocCase& c : kDocs) {
            ExportDoc doc;
            c.build(doc);
            const TextProjection kept(doc.data(), options);
            RunRecorder recorder;
            const TextProjection handed(doc.data(), options, &recorder);
            EXPECT_TRUE(handed.Runs().empty()) << c.name;
            EXPECT_EQ(handed.Text(), kept.Text()) << c.name;
            EXPECT_EQ(handed.Complete(), kept.Complete()) << c.name;
            ASSERT_EQ(recorder.runs.size(), kept.Runs().size()) << c.name;
            for (size_t i = 0; i < recorder.runs.size(); ++i) {
                EXPECT_TRUE(SameRun(recorder.runs[i], kept.Runs()[i])) << c.name << " run " << i;
                EXPECT_TRUE(recorder.endsText[i]) << c.name << " run " << i;
            }
            ASSERT_EQ(handed.Lines().size(), kept.Lines().size()) << c.name;
            for (size_t i = 0; i < handed.Lines().size(); ++i)
                EXPECT_TRUE(SameLine(handed.Lines()[i], kept.Lines()[i])) << c.name << " line " << i;
        }
    }
}

// Each unit of double-byte text maps to the byte its character starts at; its end to the size.
TEST(TextProjection, DoubleByteTextMapsUnitsToBytes)
{
    ExportDoc doc;
    doc.Bytes(Gbk(u"中a文"), kGb2312);
    for (bool byteMaps : {true, false}) {
        ProjectionOptions options;
        options.byteMaps = byteMaps;
        const TextProjection projection(doc.data(), options);
        ASSERT_EQ(projection.Runs().size(), 1u);
        const TextProjection::Run& run = projection.Runs()[0];
        EXPECT_EQ(projection.Text().substr(run.start, run.length), u"中a文");
        std::vector<int32_t> offsets;
        for (uint32_t unit = run.start; unit <= run.start + run.length; ++unit)
            offsets.push_back(projection.ItemOffset(run, unit, 0));
        // Bytes: 中 0-1, a 2, 文 3-4; offsets count from 1. Without maps units count as bytes.
        EXPECT_EQ(offsets, byteMaps ? std::vector<int32_t>({1, 3, 4, 6}) : std::vector<int32_t>({1, 2, 3, 4}));
    }
}

} // namespace
} // namespace vellum::testing
