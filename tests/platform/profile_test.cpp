/*
 * Tests the INI-style profile code. ProfileValueFromText looks up one key in text.
 * ProfileTextWithValues rewrites text so that only the value bytes of the given entries change.
 * IsWritableProfileEntry accepts an entry only if it would read back as written. ReadProfileString
 * and WriteProfileStrings apply the same rules to a file on disk. The file tests check that a
 * write leaves no temporary behind, replaces a link planted at the name, keeps the file's
 * permission bits, and on any failure leaves the original bytes untouched.
 */
#include "platform/profile.h"

#include "platform/files.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

using namespace platform;
using platform::testing::TempFolder;

namespace {

// One lookup: the text, section and key, and the value expected when "def" is the default.
struct ReadCase {
    std::string text;
    std::string section;
    std::string key;
    std::string expected;
};

TEST(Profile, ReadsOneKeyWithADefault)
{
    // 8-bit bytes outside ASCII, which must come back unchanged.
    const std::string gbkValue = "\xd6\xd0\xce\xc4";
    // The cases show that names match without regard to case, and that blanks around names and
    // values are trimmed while inner blanks stay. One matching pair of quotes is stripped. A key
    // with no '=' reads as empty, and ';' lines are skipped. The first matching section and the
    // first matching key win, and a leading BOM is skipped. A lead byte can be followed by a trail
    // byte of ']', and a trail byte that is a letter keeps its case, so "\x81A" misses "\x81a".
    const ReadCase cases[] = {
        {"[load]\r\nmeige_time=5\r\nzuiduo_file=80\r\n", "load", "zuiduo_file", "80"},
        {"[load]\nmeige_time=5\n", "load", "zuiduo_file", "def"},           // missing key
        {"[other]\nmeige_time=5\n", "load", "meige_time", "def"},           // missing section
        {"", "load", "meige_time", "def"},
        {"[LOAD]\nMeige_Time=7\n", "load", "meige_time", "7"},              // names ignore case
        {"  [ load ]  \n  meige_time  =  9 9  \n", "load", "meige_time", "9 9"},
        {"[load]\nk=\"quoted \"\n", "load", "k", "quoted "},
        {"[load]\nk='x'\n", "load", "k", "x"},
        {"[load]\nk=\"x'\n", "load", "k", "\"x'"},                          // unmatched quotes
        {"[load]\nk\n", "load", "k", ""},                                   // key without '='
        {"[load]\n;k=1\nk=2\n", "load", "k", "2"},                          // comment line
        {"[a]\nk=1\n[load]\nk=2\n[load]\nk=3\n", "load", "k", "2"},         // first section wins
        {"[load]\nk=1\nk=2\n", "load", "k", "1"},
        {"k=0\n[load]\nk=1", "load", "k", "1"},                             // no final line end
        {"\xEF\xBB\xBF[load]\nk=1\n", "load", "k", "1"},                    // UTF-8 BOM
        {"[load]\nk=" + gbkValue + "\n", "load", "k", gbkValue},
        {"[\xd6\x5d]\nk=1\n", "\xd6\x5d", "k", "1"},                        // ']' as a trail byte
        {"[load]\n\x81" "a=1\n", "load", "\x81" "A", "def"},                // trail bytes keep case
        {"[load]\nk=1\n[next\nk=2\n", "load", "k", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Any missing section or key yields the default "def".
        EXPECT_EQ(ProfileValueFromText(c.text, c.section, c.key, "def"), c.expected);
    }
}

TEST(Profile, ValuesAndDefaultsStopAt2047Bytes)
{
    const std::string longValue(3000, 'v');
    // A 3000-byte value is cut to its first 2047 bytes, while one of exactly 2047 bytes is kept
    // whole.
    EXPECT_EQ(ProfileValueFromText("[s]\nk=" + longValue + "\n", "s", "k", ""),
              longValue.substr(0, 2047));
    EXPECT_EQ(ProfileValueFromText("[s]\nk=" + longValue.substr(0, 2047) + "\n", "s", "k", ""),
              longValue.substr(0, 2047));
    // The default goes through the same limit, and trailing blanks and tabs are stripped from it,
    // so "3 \t " becomes "3".
    EXPECT_EQ(ProfileValueFromText("", "s", "k", longValue), longValue.substr(0, 2047));
    EXPECT_EQ(ProfileValueFromText("", "s", "k", "3 \t "), "3");
}

// One rewrite: the text before, the entries to write into [load], and the exact text expected
// after.
struct WriteCase {
    std::string before;
    ProfileEntries entries;
    std::string after;
};

TEST(Profile, WritingChangesOnlyTheValueBytes)
{
    const std::string gbk = "\xd6\xd0\xce\xc4";
    // Empty text gains a [load] section with CRLF ends, while an appended section follows the
    // text's own LF ends. Replacing a value keeps the spacing before it but drops the rest of the
    // line, including a trailing "; old". A new key goes after the section's last entry and before
    // the blank line. A missing final line end is added, and a key without '=' gains one. Writing
    // the same value, or only unwritable entries, leaves the text byte for byte.
    const WriteCase cases[] = {
        {"", {{"meige_time", "5"}, {"zuiduo_file", "60"}},
         "[load]\r\nmeige_time=5\r\nzuiduo_file=60\r\n"},
        {"; settings\r\n[load]\r\nmeige_time = 3 ; old\r\nname=" + gbk + "\r\n",
         {{"meige_time", "10"}},
         "; settings\r\n[load]\r\nmeige_time = 10\r\nname=" + gbk + "\r\n"},
        {"[other]\nmeige_time=1\n[Load]\nMEIGE_TIME=2\n", {{"meige_time", "3"}},
         "[other]\nmeige_time=1\n[Load]\nMEIGE_TIME=3\n"},
        {"[load]\nmeige_time=3\n\n[next]\nx=1\n", {{"zuiduo_file", "50"}},
         "[load]\nmeige_time=3\nzuiduo_file=50\n\n[next]\nx=1\n"},
        {"[load]\nmeige_time=3", {{"zuiduo_file", "50"}},
         "[load]\nmeige_time=3\nzuiduo_file=50\n"},
        {"[a]\nx=1", {{"k", "v"}}, "[a]\nx=1\n[load]\nk=v\n"},
        {"[load]\r\nflag\r\n", {{"flag", "1"}}, "[load]\r\nflag=1\r\n"},
        {"[load]\n\xd6\xd0=old\n", {{"\xd6\xd0", "new"}}, "[load]\n\xd6\xd0=new\n"},
        {"[load]\nk=1\n", {{"k", "1"}}, "[load]\nk=1\n"},
        {"[load]\nk=1\n", {{"bad\nkey", "1"}, {"k", "x\ny"}, {"=", "1"}}, "[load]\nk=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const std::string after = ProfileTextWithValues(c.before, "load", c.entries);
        EXPECT_EQ(after, c.after);
        // Only accepted entries are read back. A rejected entry such as k = "x\ny" leaves k at its
        // old value, so reading it back would not give the value asked for.
        for (const auto& [key, value] : c.entries) {
            if (IsWritableProfileEntry("load", key, value)) {
                EXPECT_EQ(ProfileValueFromText(after, "load", key, "?"), value);
            }
        }
    }
}

TEST(Profile, WritableEntriesAreThoseThatReadBack)
{
    struct Case {
        std::string section, key, value;
        bool writable;
    };
    // A section must be non-empty, start with no blank and contain no ']' byte of its own. A ']'
    // that is the trail of a double-byte character is allowed, but a lead byte at the end would
    // make the closing ']' its trail. A key may not contain '=', start with '[' or ';', or end in
    // a blank, and a value may not hold CR or LF.
    const Case cases[] = {
        {"load", "meige_time", "5", true},
        {"load", "k", "", true},
        {"", "k", "v", false},
        {"lo]ad", "k", "v", false},
        {"\xd6\x5d", "k", "v", true},
        {"loa\xc1", "k", "v", false},                   // ']' would be a trail byte
        {" load", "k", "v", false},
        {"load", "k=", "v", false},
        {"load", "[k", "v", false},
        {"load", ";k", "v", false},
        {"load", "k ", "v", false},
        {"load", "k", "a\rb", false},
        {"load", "k", "a\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWritableProfileEntry(c.section, c.key, c.value), c.writable)
            << c.section << "/" << c.key;
}

// Lists the names of the folder's direct entries, used to show that no temporary file is left
// beside the profile.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ProfileFile, WritesAndReadsThroughTheFile)
{
    TempFolder folder;
    const std::string path = folder / "lishi.ini";
    // Before the file exists, the read returns the default.
    EXPECT_EQ(ReadProfileString(path, "load", "meige_time", "3"), "3");
    ASSERT_TRUE(WriteProfileStrings(path, "load", {{"meige_time", "7"}, {"zuiduo_file", "9"}}));
    // A new file gets CRLF line ends, the section line first, and the keys in the order given.
    EXPECT_EQ(ReadWholeFile(path), "[load]\r\nmeige_time=7\r\nzuiduo_file=9\r\n");
    // Section and key names match without regard to case when read from the file too.
    EXPECT_EQ(ReadProfileString(path, "LOAD", "Zuiduo_File", "50"), "9");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"lishi.ini"}); // no temporaries left
}

TEST(ProfileFile, KeepsPermissionsAndReplacesLinks)
{
    TempFolder folder;
    const std::string kept = folder.Write("kept.ini", "[load]\nk=1\n");
    // A non-default mode is set so the check below shows the rewrite carries the old mode over.
    chmod(kept.c_str(), 0640);
    ASSERT_TRUE(WriteProfileStrings(kept, "load", {{"k", "2"}}));
    EXPECT_EQ(ReadWholeFile(kept), "[load]\nk=2\n");
    struct stat info {};
    ASSERT_EQ(stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // A link planted at the name, to a file outside and to nothing: the link is replaced by the
    // file, and what it pointed at is neither read nor written.
    const std::string outside = folder.Write("outside.ini", "[load]\nk=1\nsecret=x\n");
    // One link has a real target and one is dangling; both must be replaced by a plain file.
    for (const std::string& target : {outside, folder / "nowhere.ini"}) {
        const std::string link = folder / "lishi.ini";
        // Removes the file or link the previous pass left under the name before the new link is
        // planted.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        ASSERT_TRUE(WriteProfileStrings(link, "load", {{"meige_time", "7"}, {"zuiduo_file", "9"}}));
        EXPECT_FALSE(std::filesystem::is_symlink(link));
        // The content is built from empty text, not from the target's "k=1" and "secret=x", which
        // shows the link's target was never read.
        EXPECT_EQ(ReadWholeFile(link), "[load]\r\nmeige_time=7\r\nzuiduo_file=9\r\n");
    }
    EXPECT_EQ(ReadWholeFile(outside), "[load]\nk=1\nsecret=x\n");
    // A dangling link's target is not created by the write.
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere.ini"));
}

TEST(ProfileFile, FailuresLeaveTheFileAlone)
{
    TempFolder folder;
    // No folder to hold the file: nothing can be created.
    EXPECT_FALSE(WriteProfileStrings(folder / "missing/lishi.ini", "load", {{"k", "1"}}));
    // The write does not create missing parent folders.
    EXPECT_FALSE(FolderExists(folder / "missing"));
    // The path names a folder.
    std::filesystem::create_directory(folder / "dir.ini");
    // A folder at the path is refused, and the folder survives.
    EXPECT_FALSE(WriteProfileStrings(folder / "dir.ini", "load", {{"k", "1"}}));
    EXPECT_TRUE(FolderExists(folder / "dir.ini"));
    // A read-only file stays read-only, even for root.
    const std::string locked = folder.Write("locked.ini", "[load]\nk=1\n");
    // Root ignores permission bits, so the refusal below must come from the writer checking the
    // file's mode itself.
    chmod(locked.c_str(), 0444);
    EXPECT_FALSE(WriteProfileStrings(locked, "load", {{"k", "2"}}));
    EXPECT_EQ(ReadWholeFile(locked), "[load]\nk=1\n");
    // An entry that cannot be written as asked.
    const std::string original = "[load]\r\nk=1\r\n";
    const std::string path = folder.Write("lishi.ini", original);
    // One bad entry fails the whole write; the valid k=2 is not applied either.
    EXPECT_FALSE(WriteProfileStrings(path, "load", {{"k", "2"}, {"bad\nkey", "1"}}));
    EXPECT_EQ(ReadWholeFile(path), original);
}

// Permission bits do not stop root, so the write is made to fail with a file-size limit: the
// temporary file cannot grow past it, the way a full disk would stop it.
TEST(ProfileFile, AFailedWriteLeavesTheOriginalByteForByte)
{
    TempFolder folder;
    const std::string original = "; keep me\r\n[load]\r\nmeige_time=3\r\n" + std::string(200, 'x');
    const std::string path = folder.Write("lishi.ini", original);

    // Saves the current limit so it can be restored right after the single write.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, growing past the limit makes the write call fail instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 64 bytes is smaller than the rewritten text of more than 240 bytes, so the temporary fails
    // partway.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteProfileStrings(path, "load", {{"meige_time", "5"}});
    // The limit and the handler are restored at once, so the checks below and later tests run
    // without them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadWholeFile(path), original);
    // The partly written temporary was removed.
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"lishi.ini"});
}

TEST(ProfileFile, ARelativePathIsTakenFromTheCurrentFolder)
{
    TempFolder folder;
    const std::string previous = std::filesystem::current_path();
    // Relative names resolve against the process's current folder, so the test enters the
    // temporary folder and returns before checking anything.
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    const bool written = WriteProfileStrings("lishi.ini", "load", {{"k", "1"}});
    const std::string read = ReadProfileString("lishi.ini", "load", "k", "0");
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(read, "1");
    // The file landed in the folder that was current at write time.
    EXPECT_TRUE(FileExists(folder / "lishi.ini"));
}

} // namespace
