// The change figures of a row against the row before it, as the list and `log` show them, and
// the per-user cache that keeps them: its key, its file and its refusal of damaged files.
#include "core/change_locate.h"
#include "core/figure_cache.h"
#include "core/figure_text.h"
#include "core/notebook_figures.h"
#include "tests/core/rvf_writer_test_util.h"
#include "vellum/document/break_item_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;
using vellum::writer_test::WriterDoc;

// A snapshot of one paragraph per line, every item in STYLENO.
std::string Snapshot(const std::vector<std::string>& lines, int32_t styleNo = 0)
{
    WriterDoc doc;
    for (const std::string& line : lines)
        doc.Text(line, 0, styleNo);
    return doc.Write();
}

// The same with a horizontal line after the text.
std::string SnapshotWithLine(const std::vector<std::string>& lines)
{
    WriterDoc doc;
    for (const std::string& line : lines)
        doc.Text(line, 0, 0);
    auto rule = std::make_unique<vellum::TRVBreakItemInfo>(&doc.data);
    rule->StyleNo = vellum::rvsBreak;
    doc.Add(std::move(rule), 0);
    return doc.Write();
}

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("wenlocke-figures-" + std::to_string(std::random_device()()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
    std::string Put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream((path / name).string(), std::ios::binary) << bytes;
        return (path / name).string();
    }
};

std::vector<RowFile> Files(const std::vector<std::string>& paths)
{
    std::vector<RowFile> files;
    for (const std::string& path : paths)
        files.push_back({fs::path(path).stem().string(), path, RowSkip::None});
    return files;
}

const std::string kLong(2000, 'x');

TEST(ChangeFigures, RowTextForPairs)
{
    const std::string hello = Snapshot({"Hello world", "second line"});
    const std::string whole = Snapshot({"Hello world"});
    struct Case {
        const char* name;
        std::vector<std::string> snapshots; // oldest first; the last one's row is checked
        std::string text;
        std::string words;
    };
    const Case cases[] = {
        {"oldest", {whole}, "共 11 字", "最早的版本，共 11 字"},
        {"unchanged", {hello, hello}, "无变化", "与上一个版本相比无变化"},
        {"format only", {hello, Snapshot({"Hello world", "second line"}, 1)}, "仅格式", "与上一个版本相比仅格式有变化"},
        {"one word", {whole, Snapshot({"Hello there world"})}, "+6 \u22120", "与上一个版本相比插入 6 字，删除 0 字"},
        {"spaces alone", {hello, Snapshot({"Hello  world", "second\tline"})}, "仅空白",
         "与上一个版本相比仅空白有变化（插入 2 字，删除 1 字）"},
        {"big deletion", {Snapshot({kLong, "kept"}), Snapshot({"kept"})}, "+0 \u22122,001",
         "与上一个版本相比插入 0 字，删除 2,001 字"},
        // The line stands in a paragraph of its own: its line break is one character more.
        {"a line added, the text kept", {hello, SnapshotWithLine({"Hello world", "second line"})},
         "+1 \u22120 字 +1 \u22120 项", "与上一个版本相比插入 1 字，删除 0 字；插入 1 项，删除 0 项（图片、表格、分隔线等）"},
        {"a word and a line added", {whole, SnapshotWithLine({"Hello there world"})}, "+7 \u22120 字 +1 \u22120 项",
         "与上一个版本相比插入 7 字，删除 0 字；插入 1 项，删除 0 项（图片、表格、分隔线等）"},
        {"unreadable", {hello, "not a snapshot at all"}, "无法读取", "无法读取此版本"},
        {"unreadable neighbour", {"not a snapshot at all", hello}, "变化未知", "上一个版本无法读取，变化大小未知"},
        {"cut short", {whole, hello + "not a record\n"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::vector<std::string> paths;
        for (size_t i = 0; i < c.snapshots.size(); ++i)
            paths.push_back(folder.Put("2024010100000" + std::to_string(i) + ".txt", c.snapshots[i]));
        const std::vector<RowFile> files = Files(paths);
        FigureWalker walker(files, nullptr);
        const ChangeFigures figures = walker.Row(files.size() - 1);
        if (std::string(c.name) == "cut short") {
            // What was read is compared, and the row says it was read in part.
            EXPECT_TRUE(figures.partial);
            EXPECT_TRUE(FigureText(figures).ends_with(" 部分可读")) << FigureText(figures);
            continue;
        }
        EXPECT_EQ(FigureText(figures), c.text);
        EXPECT_EQ(FigureWords(figures), c.words);
    }
}

TEST(ChangeFigures, GroupedNumbers)
{
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {100000, "100,000"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(GroupedNumber(number), text);
}

// Walking newest first or oldest first gives the same figures: the kept snapshots never stand in
// for another row's.
TEST(ChangeFigures, WalkOrderDoesNotMatter)
{
    TempFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i)
        paths.push_back(folder.Put("2024010100000" + std::to_string(i) + ".txt",
                                   Snapshot({"line", std::string(size_t(i * 3), 'a')})));
    const std::vector<RowFile> files = Files(paths);
    FigureWalker down(files, nullptr);
    FigureWalker up(files, nullptr);
    std::vector<ChangeFigures> newestFirst(files.size());
    for (size_t i = files.size(); i-- > 0;)
        newestFirst[i] = down.Row(i);
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(up.Row(i), newestFirst[i]) << i;
    // "aaa" became "aaaaaa": the compare replaces the word whole.
    EXPECT_EQ(FigureText(newestFirst[2]), "+6 \u22123");
}

PairKey SomeKey(uint64_t salt)
{
    return {{100 + salt, 1700000000123456789, 0xfeedfacecafebeefULL ^ salt, true}, {200, -5, salt, true}};
}

TEST(FigureCache, FileRoundTripAndRefusals)
{
    std::map<PairKey, ChangeFigures> entries;
    entries[SomeKey(1)] = {120, 3, 2, 1, false, false, true, false, false, false};
    entries[SomeKey(2)] = {0, 0, 0, 0, true, true, false, false, false, false};
    entries[{FileKey{}, SomeKey(3).newer}] = {1234, 0, 0, 0, false, false, false, false, false, true};
    entries[SomeKey(4)] = {2, 1, 0, 0, false, false, false, false, false, false, true};
    const std::string text = FormatFigureCache(entries);
    std::string reason;
    const auto back = ParseFigureCache(text, reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(*back, entries);

    std::string flipped = text;
    flipped[text.find('\n') + 3] ^= 1; // a digit of the first entry
    std::string badFlags = text;
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } refused[] = {
        {"foreign", "something else\n", "不是本程序的缓存文件"},
        {"empty", "", "不是本程序的缓存文件"},
        {"cut", text.substr(0, text.size() - 10), "文件不完整"},
        {"no trailer", text.substr(0, text.rfind("end ")), "文件不完整"},
        {"flipped digit", flipped, "校验和不符"},
        {"appended", text + "1 2 3\n", "文件不完整"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        std::string why;
        EXPECT_FALSE(ParseFigureCache(r.text, why));
        EXPECT_EQ(why, r.reason);
    }
}

// A cache the version before wrote counted formatting alone as unchanged: it is dropped without a
// complaint and written anew at the next save.
TEST(FigureCache, EarlierVersionIsDroppedQuietly)
{
    TempFolder folder;
    const std::string file = folder.Put("figures.txt", "wenlocke change figures 1\nend 0 0\n");
    FigureCache cache(file);
    std::string complaint;
    EXPECT_TRUE(cache.Load(complaint));
    EXPECT_EQ(complaint, "");
    ASSERT_TRUE(cache.Save());
    std::ifstream in(file, std::ios::binary);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "wenlocke change figures 5");
}

TEST(FigureCache, FolderFromEnvironment)
{
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/cache", "/home/u", "/x/cache/wenlocke/"},
        {"/x/cache/", "/home/u", "/x/cache/wenlocke/"},
        {"", "/home/u", "/home/u/.cache/wenlocke/"},
        {"relative", "/home/u", "/home/u/.cache/wenlocke/"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FigureCacheFolder(c.xdg, c.home), c.folder) << c.xdg << " " << c.home;
}

// The second walk takes every row from the cache; a rewritten snapshot misses it; a damaged
// cache file is refused with its line and rebuilt at the next save.
TEST(FigureCache, KeyedByBothFiles)
{
    TempFolder folder;
    const std::vector<std::string> paths = {folder.Put("20240101000000.txt", Snapshot({"one"})),
                                            folder.Put("20240101000001.txt", Snapshot({"one", "two"}))};
    const std::vector<RowFile> files = Files(paths);
    const std::string cacheFile = FigureCacheFile((folder.path / "cache/").string(), folder.path.string());
    std::string complaint;
    {
        FigureCache cache(cacheFile);
        ASSERT_TRUE(cache.Load(complaint));
        FigureWalker walker(files, &cache);
        walker.Row(1);
        walker.Row(0);
        ASSERT_TRUE(cache.Save());
    }
    FigureCache cache(cacheFile);
    ASSERT_TRUE(cache.Load(complaint)) << complaint;
    const PairKey key{KeyOfFile(paths[0]), KeyOfFile(paths[1])};
    ASSERT_TRUE(cache.Find(key));
    EXPECT_EQ(FigureText(*cache.Find(key)), "+4 \u22120");
    // Cached figures are what the cache says, so a planted entry shows it was used.
    cache.Put(key, {77, 7, 0, 0, false, false, false, false, false, false});
    EXPECT_EQ(FigureWalker(files, &cache).Row(1).inserted, 77u);
    folder.Put("20240101000001.txt", Snapshot({"one", "three"}));
    EXPECT_EQ(FigureText(FigureWalker(files, &cache).Row(1)), "+6 \u22120");

    std::ofstream(cacheFile, std::ios::binary | std::ios::app) << "junk";
    FigureCache damaged(cacheFile);
    EXPECT_FALSE(damaged.Load(complaint));
    EXPECT_EQ(complaint, "已忽略缓存文件 " + cacheFile + "：文件不完整");
    EXPECT_FALSE(damaged.Find(key));
    EXPECT_TRUE(damaged.Save());
    FigureCache rebuilt(cacheFile);
    EXPECT_TRUE(rebuilt.Load(complaint));
}

// A snapshot rewritten with bytes of the same size and given its old time back is taken on
// trust, as build tools take files: the planted figures come back. With a time in whole seconds
// (a file system that keeps no finer ones) the file is read again and counted as it is.
TEST(FigureCache, UnchangedSizeAndTimeAreTrustedUnlessTimesAreWholeSeconds)
{
    struct Case {
        const char* name;
        std::chrono::nanoseconds fraction;
        uint64_t inserted;
    };
    const Case cases[] = {
        {"a time with nanoseconds is trusted", std::chrono::nanoseconds(123456789), 77},
        {"a time in whole seconds is not", std::chrono::nanoseconds(0), 4},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::vector<std::string> paths = {folder.Put("20240101000000.txt", Snapshot({"one"})),
                                                folder.Put("20240101000001.txt", Snapshot({"one", "two"}))};
        const auto time = fs::file_time_type(std::chrono::floor<std::chrono::seconds>(fs::last_write_time(paths[1]).time_since_epoch()) -
                                             std::chrono::seconds(60) + c.fraction);
        fs::last_write_time(paths[1], time);
        const std::vector<RowFile> files = Files(paths);
        FigureCache cache("");
        FigureWalker(files, &cache).Row(1);
        cache.Put({KeyOfFile(paths[0]), KeyOfFile(paths[1])}, {77, 0, 0, 0, false, false, false, false, false, false});
        folder.Put("20240101000001.txt", Snapshot({"one", "owt"}));
        fs::last_write_time(paths[1], time);
        EXPECT_EQ(FigureWalker(files, &cache).Row(1).inserted, c.inserted) << c.name;
    }
}

} // namespace
} // namespace wenlocke

namespace wenlocke {
namespace {

// The change the history search's links select: the first whose own side overlaps the text.
TEST(ChangeHoldingText, FirstChangeOverlappingTheText)
{
    TempFolder folder;
    const std::string older = folder.Put("old.txt", Snapshot({"a1", "x", "milk", "b", "c"}));
    const std::string newer = folder.Put("new.txt", Snapshot({"a2", "x", "b", "c", "dd"}));
    const struct {
        std::u16string query;
        bool matchCase;
        bool inserted;
        std::optional<size_t> change;
    } cases[] = {
        {u"milk", false, false, 1}, {u"MILK", false, false, 1}, {u"MILK", true, false, std::nullopt},
        {u"dd", false, true, 2},    {u"a2", false, true, 0},    {u"b", false, false, std::nullopt},
        {u"milk", false, true, std::nullopt}, {u"", false, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeHoldingText(older, newer, c.query, c.matchCase, c.inserted), c.change)
            << std::string(c.query.begin(), c.query.end()) << c.inserted;
}

} // namespace
} // namespace wenlocke
