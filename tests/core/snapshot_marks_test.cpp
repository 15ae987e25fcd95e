// The marks file: what is written reads back exactly, whatever bytes a notebook id or note holds;
// a damaged, cut or foreign file is refused whole with its reason and kept aside at the next
// save; notes are clipped; the folder follows XDG_DATA_HOME.
#include "core/snapshot_marks.h"

#include "tests/platform/temp_folder.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace wenlocke {
namespace {

// Opens the file in binary mode so that every byte, including a line feed or a carriage return,
// comes back exactly as it was written.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A file as this program writes it, around BODY (entry lines), with COUNT in its end line.
std::string Sealed(const std::string& body, size_t count)
{
    // The checksum is XXH3 64 of the header and all entry lines together, written in decimal. Any
    // changed byte above the end line therefore changes the sum, while a wrong count alone leaves
    // the sum valid.
    const std::string text = "wenlocke marks 1\n" + body;
    return text + "end " + std::to_string(count) + ' ' + std::to_string(XXH3_64bits(text.data(), text.size())) + '\n';
}

TEST(SnapshotMarksTest, WrittenMarksReadBack)
{
    // The keys mix plain ids with ids holding a space, a backslash, a tab and a DEL byte. The
    // notes mix empty, multibyte, escape-like and raw high-byte text, so every escaping rule is
    // exercised.
    const MarkMap marks = {
        {{"1001", "20240311081502"}, {true, ""}},
        {{"1001", "20240316095844"}, {false, "初稿 完成"}},
        {{"1002", "20240101000000"}, {true, "a\\b c\\sd"}},
        {{"n 1\\x", "20240101000000"}, {true, "\xC4\xE3"}},
        {{"g\tb\x7F", "19991231235959"}, {false, "x"}},
    };
    // Entries come out sorted by notebook and then by stamp in byte order, so the digit ids come
    // before "g…" and "n…". A space becomes \s, a backslash becomes \\, a tab or DEL becomes \xNN,
    // and high bytes stay as they are. The text is compared only up to "end " so that the checksum
    // need not be written out here.
    const std::string text = FormatMarks(marks);
    // Spaces and backslashes are escaped, other bytes kept.
    EXPECT_EQ(text.substr(0, text.rfind("end ")), "wenlocke marks 1\n"
                                                  "1001 20240311081502 1 \n"
                                                  "1001 20240316095844 0 初稿\\s完成\n"
                                                  "1002 20240101000000 1 a\\\\b\\sc\\\\sd\n"
                                                  "g\\x09b\\x7F 19991231235959 0 x\n"
                                                  "n\\s1\\\\x 20240101000000 1 \xC4\xE3\n");
    std::string reason;
    // The parse must give back the very map that was formatted; REASON is only filled when it
    // fails.
    const auto read = ParseMarks(text, reason);
    ASSERT_TRUE(read) << reason;
    EXPECT_EQ(*read, marks);

    platform::testing::TempFolder folder;
    // The file sits in a subfolder that does not exist yet, so Save has to create it before
    // writing.
    SnapshotMarks store(folder / "sub/marks.txt");
    std::string complaint;
    // A missing file is no error; it loads as an empty set of marks.
    EXPECT_TRUE(store.Load(complaint)); // a missing file holds no marks
    for (const auto& [key, mark] : marks)
        EXPECT_TRUE(store.Set(key.notebook, key.stamp, mark));
    // A default mark (no star, empty note) removes the entry instead of storing it, so Find later
    // returns the default.
    EXPECT_TRUE(store.Set("1001", "20240311081502", {})); // an empty mark goes
    // A 13-digit stamp and an empty notebook are both refused, and nothing is stored for them.
    EXPECT_FALSE(store.Set("1001", "2024031108150", {true, ""}));
    EXPECT_FALSE(store.Set("", "20240311081502", {true, ""}));
    ASSERT_TRUE(store.Save(reason)) << reason;
    SnapshotMarks again(folder / "sub/marks.txt");
    ASSERT_TRUE(again.Load(complaint)) << complaint;
    EXPECT_EQ(again.Find("1001", "20240311081502"), SnapshotMark());
    EXPECT_EQ(again.Find("1001", "20240316095844"), (SnapshotMark{false, "初稿 完成"}));
    const std::map<std::string, SnapshotMark> expected = {{"20240101000000", {true, "a\\b c\\sd"}}};
    // OfNotebook matches the notebook exactly, so "100" finds nothing although "1001" and "1002"
    // begin with it.
    EXPECT_EQ(again.OfNotebook("1002"), expected);
    EXPECT_TRUE(again.OfNotebook("100").empty());
}

TEST(SnapshotMarksTest, DamagedFilesAreRefusedWhole)
{
    const std::string good = "1001 20240311081502 1 note\n";
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "不是本程序的标记文件"},
        {"another program's", "[view]\ndark=1\n", "不是本程序的标记文件"},
        {"cut before its end line", Sealed(good, 1).substr(0, 45), "文件不完整"},
        {"no final line feed", Sealed(good, 1).substr(0, Sealed(good, 1).size() - 1), "文件不完整"},
        {"a changed byte", [&] { std::string t = Sealed(good, 1); t[20] = '9'; return t; }(), "校验和不符"},
        {"no checksum", "wenlocke marks 1\n" + good + "end 1\n", "校验和不符"},
        {"a wrong count", Sealed(good, 2), "条目数不符"},
        {"a short stamp", Sealed("1001 2024031108150 1 note\n", 1), "第 2 行无法识别"},
        {"a star of 2", Sealed("1001 20240311081502 2 note\n", 1), "第 2 行无法识别"},
        {"a fifth field", Sealed(good + "1001 20240311081503 1 a b\n", 2), "第 3 行无法识别"},
        {"an empty mark", Sealed("1001 20240311081502 0 \n", 1), "第 2 行无法识别"},
        {"an empty notebook", Sealed(" 20240311081502 1 \n", 1), "第 2 行无法识别"},
        {"a bad escape", Sealed("1001 20240311081502 1 a\\q\n", 1), "第 2 行无法识别"},
        {"an escaped printable", Sealed("1001 20240311081502 1 a\\x41\n", 1), "第 2 行无法识别"},
        {"a bare tab", Sealed("1001 20240311081502 1 a\tb\n", 1), "第 2 行无法识别"},
        {"a twice marked snapshot", Sealed(good + good, 2), "第 3 行无法识别"},
        {"entries out of order", Sealed(good + "1000 20240311081502 1 note\n", 2), "第 3 行无法识别"},
        {"a note too long", Sealed("1001 20240311081502 1 " + std::string(301, 'a') + "\n", 1), "第 2 行无法识别"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(ParseMarks(c.text, reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    std::string reason;
    // The same entry, sealed correctly, parses, so each failure above comes from its single flaw.
    EXPECT_TRUE(ParseMarks(Sealed(good, 1), reason)) << reason;
}

// A refused file is never trusted and never lost: the next save moves it aside.
TEST(SnapshotMarksTest, RefusedFileIsKeptAside)
{
    platform::testing::TempFolder folder;
    // One entry but a count of 3: the checksum holds and the count does not.
    const std::string damaged = Sealed("1001 20240311081502 1 note\n", 3);
    const std::string path = folder.Write("marks.txt", damaged);
    SnapshotMarks store(path);
    std::string complaint;
    // Loading fails, the complaint names the path and the reason, and the store starts with no
    // marks.
    EXPECT_FALSE(store.Load(complaint));
    EXPECT_EQ(complaint, "已忽略标记文件 " + path + "：条目数不符");
    EXPECT_EQ(store.Find("1001", "20240311081502"), SnapshotMark());
    ASSERT_TRUE(store.Set("1002", "20240101000000", {true, ""}));
    std::string reason;
    // Saving after a refused load first moves the old file, byte for byte, to ".damaged". It then
    // writes a fresh sealed file holding only the new entries.
    ASSERT_TRUE(store.Save(reason)) << reason;
    EXPECT_EQ(ReadAll(path + ".damaged"), damaged);
    EXPECT_EQ(ReadAll(path), Sealed("1002 20240101000000 1 \n", 1));

    const std::string folderPath = folder / "folder";
    // A folder standing at the file's path is refused too. Only the part before the full-width
    // colon is checked, since the reason after it is not fixed here.
    std::filesystem::create_directories(folderPath + "/marks.txt");
    SnapshotMarks notAFile(folderPath + "/marks.txt");
    EXPECT_FALSE(notAFile.Load(complaint));
    EXPECT_EQ(complaint.substr(0, complaint.find("：")), "已忽略标记文件 " + folderPath + "/marks.txt");
}

TEST(SnapshotMarksTest, NotesAreClipped)
{
    const struct {
        std::string given;
        std::string note;
    } cases[] = {
        {"  初稿 ", "初稿"},
        {"a\nb\r\tc", "a b  c"},
        {"\n \t", ""},
        {std::string(300, 'a'), std::string(300, 'a')},
        {std::string(301, 'a'), std::string(300, 'a')},
        // 100 three-byte characters fill 300 bytes; the 101st is left out whole.
        {[] { std::string t; for (int i = 0; i < 101; ++i) t += "字"; return t; }(),
         [] { std::string t; for (int i = 0; i < 100; ++i) t += "字"; return t; }()},
        {std::string(299, 'a') + "字", std::string(299, 'a')},
        {std::string(298, 'a') + " 字", std::string(298, 'a')},
    };
    // ClippedNote trims surrounding whitespace and turns each inner \n, \r or \t into one space,
    // so "\r\t" gives two spaces. It then cuts to 300 bytes without splitting a UTF-8 character.
    // With 298 'a's plus " 字", the character is dropped whole and the trailing space is trimmed.
    for (const auto& c : cases)
        EXPECT_EQ(ClippedNote(c.given), c.note) << c.given;
}

// With 40 kept, the snapshot with 35 newer than it goes after 5 more saves, with 34 after 6.
TEST(SnapshotMarksTest, DroppedSoonCountsTheSavesLeft)
{
    const struct {
        size_t rowFromNewest;
        std::optional<int32_t> kept;
        bool soon;
    } cases[] = {
        {0, 40, false}, {34, 40, false}, {35, 40, true}, {39, 40, true}, {60, 40, true},
        {0, 5, true},   {0, 6, false},   {3, 1, true},   {3, 0, false},  {3, -2, false},
        {3, std::nullopt, false},
    };
    // DroppedSoon is true when a positive KEPT leaves five or fewer saves: 35 + 6 > 40 is soon,
    // while 34 + 6 = 40 is not. A zero, negative or absent limit is never soon. The value -99 only
    // labels the absent limit in the message.
    for (const auto& c : cases)
        EXPECT_EQ(DroppedSoon(c.rowFromNewest, c.kept), c.soon) << c.rowFromNewest << " of " << c.kept.value_or(-99);
}

TEST(SnapshotMarksTest, FolderFollowsXdgDataHome)
{
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data", "/home/u", "/data/wenlocke/"},
        {"/data/", "/home/u", "/data/wenlocke/"},
        {"relative", "/home/u", "/home/u/.local/share/wenlocke/"},
        {"", "/home/u", "/home/u/.local/share/wenlocke/"},
        {"", "", ""},
    };
    // XDG_DATA_HOME counts only when it is absolute, and a trailing slash is not doubled.
    // Otherwise the folder falls back to HOME/.local/share/wenlocke/, and with neither set it is
    // empty.
    for (const auto& c : cases)
        EXPECT_EQ(MarksFolder(c.xdg, c.home), c.folder) << c.xdg << " " << c.home;
    EXPECT_EQ(MarksFile("/data/wenlocke/"), "/data/wenlocke/marks.txt");
    // An empty folder gives an empty file path, not a bare "marks.txt".
    EXPECT_EQ(MarksFile(""), "");
}

} // namespace
} // namespace wenlocke
