// The search's reading of lines straight from RVF against the whole read: wherever it gives lines,
// they are the text projection's lines of the document the whole read builds, and a query finds
// the same count, match and context in both.
#include "core/snapshot_document.h"
#include "platform/files.h"
#include "tests/core/rvf_random_document.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/search/search_text_reader.h"
#include "vellum/search/text_fold.h"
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
// checkpoints, tags and hints, written as RVF. EIGHTBITONLY keeps to 8-bit text in 8-bit styles.
std::string TextOnlySnapshot(uint64_t seed, int mostItems = 40, bool eightBitOnly = false)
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
    const int items = choose.Between(0, mostItems);
    for (int i = 0; i < items; ++i) {
        int32_t styleNo = choose.Between(0, 7);
        bool unicodeText = choose.OneIn(2) ? styleNo == testing::kUnicodeStyle : choose.OneIn(4);
        if (eightBitOnly) {
            styleNo = styleNo == testing::kUnicodeStyle ? testing::kUnicodeStyle + 1 : styleNo;
            unicodeText = false;
        }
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

// Lines read in pieces and counted as they come give what the whole read's text gives: the
// count and the first match with its context, in documents of many pieces.
TEST(SearchTextReader, CountedPieceByPieceAsWhole)
{
    int pieces = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string bytes = TextOnlySnapshot(seed, 3000);
        wenlocke::SnapshotDocument doc;
        TRVMemoryStream stream(bytes);
        ASSERT_TRUE(wenlocke::OpenSnapshot(doc, stream));
        ProjectionOptions projectionOptions;
        projectionOptions.byteMaps = false;
        const std::u16string text = TextProjection(doc.Data, projectionOptions).Text();
        std::vector<std::u16string> queries = QueriesFor(text);
        // One from the last part, so that the first match may lie in a later piece.
        if (text.size() > 20)
            queries.push_back(text.substr(text.size() - 12, 2));
        for (bool matchCase : {false, true}) {
            MatchOptions options{matchCase};
            options.itemPositions = false;
            const SearchableText whole(doc.Data, options);
            for (const std::u16string& query : queries) {
                struct Counting final : SearchLinesSink {
                    explicit Counting(LineCounter& counter) : counter(counter) {}
                    void TakeLines(const SearchLines& lines) override
                    {
                        ++calls;
                        counter.TakeLines(lines);
                    }
                    LineCounter& counter;
                    int calls = 0;
                };
                LineCounter counter(query, options);
                counter.Start();
                Counting counting(counter);
                wenlocke::SnapshotDocument styles;
                ASSERT_TRUE(ReadSearchText(styles.Data, bytes, counting));
                pieces = std::max(pieces, counting.calls);
                TextMatch wholeFirst;
                EXPECT_EQ(counter.Count(), whole.CountWithFirst(query, wholeFirst));
                EXPECT_EQ(counter.First().before, wholeFirst.before);
                EXPECT_EQ(counter.First().text, wholeFirst.text);
                EXPECT_EQ(counter.First().after, wholeFirst.after);
            }
        }
    }
    // The documents are long enough to come in several pieces.
    EXPECT_GT(pieces, 2);
}

// Framing that the scanner of text records must read as the state machine does: line ends of
// every kind, empty and odd fields, UTF-16 lines, and the records it leaves to the whole read.
// Wherever lines come, they are the whole read's.
TEST(SearchTextReader, FramingAsTheWholeRead)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string body; // after the version record
        bool lines;
    } cases[] = {
        {"CR LF", "0 1 0 0 0 0\r\nabc\r\n0 1 -1 1 0 0\r\ndef\r\n", true},
        {"lone LF", "0 1 0 0 0 0\nabc\n0 1 -1 1 0 0\ndef\n", true},
        {"lone CR", "0 1 0 0 0 0\rabc\r0 1 0 0 0 0\rxyz", true},
        {"no end after the last line", "0 2 0 0 0 0\r\nabc\r\nxyz", true},
        {"LF CR leaves an empty header", "0 1 0 0 0 0\r\nabc\n\r0 1 0 0 0 0\r\nx\r\n", false},
        {"NUL in a line", "0 1 0 0 0 0\r\nab\0cd\r\n"s, false},
        {"header cut off", "0 1 0 0 0 0\r\nabc\r\n0 1 0 0 0 0\r\n", false},
        {"empty field reads 0", "0 1 0 0 0 0\r\nabc\r\n0  0 0 0 0\r\n0 1 0 0 0 0\r\nx\r\n", true},
        {"minus alone reads 0", "0 1 - 0 0 0\r\nabc\r\n", true},
        {"fields after the tag", "0 1 0 0 0 0 7 junk\r\nabc\r\n", true},
        {"overflow", "0 1 0 0 0 0\r\nabc\r\n0 99999999999 0 0 0 0\r\nabc\r\n", false},
        {"negative line count", "0 1 0 0 0 0\r\nabc\r\n0 -1 0 0 0 0\r\nabc\r\n", false},
        {"no lines", "0 1 0 0 0 0\r\nabc\r\n0 0 -1 1 0 0\r\n0 0 0 0 0 0\r\n0 1 0 0 0 0\r\nx\r\n", true},
        {"letter in a number", "0 1 0 0 0 0\r\nabc\r\n0 1x 0 0 0 0\r\nabc\r\n", false},
        {"style by name", "0 1 0 0 0 0\r\nabc\r\n\"Normal\" 1 0 0 0 0\r\nabc\r\n", false},
        {"UTF-16 lines", "0 1 0 0 0 0\r\nabc\r\n0 2 0 8 0 0\r\nx\0y\0\x29\x20z\0\x29\x20"s, true},
        {"a header right after UTF-16 lines", "0 1 0 8 0 0\r\nx\0\x29\x20" "0 1 0 0 0 0\r\nabc"s, true},
        {"CR LF after UTF-16 lines", "0 1 0 0 0 0\r\nabc\r\n0 1 0 8 0 0\r\nx\0\x29\x20\r\n"s, false},
        {"UTF-16 line ended by U+0000", "0 1 0 0 0 0\r\nabc\r\n0 1 0 8 0 0\r\nx\0\0\0"s, false},
        {"UTF-16 half a unit", "0 1 0 0 0 0\r\nabc\r\n0 1 0 8 0 0\r\nx\0y"s, false},
        {"UTF-16 without CR LF", "0 1 0 0 0 0\r\nabc\r\n0 1 0 8 0 0\nx\0\x29\x20"s, false},
        {"UTF-16 empty lines", "0 1 0 0 0 0\r\nabc\r\n0 2 -1 8 0 0\r\n\x29\x20\x29\x20"s, true},
        {"checkpoint after text", "0 1 0 0 0 0\r\nabc\r\n-2 0 0 0 0 0\r\n0 1 0 0 0 0\r\nx\r\n", true},
        {"version record after text", "0 1 0 0 0 0\r\nabc\r\n-8 1 3\r\n0 1 0 0 0 0\r\nx\r\n", false},
        {"break after text", "0 1 0 0 0 0\r\nabc\r\n-1 1 0 0 0 0\r\n0 0 0\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = "-8 1 3\r\n" + c.body;
        wenlocke::SnapshotDocument styles;
        const bool lines = ReadSearchText(styles.Data, bytes).has_value();
        EXPECT_EQ(lines, c.lines);
        Tally tally;
        ExpectSameAsWholeRead(bytes, tally);
    }
}

// Whether the bytes alone rule a query out, against counting it in the lines: a snapshot is
// passed unread only where the lines hold none, and passing happens, also past bytes that hold
// the query's encoding astride two characters.
struct RuleOutTally {
    int passed = 0;
    int read = 0;
};

void ExpectRuledOutOnlyWhenAbsent(const std::string& bytes, const std::u16string& query, RuleOutTally& tally)
{
    MatchOptions options;
    options.itemPositions = false;
    LineCounter counter(query, options);
    wenlocke::SnapshotDocument styles;
    SearchTextSources sources;
    if (!counter.CanRuleOut() || !ScanSearchTextSources(styles.Data, bytes, sources) || !sources.decodedOnly ||
        counter.MayHold(bytes, sources.codePages)) {
        ++tally.read;
        return;
    }
    ++tally.passed;
    wenlocke::SnapshotDocument fresh;
    const std::optional<SearchLines> lines = ReadSearchText(fresh.Data, bytes);
    ASSERT_TRUE(lines) << "sources scanned where the lines are not read";
    EXPECT_EQ(SearchableLines(*lines, options).CountWithFirst(query, counter.First()), 0u);
}

TEST(SearchTextReader, BytesRuleOutOnlyWhatTheLinesLack)
{
    RuleOutTally tally;
    const std::vector<std::u16string> queries{u"\u504F", u"il \u504F", u"\u4E2D", u"\u3002", u"\uFF0C", u"a\u9F98"};
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string bytes = TextOnlySnapshot(seed, 200, seed % 4 != 0);
        std::vector<std::u16string> all = queries;
        wenlocke::SnapshotDocument styles;
        if (const std::optional<SearchLines> lines = ReadSearchText(styles.Data, bytes)) {
            for (size_t i = 0; i + 1 < lines->text.size() && all.size() < queries.size() + 8; i += 37) {
                all.push_back(lines->text.substr(i, 2));
                // Characters the text holds beside one it may lack: a match needs them all.
                all.push_back(lines->text.substr(i, 3) + u"\u9F98");
            }
        }
        for (const std::u16string& query : all)
            ExpectRuledOutOnlyWhenAbsent(bytes, query, tally);
    }
    // GBK C6 AB is U+504F; in the first line it stands astride B0 C6 and AB A1 and must not
    // count, in the second it is the character.
    const std::string astride = "-8 1 3\r\n0 1 0 0 0 0\r\n\xB0\xC6\xAB\xA1\r\n";
    const std::string aligned = astride + "0 1 0 0 0 0\r\nx\xC6\xAB\r\n";
    const int passedBefore = tally.passed;
    ExpectRuledOutOnlyWhenAbsent(astride, u"\u504F", tally);
    EXPECT_EQ(tally.passed, passedBefore + 1);
    ExpectRuledOutOnlyWhenAbsent(aligned, u"\u504F", tally);
    EXPECT_EQ(tally.passed, passedBefore + 1);
    EXPECT_GT(tally.passed, 20);
    EXPECT_GT(tally.read, 20);
}

// Counts with lines left unmade where the bytes show that they lack one of the query's caseless
// units, beside counting every line: the same count and first match, with fewer lines made.
struct MadeLines final : SearchLinesSink {
    MadeLines(LineCounter& counter, bool marked) : counter(counter), marked(marked) {}
    void TakeLines(const SearchLines& lines) override
    {
        made += lines.ends.size();
        counter.TakeLines(lines);
    }
    uint32_t AllMarks() const override { return marked ? counter.AllMarks() : 0; }
    uint32_t Marks(std::string_view bytes, platform::CodePage codePage, const char*& quietUntil) override
    {
        return counter.Marks(bytes, codePage, quietUntil);
    }
    LineCounter& counter;
    bool marked;
    size_t made = 0;
};

struct MarkTally {
    size_t madeAll = 0;    // lines made without marks
    size_t madeMarked = 0; // with them
    size_t matched = 0;    // queries found
};

void ExpectMarkedAsAll(const std::string& bytes, const std::u16string& query, MarkTally& tally)
{
    for (bool matchCase : {false, true}) {
        MatchOptions options{matchCase};
        options.itemPositions = false;
        size_t counts[2] = {};
        TextMatch firsts[2];
        size_t made[2] = {};
        for (bool marked : {false, true}) {
            LineCounter counter(query, options);
            counter.Start(marked ? std::string_view(bytes) : std::string_view());
            MadeLines sink(counter, marked);
            wenlocke::SnapshotDocument styles;
            if (!ReadSearchText(styles.Data, bytes, sink))
                return;
            counts[marked] = counter.Count();
            firsts[marked] = counter.First();
            made[marked] = sink.made;
        }
        EXPECT_EQ(counts[1], counts[0]);
        EXPECT_EQ(firsts[1].before, firsts[0].before);
        EXPECT_EQ(firsts[1].text, firsts[0].text);
        EXPECT_EQ(firsts[1].after, firsts[0].after);
        EXPECT_LE(made[1], made[0]);
        tally.madeAll += made[0];
        tally.madeMarked += made[1];
        tally.matched += counts[0] > 0;
    }
}

// Queries from the lines: caseless units alone and with what stands around them, stretches
// across items, and whole lines, so that a match needs the units of several items.
std::vector<std::u16string> MarkedQueriesFor(const SearchLines& lines)
{
    // Caseless units, and queries without one that are looked for by their rarest units.
    std::vector<std::u16string> queries{u"\u504F", u"il \u504F", u"\u4E2D\u6587", u"\u9F98", u"\u3002",
                                        u"a",      u"il",         u"IL",             u"\uFF49\uFF4C", u"Qz 7"};
    const std::u16string& text = lines.text;
    for (size_t i = 0; i < text.size() && queries.size() < 24; i += 29) {
        if (!Caseless(text[i]))
            continue;
        queries.push_back(text.substr(i, 1));
        queries.push_back(text.substr(i > 3 ? i - 3 : 0, 7));
    }
    uint32_t start = 0;
    for (size_t n = 0; n < lines.ends.size() && n < 6; ++n) {
        queries.push_back(text.substr(start, lines.ends[n] - start));
        start = lines.ends[n] + 1;
    }
    return queries;
}

TEST(SearchTextReader, LinesLeftUnmadeChangeNoCount)
{
    MarkTally tally;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string bytes = TextOnlySnapshot(seed, 300, seed % 3 != 0);
        wenlocke::SnapshotDocument styles;
        const std::optional<SearchLines> lines = ReadSearchText(styles.Data, bytes);
        if (!lines)
            continue;
        for (const std::u16string& query : MarkedQueriesFor(*lines))
            ExpectMarkedAsAll(bytes, query, tally);
        if (::testing::Test::HasFailure())
            return;
    }
    // Lines were left unmade, and queries were found.
    EXPECT_LT(tally.madeMarked * 2, tally.madeAll);
    EXPECT_GT(tally.matched, 100u);
}

// Lines whose items mark the query's units apart: a match across items is counted only when the
// items that came before the marked one are made too; units astride two characters, a pair
// whose second byte is a line end, and code pages whose text cannot be marked.
TEST(SearchTextReader, MarkedLinesCountAsTheWholeRead)
{
    using namespace std::string_literals;
    // GBK: C6 AB is U+504F, D6 D0 U+4E2D, CE C4 U+6587; B0 C6 and AB A1 hold C6 AB astride.
    const struct {
        const char* name;
        std::string body;
        std::u16string query;
    } cases[] = {
        {"marked item last", "0 1 0 0 0 0\r\nab\r\n0 1 -1 1 0 0\r\ncd\r\n0 1 -1 1 0 0\r\n\xC6\xAB\r\n", u"bcd\u504F"},
        {"marked item first", "0 1 0 0 0 0\r\n\xC6\xAB\r\n0 1 -1 1 0 0\r\nxy\r\n", u"\u504Fxy"},
        {"units in two items", "0 1 0 0 0 0\r\n\xD6\xD0\r\n0 1 -1 1 0 0\r\n\xCE\xC4\r\n", u"\u4E2D\u6587"},
        {"units in two lines", "0 1 0 0 0 0\r\n\xD6\xD0\r\n0 1 0 0 0 0\r\n\xCE\xC4\r\n", u"\u4E2D\u6587"},
        {"astride", "0 1 0 0 0 0\r\n\xB0\xC6\xAB\xA1\r\n0 1 -1 1 0 0\r\n\xC6\xAB\r\n", u"\u504F"},
        {"astride items", "0 1 0 0 0 0\r\nx\xC6\r\n0 1 -1 1 0 0\r\n\xAB\r\n", u"\u504F"},
        {"many quiet lines", "0 1 0 0 0 0\r\nab\r\n0 1 0 0 0 0\r\ncd\r\n0 1 0 0 0 0\r\nab\r\n"
                             "0 1 -1 1 0 0\r\n\xC6\xAB\r\n0 1 0 0 0 0\r\nab\xC6\xAB\r\n", u"ab\u504F"},
        {"two lines a record", "0 2 0 0 0 0\r\nab\r\n\xC6\xAB\r\n0 1 -1 1 0 0\r\nz\r\n", u"\u504Fz"},
        {"empty items", "0 0 0 0 0 0\r\n0 1 -1 1 0 0\r\n\xC6\xAB\r\n0 0 -1 1 0 0\r\n", u"\u504F"},
        {"UTF-16 item in the line", "0 1 0 8 0 0\r\nx\0\x29\x20" "0 1 -1 1 0 0\r\n\xC6\xAB\r\n"s, u"x\u504F"},
        {"UTF-16 item holds the unit", "0 1 0 0 0 0\r\nab\r\n0 1 -1 9 0 0\r\n\x4F\x50\x29\x20"s, u"ab\u504F"},
        {"checkpoint between", "0 1 0 0 0 0\r\nab\r\n-2 0 0 0 0 0\r\n0 1 -1 1 0 0\r\n\xC6\xAB\r\n", u"b\u504F"},
        // Queries without a caseless unit. GBK A3 F3 is a full-width s, A3 D6 a full-width V;
        // 81 56 is a character whose second byte is a V.
        {"letters across items", "0 1 0 0 0 0\r\nser\r\n0 1 -1 1 0 0\r\nver\r\n", u"server"},
        {"full-width letters", "0 1 0 0 0 0\r\n\xA3\xF3" "er\xA3\xD6\r\n0 1 -1 1 0 0\r\ner\r\n", u"server"},
        {"a letter as a second byte", "0 1 0 0 0 0\r\n\x81\x56\r\n0 1 0 0 0 0\r\nv\r\n", u"v"},
        {"cases apart", "0 1 0 0 0 0\r\nSeRvEr\r\n0 1 0 0 0 0\r\nserver\r\n", u"SERVER"},
        {"a unit everywhere", "0 1 0 0 0 0\r\n" + std::string(400, 'e') + "\r\n0 1 0 0 0 0\r\nxe\r\n", u"xe"},
        {"every unit everywhere", "0 1 0 0 0 0\r\n" + std::string(400, 'e') + "\r\n0 0 0 0 0 0\r\n0 1 -1 1 0 0\r\ne\r\n",
         u"ee"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = "-8 1 3\r\n" + c.body;
        MarkTally tally;
        ExpectMarkedAsAll(bytes, c.query, tally);
        // Each case reads as lines, and the whole read counts the same.
        ASSERT_GT(tally.madeAll, 0u);
        wenlocke::SnapshotDocument doc;
        TRVMemoryStream stream(bytes);
        ASSERT_TRUE(wenlocke::OpenSnapshot(doc, stream));
        MatchOptions options;
        options.itemPositions = false;
        LineCounter counter(c.query, options);
        counter.Start(bytes);
        wenlocke::SnapshotDocument styles;
        ASSERT_TRUE(ReadSearchText(styles.Data, bytes, counter));
        EXPECT_EQ(counter.Count(), SearchableText(doc.Data, options).Count(c.query));
    }
}

// Header lines repeat, and the scanner takes a line it has read before as it was then: lines
// that agree in their first bytes and differ later, lines past the length it keeps, the same
// line under different line ends, and text lines whose ends fall at the edges of the 64-byte
// words in which line ends are found.
TEST(SearchTextReader, RepeatedHeadersAndLongLinesAsTheWholeRead)
{
    using namespace std::string_literals;
    const auto record = [](const std::string& header, const std::string& text) { return header + "\r\n" + text + "\r\n"; };
    std::vector<std::pair<std::string, std::string>> cases;
    {
        std::string body;
        for (int i = 0; i < 12; ++i)
            body += record(i % 3 == 0 ? "0 1 0 0 0 0" : i % 3 == 1 ? "1 1 -1 1 0 0" : "0 1 -1 1 0 0", "x" + std::to_string(i));
        cases.emplace_back("three kinds in turn", body);
    }
    {
        std::string body;
        for (int i = 0; i < 12; ++i)
            body += record("0 1 0 0 0 " + std::to_string(i % 2 ? 7 : 70000), "t" + std::to_string(i));
        cases.emplace_back("tags apart after the first bytes", body);
    }
    {
        std::string body;
        for (int i = 0; i < 10; ++i)
            body += record(i % 2 ? "0 1 -1 1 0 1234567890" : "0 1 -1 1 0 1234567891", "long " + std::to_string(i));
        cases.emplace_back("longer than kept", body);
    }
    cases.emplace_back("same header, other ends", "0 1 0 0 0 0\r\nab\r\n0 1 0 0 0 0\nab\n0 1 0 0 0 0\rab\r0 1 0 0 0 0\r\nz\r\n");
    cases.emplace_back("a known header then a bad one", record("0 1 0 0 0 0", "a") + record("0 1 0 0 0 0", "b") +
                                                            record("0 1 0 0 0 0x", "c"));
    cases.emplace_back("a known header with no line left", record("0 1 0 0 0 0", "a") + "0 1 0 0 0 0\r\n");
    for (size_t length : {46, 47, 48, 49, 50, 62, 63, 64, 65, 126, 127, 128, 129}) {
        std::string text(length, 'q');
        text[length / 2] = 'Q';
        cases.emplace_back("text of " + std::to_string(length), record("0 1 0 0 0 0", text) + record("0 1 -1 1 0 0", text));
        std::string nul = text;
        nul[length - 1] = '\0';
        cases.emplace_back("NUL at the end of " + std::to_string(length), record("0 1 0 0 0 0", text) + record("0 1 0 0 0 0", nul));
    }
    Tally tally;
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        ExpectSameAsWholeRead("-8 1 3\r\n" + body, tally);
    }
    // All but those with a NUL in a line and the two cut short are read as lines.
    EXPECT_EQ(tally.fast + 15, int(cases.size()));
    // Header lines apart only in their eleventh byte, without the options field: a paragraph
    // started (-000000 reads 0) and one continued.
    const std::string late = "-8 1 1\r\n" + record("0 1 -000000 0 0", "a") + record("0 1 -000001 0 0", "b") +
                             record("0 1 -000000 0 0", "c") + record("0 1 -000001 0 0", "d");
    ExpectSameAsWholeRead(late, tally);
    wenlocke::SnapshotDocument styles;
    const std::optional<SearchLines> lines = ReadSearchText(styles.Data, late);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->ends.size(), 2u);
}

} // namespace
} // namespace vellum
