// The search's reading of lines straight from RVF against the whole read: wherever it gives lines,
// they are the text projection's lines of the document the whole read builds, and a query finds
// the same count, match and context in both.
#include "core/snapshot_document.h"
#include "platform/files.h"
#include "tests/core/rvf_random_document.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/search/search_text_reader.h"
#include "vellum/search/text_matcher.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vellum {
namespace {

namespace fs = std::filesystem;

struct Tally {
    int fast = 0;  // read as lines
    int whole = 0; // left to the whole read
};

// Queries taken from the lines themselves, so that they match: a stretch from the middle of the
// text, one of its first unit, and one that folding must find in another case.
std::vector<std::u16string> QueriesFor(const std::u16string& text)
{
    std::vector<std::u16string> queries{u"a", u"\u4E2D"};
    if (text.size() > 8) {
        queries.push_back(text.substr(text.size() / 2, 3));
        queries.push_back(text.substr(1, 1));
    }
    return queries;
}

void ExpectSameAsWholeRead(const std::string& bytes, Tally& tally)
{
    wenlocke::SnapshotDocument styles;
    std::optional<SearchLines> lines = ReadSearchText(styles.Data, bytes);
    if (!lines) {
        ++tally.whole;
        return;
    }
    ++tally.fast;
    wenlocke::SnapshotDocument doc;
    TRVMemoryStream stream(bytes);
    ASSERT_TRUE(wenlocke::OpenSnapshot(doc, stream)) << "lines from bytes the whole read refuses";
    ProjectionOptions projectionOptions;
    projectionOptions.byteMaps = false;
    const TextProjection projection(doc.Data, projectionOptions);
    ASSERT_EQ(lines->text, projection.Text());
    std::vector<uint32_t> ends;
    for (const TextProjection::Line& line : projection.Lines())
        ends.push_back(line.end);
    ASSERT_EQ(lines->ends, ends);
    for (bool matchCase : {false, true}) {
        MatchOptions options{matchCase};
        options.itemPositions = false;
        const SearchableText whole(doc.Data, options);
        const SearchableLines fast(*lines, options);
        for (const std::u16string& query : QueriesFor(lines->text)) {
            TextMatch wholeFirst;
            TextMatch fastFirst;
            EXPECT_EQ(fast.CountWithFirst(query, fastFirst), whole.CountWithFirst(query, wholeFirst));
            EXPECT_EQ(fastFirst.before, wholeFirst.before);
            EXPECT_EQ(fastFirst.text, wholeFirst.text);
            EXPECT_EQ(fastFirst.after, wholeFirst.after);
        }
    }
}

void ExpectSameForFolder(const fs::path& folder, Tally& tally)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        ExpectSameAsWholeRead(platform::ReadWholeFile(entry.path().string()), tally);
    }
}

TEST(SearchTextReader, SampleSnapshotsAndKeptInputs)
{
    Tally tally;
    ExpectSameForFolder(fs::path(WENLOCKE_SOURCE_DIR) / "sample" / "data3", tally);
    ExpectSameForFolder(fs::path(WENLOCKE_SOURCE_DIR) / "fuzz" / "corpus" / "rvf_fuzz", tally);
    // Both ways are taken, or the comparison proves nothing.
    EXPECT_GT(tally.fast, 0);
    EXPECT_GT(tally.whole, 0);
}

// Text only, in the window's styles and in a UTF-16 and a GBK style, each item's text in the
// form of its style or the other one (converted on reading), paragraphs continued or not, with
// checkpoints, tags and hints, written as RVF.
std::string TextOnlySnapshot(uint64_t seed)
{
    wenlocke::SnapshotDocument doc;
    testing::RandomDocumentBuilder random(doc, seed);
    platform::SeededRandom choose(seed);
    TFontInfo& unicode = doc.Style.TextStyles().Add();
    unicode.StyleName = u"Unicode text";
    unicode.Unicode = true;
    TFontInfo& gbk = doc.Style.TextStyles().Add();
    gbk.StyleName = u"GBK text";
    gbk.Charset = GB2312_CHARSET;
    const int items = choose.Between(0, 40);
    for (int i = 0; i < items; ++i) {
        const int32_t styleNo = choose.Between(0, 7);
        const bool unicodeText = choose.OneIn(2) ? styleNo == testing::kUnicodeStyle : choose.OneIn(4);
        auto item = CreateItemByStyleNo(&doc.Data, styleNo);
        item->ParaNo = choose.OneIn(3) ? -1 : choose.Between(0, 1);
        item->SetUnicodeText(unicodeText);
        if (choose.OneIn(10)) {
            auto cp = std::make_unique<TRVCPInfo>();
            cp->Name = "cp";
            item->SetAttachedCheckpoint(std::move(cp));
        }
        if (choose.OneIn(8))
            item->Tag = RvTag::FromInt(choose.Between(1, 99));
        doc.Data.AppendItem(unicodeText ? random.Utf16(0, 30) : random.Gbk(0, 30), std::move(item));
    }
    TRVMemoryStream stream;
    WriteRvf(doc.Data, stream);
    return stream.Bytes();
}

TEST(SearchTextReader, SeededTextOnlyAndMixedDocuments)
{
    Tally tally;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSameAsWholeRead(TextOnlySnapshot(seed), tally);
        wenlocke::SnapshotDocument mixed;
        testing::RandomDocumentBuilder(mixed, seed).Build();
        TRVMemoryStream stream;
        WriteRvf(mixed.Data, stream);
        ExpectSameAsWholeRead(stream.Bytes(), tally);
        // Cut short at a seeded place: lines only where the whole read reads it all too.
        const std::string whole = TextOnlySnapshot(seed);
        ExpectSameAsWholeRead(whole.substr(0, platform::SeededRandom(seed).Between(0, int(whole.size()))), tally);
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(tally.fast, 150);
    EXPECT_GT(tally.whole, 0);
}

} // namespace
} // namespace vellum
