// wenlocke-cli diff: golden outputs on the sample's revision pairs, the rule that the marked
// text gives back both snapshots' text on every pair of neighbouring sample snapshots, exit
// codes and the warning for a snapshot read only in part.
#include "tests/golden_file.h"
#include "tests/core/rvf_writer_test_util.h"
#include "tests/tools/cli_run.h"
#include "tests/vellum/compare/compare_test_util.h"
#include "tests/vellum/export/rtf_revision_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using wenlocke::testing::RunCli;
using wenlocke::testing::TempFile;

const std::string kSampleDir = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3";

std::string Quoted(const std::filesystem::path& file)
{
    return "'" + file.string() + "'";
}

// The snapshots of each notebook folder, oldest first.
std::map<std::string, std::vector<std::filesystem::path>> SampleNotebooks()
{
    std::map<std::string, std::vector<std::filesystem::path>> notebooks;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSampleDir))
        if (entry.is_regular_file())
            notebooks[entry.path().parent_path().filename().string()].push_back(entry.path());
    for (auto& [name, files] : notebooks)
        std::sort(files.begin(), files.end());
    return notebooks;
}

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

TEST(CliDiffGolden, RevisionPairs)
{
    const std::string dir = kSampleDir + "/3002/";
    struct Pair {
        const char* older;
        const char* newer;
        const char* nonText; // the summary line on stderr
    };
    const Pair pairs[] = {
        {"20240321090000", "20240321093000",
         "wenlocke-cli diff: non-text items: marker +1, picture -1 +1\n"},
        {"20240321093000", "20240321100000", ""},
        // A price changed in the table and a row added to it.
        {"20240321100000", "20240321140000", ""},
        // Two paragraphs swapped, the picture swapped back.
        {"20240321140000", "20240321150000", "wenlocke-cli diff: non-text items: picture -1 +1\n"},
        // A paragraph moved to the end with a word changed inside it.
        {"20240321150000", "20240321160000", ""},
        // A column added: the table is replaced whole.
        {"20240321160000", "20240321170000", "wenlocke-cli diff: non-text items: table -1 +1\n"},
    };
    for (const auto& [older, newer, nonText] : pairs) {
        const std::string args = Quoted(dir + older + ".txt") + " " + Quoted(dir + newer + ".txt");
        const auto text = RunCli("diff " + args);
        EXPECT_EQ(text.exitCode, 1) << text.err;
        EXPECT_EQ(text.err, nonText);
        const std::string name = std::string("compare/expected/3002_") + older + "_" + newer;
        wenlocke::testing::ExpectGoldenFile(name + ".txt", text.out);
        const auto json = RunCli("diff --json " + args);
        EXPECT_EQ(json.exitCode, 1) << json.err;
        EXPECT_EQ(json.err, "");
        wenlocke::testing::ExpectGoldenFile(name + ".json", json.out);
        const auto context = RunCli("diff --context 1 " + args);
        EXPECT_EQ(context.exitCode, 1) << context.err;
        wenlocke::testing::ExpectGoldenFile(name + "_context1.txt", context.out);
    }
}

// Dropping the insertions and unwrapping the deletions gives the older snapshot's text as
// `text` writes it (line feeds for CR LF); the reverse gives the newer one's.
TEST(CliDiff, MarkedTextRebuildsEveryNeighbouringSamplePair)
{
    int pairs = 0;
    for (const auto& [name, files] : SampleNotebooks()) {
        for (size_t i = 0; i + 1 < files.size(); ++i) {
            const auto run = RunCli("diff " + Quoted(files[i]) + " " + Quoted(files[i + 1]));
            const std::string olderText = WithoutCarriageReturns(RunCli("text " + Quoted(files[i])).out);
            const std::string newerText = WithoutCarriageReturns(RunCli("text " + Quoted(files[i + 1])).out);
            EXPECT_EQ(run.exitCode, olderText == newerText ? 0 : 1) << files[i] << run.err;
            EXPECT_EQ(vellum::compare::testing::Unmark(run.out, true), olderText) << files[i];
            EXPECT_EQ(vellum::compare::testing::Unmark(run.out, false), newerText) << files[i + 1];
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 30);
}

// TEXT without its empty lines: a table ends its paragraph in RTF where `text` writes a line
// feed, and the comparison shows lost empty paragraphs as one break.
std::string WithoutEmptyLines(const std::string& text)
{
    std::string out;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        if (end > start)
            out += text.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out;
}

// The RTF with tracked changes, read back, gives the newer snapshot's text with every change
// accepted and the older one's with every change rejected, on the neighbouring sample pairs;
// two pairs are kept whole (pictures, a list item, a table with a cell changed and a row added).
TEST(CliDiff, RevisionRtfReadsBackAsBothSnapshots)
{
    // What the comparison document cannot give back: a table replaced whole is its word
    // 〔表格〕, and text lost in a style the newer sheet holds in another charset is written in
    // that charset.
    const std::set<std::string> notCarried = {"3002/20240321160000.txt", "3001/20240320091500.txt"};
    int pairs = 0;
    for (const auto& [name, files] : SampleNotebooks()) {
        for (size_t i = 0; i + 1 < files.size(); ++i) {
            if (notCarried.count(name + "/" + files[i].filename().string()))
                continue;
            const auto run = RunCli("diff --rtf " + Quoted(files[i]) + " " + Quoted(files[i + 1]));
            const std::string olderText = WithoutCarriageReturns(RunCli("text " + Quoted(files[i])).out);
            const std::string newerText = WithoutCarriageReturns(RunCli("text " + Quoted(files[i + 1])).out);
            EXPECT_EQ(run.exitCode, olderText == newerText ? 0 : 1) << files[i] << run.err;
            const vellum::testing::RevisionTexts texts = vellum::testing::ReadRevisionTexts(run.out);
            EXPECT_EQ(WithoutEmptyLines(texts.accepted), WithoutEmptyLines(newerText)) << files[i + 1];
            EXPECT_EQ(WithoutEmptyLines(texts.rejected), WithoutEmptyLines(olderText)) << files[i];
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 30);
    const std::string dir = kSampleDir + "/3002/";
    for (const auto& [older, newer] : {std::pair{"20240321090000", "20240321093000"},
                                       std::pair{"20240321100000", "20240321140000"}}) {
        TempFile out("");
        const auto run = RunCli("diff " + Quoted(dir + older + ".txt") + " " + Quoted(dir + newer + ".txt") +
                                " --rtf -o " + Quoted(out.path.string()));
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.out, "");
        std::ifstream in(out.path, std::ios::binary);
        const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        wenlocke::testing::ExpectGoldenFile(std::string("compare/expected/3002_") + older + "_" + newer + ".rtf", rtf);
    }
}

// The web page of a sample pair with a moved paragraph, pictures swapped, a list item and a
// table cell changed is kept whole; written to stdout without -o.
TEST(CliDiff, HtmlPageOfASamplePair)
{
    const std::string dir = kSampleDir + "/3002/";
    const auto run = RunCli("diff --html " + Quoted(dir + "20240321090000.txt") + " " + Quoted(dir + "20240321093000.txt"));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "");
    wenlocke::testing::ExpectGoldenFile("compare/expected/3002_20240321090000_20240321093000.html", run.out);
}

TEST(CliDiff, SameSnapshotAndFailures)
{
    const std::string file = Quoted(kSampleDir + "/3002/20240321090000.txt");
    const auto same = RunCli("diff --json " + file + " " + file);
    EXPECT_EQ(same.exitCode, 0);
    const auto sameInContext = RunCli("diff --context 3 " + file + " " + file);
    EXPECT_EQ(sameInContext.exitCode, 0);
    EXPECT_EQ(sameInContext.out, "");
    EXPECT_EQ(same.out, "{\"same\": true, \"inserted\": 0, \"deleted\": 0, \"changes\": []}\n");

    const auto missing = RunCli("diff /nonexistent/a.rvf " + file);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Cannot open file"), std::string::npos) << missing.err;
    EXPECT_TRUE(missing.out.empty());
    for (const char* args : {"diff", "diff A", "diff A B C", "diff A B --json --json", "diff A B --bogus",
                             "diff A B --context", "diff A B --context -1", "diff A B --context x",
                             "diff A B --context 1 --context 2", "diff A B --json --context 1",
                             "diff A B --rtf --html", "diff A B --rtf --json", "diff A B --html --context 1",
                             "diff A B -o out.rtf", "diff A B --rtf -o"}) {
        const auto run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.err.find("usage: wenlocke-cli diff OLD NEW"), std::string::npos) << args;
    }

    // A snapshot broken after its first record is compared as far as it was read.
    TempFile broken("-8 1 0\n0 1 0 0 0 0\nabc\nnot a record\n");
    TempFile whole("-8 1 0\n0 1 0 0 0 0\nabd\n");
    const auto partial = RunCli("diff " + Quoted(broken.path) + " " + Quoted(whole.path));
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_EQ(partial.out, "[-abc-]{+abd+}");
    EXPECT_NE(partial.err.find("not a complete RVF document"), std::string::npos) << partial.err;
}

// With --formatting the text report shows where formatting alone changed, in context too, and
// exits as the JSON form does.
TEST(CliDiff, FormattingIsMarkedInTheText)
{
    const auto paragraphs = [](int32_t styleNo) {
        vellum::writer_test::WriterDoc doc;
        doc.Text("kept as it was", 0, 0);
        doc.Text("now a heading", 0, styleNo);
        return doc.Write();
    };
    TempFile older(paragraphs(0));
    TempFile newer(paragraphs(1));
    const std::string pair = Quoted(older.path) + " " + Quoted(newer.path);
    const auto marked = RunCli("diff --formatting " + pair);
    EXPECT_EQ(marked.exitCode, 1);
    EXPECT_TRUE(marked.out.starts_with("kept as it was\n{~now a heading~}<")) << marked.out;
    EXPECT_NE(marked.out.find("bold"), std::string::npos) << marked.out;
    const auto inContext = RunCli("diff --formatting --context 0 " + pair);
    EXPECT_EQ(inContext.exitCode, 1);
    EXPECT_TRUE(inContext.out.starts_with("@@ paragraph 2 @@\n{~now a heading~}<")) << inContext.out;
    const auto plain = RunCli("diff " + pair);
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, "kept as it was\nnow a heading");
}

// The comparison's options on small pairs: what each switch lets pass, counted on stderr and in
// the JSON, and the unit each --by marks; one golden file lists every run.
TEST(CliDiffGolden, IgnoreSwitchesAndUnits)
{
    // One paragraph per line, as GBK text.
    const auto snapshot = [](const std::vector<const char*>& lines) {
        std::string rvf = "-8 1 0\n";
        for (const char* line : lines)
            rvf += "0 1 0 0 0 0\n" + platform::Utf8ToCodePage(line, platform::kCodePageGbk) + "\n";
        return rvf;
    };
    // The same text, its second paragraph in STYLENO (1 is bold).
    const auto styled = [](int32_t styleNo) {
        vellum::writer_test::WriterDoc doc;
        doc.Text("plain text", 0, 0);
        doc.Text("now bold", 0, styleNo);
        return doc.Write();
    };
    const struct {
        const char* name;
        std::string older;
        std::string newer;
        std::vector<const char*> runs;
    } pairs[] = {
        {"spaces", snapshot({"标点 与 空格", "a b"}), snapshot({"标点与空格", "a  b c"}),
         {"", "--ignore-space", "--ignore-space --json"}},
        {"widths", snapshot({"你好，世界；ＡＢＣ１２３。"}), snapshot({"你好,世界;ABC123."}),
         {"", "--ignore-width", "--ignore-width --ignore-space --json"}},
        {"format", styled(0), styled(1), {"--formatting", "--formatting --ignore-format", "--ignore-format --json"}},
        {"units", snapshot({"我们今天去公园 colour"}), snapshot({"我们明天去公园 color"}),
         {"", "--by char", "--by word", "--by paragraph"}},
    };
    std::string report;
    for (const auto& pair : pairs) {
        TempFile older(pair.older);
        TempFile newer(pair.newer);
        for (const char* switches : pair.runs) {
            const auto run = RunCli("diff " + std::string(switches) + (*switches ? " " : "") + Quoted(older.path) +
                                    " " + Quoted(newer.path));
            report += "== " + std::string(pair.name) + ": diff " + switches + "\n" + run.out + "\n-- stderr\n" +
                      run.err + "-- exit " + std::to_string(run.exitCode) + "\n";
        }
    }
    wenlocke::testing::ExpectGoldenFile("compare/expected/diff_switches.txt", report);
}

// Switches given twice, a unit --by does not name and a --by without one are usage errors.
TEST(CliDiff, OptionUsageErrors)
{
    const struct {
        const char* args;
        const char* named; // the argument the message names
    } cases[] = {
        {"diff A B --ignore-space --ignore-space", "\"--ignore-space\""},
        {"diff A B --ignore-width --ignore-width", "\"--ignore-width\""},
        {"diff A B --ignore-format --ignore-format", "\"--ignore-format\""},
        {"diff A B --by sentence", "\"sentence\""},
        {"diff A B --by", "\"--by\""},
        {"diff A B --by char --by word", "\"--by\""},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find("usage: wenlocke-cli diff OLD NEW"), std::string::npos) << c.args;
    }
}

} // namespace
