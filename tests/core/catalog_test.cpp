// The group and notebook readers, snapshot folders, row texts and stamps.
#include "core/catalog.h"

#include "platform/codepage.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"

namespace wenlocke {
namespace {

// Encodes UTF-8 test text as GBK bytes, the form the readers pass names through in.
std::string G(std::string_view utf8)
{
    return platform::Utf8ToCodePage(utf8, platform::kCodePageGbk);
}

using platform::testing::TempFolder;

// One read's outcome: the rows the sink received before any stop, together with the message of
// what stopped it.
struct ReadResult {
    std::vector<std::string> texts;
    std::vector<std::string> ids;
    std::vector<TFileInfo> infos;
    std::string error; // empty when reading finished
};

// Runs a reader with a sink that records each row's text, id and whole info. A thrown
// std::exception becomes the error text, so rows sent before the throw are kept beside it.
ReadResult Collect(const std::function<void(const RowSink&)>& read)
{
    ReadResult result;
    try {
        read([&result](const CatalogRow& row) {
            result.texts.push_back(row.Text);
            result.ids.push_back(row.Info.Id);
            result.infos.push_back(row.Info);
        });
    } catch (const std::exception& error) {
        result.error = error.what();
    }
    return result;
}

ReadResult Groups(const std::string& text)
{
    return Collect([&](const RowSink& sink) { ReadGroupLines(text, sink); });
}

ReadResult Notebooks(const std::string& text, const TFileInfo& group)
{
    return Collect([&](const RowSink& sink) { ReadNotebookLines(text, group, sink); });
}

// Builds a group with an empty name and the given id. MakeFileInfo keeps ids of up to 100 bytes
// unchanged.
ReadResult Notebooks(const std::string& text, const std::string& groupId)
{
    return Notebooks(text, MakeFileInfo("", groupId));
}

using Strings = std::vector<std::string>;

// A line needs two fields. The second becomes the row text with the suffix appended, and later
// fields are ignored. The first line short of that, blank ones included, throws "List index out of
// bounds (1)" after the rows before it. Empty text gives no rows and no error.
TEST(GroupList, RowsErrorsAndWhereReadingStops)
{
    struct Case {
        std::string text;
        Strings texts, ids;
        std::string error;
    };
    const std::string suffix = "(\xB7\xD6\xD7\xE9)"; // "(分组)"
    const Case cases[] = {
        {"g1," + G("家庭") + "\r\n", {G("家庭") + suffix}, {"g1"}, ""},
        {"g1,a,extra\r\ng2,b", {"a" + suffix, "b" + suffix}, {"g1", "g2"}, ""},
        {"g1,a\r\n\r\ng2,b\r\n", {"a" + suffix}, {"g1"}, "List index out of bounds (1)"},
        {"g1,a\r\ng2\r\ng3,c\r\n", {"a" + suffix}, {"g1"}, "List index out of bounds (1)"},
        {"  \r\n", {}, {}, "List index out of bounds (1)"},
        {"", {}, {}, ""},
        {",,g1,,a,", {"a" + suffix}, {"g1"}, ""},
    };
    for (const Case& c : cases) {
        ReadResult result = Groups(c.text);
        EXPECT_EQ(result.texts, c.texts) << c.text;
        EXPECT_EQ(result.ids, c.ids) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}

// Field 0 is compared with the group id after trimming and case-sensitively, so "G1" is skipped
// and "g1 " matches. Field 1 gives the id and field 2 the text. The error's number is a field
// index the stopping line lacks, which is 0 for a blank line.
TEST(NotebookList, RowsErrorsAndWhereReadingStops)
{
    struct Case {
        std::string text;
        std::string group;
        Strings texts, ids;
        std::string error;
    };
    const Case cases[] = {
        {"g1,nb7," + G("购物清单") + "\r\n", "g1", {G("购物清单")}, {"nb7"}, ""},
        {" g1 , nb7 , " + G("购物清单") + " ", "g1", {G("购物清单")}, {"nb7"}, ""},
        {",g1,nb7,x", "g1", {"x"}, {"nb7"}, ""},
        {"g1,nb7, ,x", "g1", {""}, {"nb7"}, ""},
        {"g1,a,A\r\ng2,b,B\r\ng1,c,C\r\n", "g1", {"A", "C"}, {"a", "c"}, ""},
        {"G1,a,A\r\ng1 ,b,B", "g1", {"B"}, {"b"}, ""},
        // Short lines of other groups are skipped; a short line of the group stops reading.
        {"g2,x\r\ng1,a,A\r\ng1,b\r\ng1,c,C", "g1", {"A"}, {"a"}, "List index out of bounds (2)"},
        {"g1,a,A\r\n\r\ng1,c,C", "g1", {"A"}, {"a"}, "List index out of bounds (0)"},
        {"g1", "g1", {}, {}, "List index out of bounds (2)"},
        {"g1,a,A\r\n", "g9", {}, {}, ""},
    };
    for (const Case& c : cases) {
        ReadResult result = Notebooks(c.text, c.group);
        EXPECT_EQ(result.texts, c.texts) << c.text;
        EXPECT_EQ(result.ids, c.ids) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}

// Only a group whose id was cut compares field 0 cut the same way; an id of exactly 100 bytes
// was never cut, so it claims no notebook of a longer id that merely starts with it.
TEST(NotebookList, GroupIdsAtTheCutLength)
{
    struct Case {
        size_t groupIdBytes;
        Strings notebooks;
    };
    const std::string g(150, 'g');
    // Four notebook lines whose group fields are 150, 101, 100 and 99 bytes long.
    const std::string items = g + ",nb150,A\r\n" + g.substr(0, 101) + ",nb101,B\r\n" +
                              g.substr(0, 100) + ",nb100,C\r\n" + g.substr(0, 99) +
                              ",nb99,D\r\n";
    // At 101 bytes the id is also over the limit, so it matches the same three lines as the
    // 150-byte id. The 99-byte id matches only its own line.
    const Case cases[] = {
        {150, {"nb150", "nb101", "nb100"}}, // cut: every line whose first 100 bytes match
        {101, {"nb150", "nb101", "nb100"}},
        {100, {"nb100"}},
        {99, {"nb99"}},
    };
    for (const Case& c : cases) {
        ReadResult groups = Groups(g.substr(0, c.groupIdBytes) + ",name\r\n");
        ASSERT_EQ(groups.infos.size(), 1u);
        EXPECT_EQ(groups.infos[0].IdCut, c.groupIdBytes > 100) << c.groupIdBytes;
        EXPECT_EQ(Notebooks(items, groups.infos[0]).ids, c.notebooks) << c.groupIdBytes;
    }
}

TEST(CatalogFiles, ReadsFilesAndReportsMissingOnes)
{
    TempFolder folder;
    folder.Write("groups.txt", "g1," + G("家庭") + "\r\ng2," + G("工作") + "\r\n");
    folder.Write("items.txt", "g1,nb7," + G("购物清单") + "\r\ng2,nb8,x\r\n");
    ReadResult groups = Collect([&](const RowSink& sink) { ReadGroupList(folder.Dir(), sink); });
    EXPECT_EQ(groups.ids, (Strings{"g1", "g2"}));
    EXPECT_EQ(groups.error, "");
    ReadResult notebooks =
        Collect([&](const RowSink& sink) { ReadNotebookList(folder.Dir(), MakeFileInfo("", "g1"), sink); });
    EXPECT_EQ(notebooks.texts, (Strings{G("购物清单")}));

    TempFolder empty;
    ReadResult missing = Collect([&](const RowSink& sink) { ReadGroupList(empty.Dir(), sink); });
    // The expected message names Dir() followed directly by the file name, with no separator added
    // between them.
    std::string prefix = "Cannot open file \"" + empty.Dir() + "groups.txt\". ";
    EXPECT_EQ(missing.error.substr(0, prefix.size()), prefix);
    EXPECT_GT(missing.error.size(), prefix.size()) << "the system's reason follows";
    EXPECT_TRUE(missing.texts.empty());
    ReadResult missingItems =
        Collect([&](const RowSink& sink) { ReadNotebookList(empty.Dir(), MakeFileInfo("", "g1"), sink); });
    EXPECT_NE(missingItems.error.find(empty.Dir() + "items.txt"), std::string::npos);
}

// SnapshotRowText places the name's first 14 bytes at fixed positions between the date words.
// StampFromRowText reads those positions back, so .txt, .bak or no extension give the same row and
// stamp.
TEST(SnapshotRows, RowTextAndStampRoundTrip)
{
    struct Case {
        std::string name, row, stamp;
    };
    const Case cases[] = {
        {"20120102030405.txt", G("2012年01月02日 03点04分05秒 保存的"), "20120102030405"},
        {"20120102030405.bak", G("2012年01月02日 03点04分05秒 保存的"), "20120102030405"},
        {"20120102030405", G("2012年01月02日 03点04分05秒 保存的"), "20120102030405"},
        // Short names: the fixed parts of the row slide into the stamp positions.
        {"2012", G("2012年月日 点分秒 保存的"), "2012\xD4\xC2 \xB5\xC3\xEB\xA3\xB4\xC4"},
        {"", G("年月日 点分秒 保存的"), "\xC4\xEA\xD4\xC2 \xB5\xD6\xC3\xA3\xB4\xC4"},
        {"a.txt", G("a.tx年t月日 点分秒 保存的"), "a.txt\xD4\xD5 \xD6\xC3\xB1\xA3\xB5\xC4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapshotRowText(c.name), c.row) << c.name;
        EXPECT_EQ(StampFromRowText(c.row), c.stamp) << c.name;
    }
    // Rows shorter than the stamp positions give what they have and never read past the end.
    EXPECT_EQ(StampFromRowText(""), "");
    // In a full row the year takes bytes 0–3, and the month starts at byte 6, after the two-byte
    // 年. So "12345" yields "1234", and "1234567" yields "1234" plus byte 6, which is "7".
    EXPECT_EQ(StampFromRowText("12345"), "1234");
    EXPECT_EQ(StampFromRowText("1234567"), "12347");
}

// The path is the folder, a slash, the row's stamp and ".txt". An empty folder, or a stamp holding
// a slash, gives an empty path.
TEST(SnapshotRows, PathFromRowText)
{
    std::string row = G("2012年01月02日 03点04分05秒 保存的");
    EXPECT_EQ(SnapshotPath("/d/data3/nb7", row), "/d/data3/nb7/20120102030405.txt");
    EXPECT_EQ(SnapshotPath("", row), "");
    EXPECT_EQ(SnapshotPath("/d", "12/4"), "") << "a stamp never names another folder";
}

// An id is refused when it is empty, "." or "..", or when it holds '/', '\\', ':', a tab, DEL or
// another control byte. A leading ".." with more after it is accepted, and so are GBK bytes.
TEST(SnapshotFolder, NotebookIdSafety)
{
    struct Case {
        std::string id;
        bool safe;
    };
    const Case cases[] = {
        {"nb7", true},
        {G("读书"), true},
        {G("乗"), true}, // its trail byte is 0x5C, which is not a backslash here
        {"..a", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"c:", false},
        {"a\tb", false},
        {"a\x7f", false},
        {std::string("a\x01", 2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeNotebookId(c.id), c.safe) << c.id;
    EXPECT_EQ(SnapshotDirFor("/d/", "nb7"), "/d/data3/nb7");
    // A GBK id names its folder in UTF-8, so 读书 as GBK bytes maps to data3/读书.
    EXPECT_EQ(SnapshotDirFor("/d/", G("读书")), "/d/data3/读书");
    EXPECT_EQ(SnapshotDirFor("/d/", ".."), "");
}

// Files and hidden folders become rows sorted by name, so ".2014…" comes first, since '.' sorts
// before '2'. A plain folder is skipped, and a .txt and a .bak of one stamp give two equal rows.
TEST(SnapshotFolder, ListsSortedRowsAndSkipsPlainFolders)
{
    TempFolder folder;
    folder.Write("data3/nb7/20120101000000.txt", "x");
    folder.Write("data3/nb7/20111231235959.txt", "x");
    folder.Write("data3/nb7/20120102030405.bak", "x");
    folder.Write("data3/nb7/20120102030405.txt", "x");
    folder.MakeFolder("data3/nb7/20130101000000");
    folder.MakeFolder("data3/nb7/.20140101000000"); // hidden as well as a folder: listed
    SnapshotChoice choice = ChooseSnapshotFolder(folder.Dir(), "nb7");
    EXPECT_EQ(choice.SnapshotDir, folder.Dir() + "data3/nb7");
    Strings want = {
        SnapshotRowText(".20140101000000"),
        G("2011年12月31日 23点59分59秒 保存的"),
        G("2012年01月01日 00点00分00秒 保存的"),
        G("2012年01月02日 03点04分05秒 保存的"),
        G("2012年01月02日 03点04分05秒 保存的"),
    };
    EXPECT_EQ(choice.Rows, want);
    EXPECT_EQ(FillSnapshotList(folder.Dir() + "data3/nb7/"), want);
}

// A missing notebook folder still reports its path but has no rows, and files lying directly in
// data3 are not listed. A refused id, including an absolute path, leaves both the path and the
// rows empty.
TEST(SnapshotFolder, MissingOrUnsafeFoldersGiveNoRows)
{
    TempFolder folder;
    folder.Write("data3/20120101000000.txt", "x");
    folder.Write("groups.txt", "x");
    SnapshotChoice missing = ChooseSnapshotFolder(folder.Dir(), "nb9");
    EXPECT_EQ(missing.SnapshotDir, folder.Dir() + "data3/nb9");
    EXPECT_TRUE(missing.Rows.empty());
    for (const char* id : {".", "..", "", "../data3", "/tmp"}) {
        SnapshotChoice unsafe = ChooseSnapshotFolder(folder.Dir(), id);
        EXPECT_EQ(unsafe.SnapshotDir, "") << id;
        EXPECT_TRUE(unsafe.Rows.empty()) << id;
    }
    EXPECT_TRUE(FillSnapshotList("").empty());
}

// The 130-byte id comes from the notebook list cut to 100 bytes, so its folder is named by those
// 100 bytes. The GBK id finds its folder under its UTF-8 name.
TEST(SnapshotFolder, LongAndChineseIdsNameTheirFolders)
{
    TempFolder folder;
    std::string longId(130, 'n');
    folder.Write("data3/" + longId.substr(0, 100) + "/20120101000000.txt", "x");
    folder.Write("data3/读书/20120101000000.txt", "x");
    folder.Write("items.txt", "g1," + longId + ",A\r\ng1," + G("读书") + ",B\r\n");
    ReadResult notebooks =
        Collect([&](const RowSink& sink) { ReadNotebookList(folder.Dir(), MakeFileInfo("", "g1"), sink); });
    ASSERT_EQ(notebooks.ids.size(), 2u);
    for (const std::string& id : notebooks.ids)
        EXPECT_EQ(ChooseSnapshotFolder(folder.Dir(), id).Rows.size(), 1u) << id;
}

// The argument is joined to the base folder, with or without its trailing slash, and the result
// ends in a slash. An empty argument gives an empty folder.
TEST(DataDir, FromArgument)
{
    EXPECT_EQ(DataDirFromArgument("/opt/w/", "sample"), "/opt/w/sample/");
    EXPECT_EQ(DataDirFromArgument("/opt/w", "sample"), "/opt/w/sample/");
    EXPECT_EQ(DataDirFromArgument("/opt/w/", ""), "");
}

} // namespace
} // namespace wenlocke
