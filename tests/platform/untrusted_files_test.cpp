// Files planted where the program reads and writes: pipes, devices, folders and links named like
// snapshots must fail at once as a missing file does, and a link at a name the user gave must be
// replaced or refused, never written through.
#include "platform/files.h"

#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace platform;
using platform::testing::TempFolder;

namespace {

// Why reading PATH failed, or "read" when it did not.
std::string ReadFailure(const std::string& path)
{
    // Only FileError is turned into its message. Any other exception leaves the function.
    try {
        ReadWholeFile(path);
    } catch (const FileError& error) {
        return error.what();
    }
    return "read";
}

std::string Contents(const std::string& path)
{
    return ReadFailure(path) == "read" ? ReadWholeFile(path) : "<none>";
}

TEST(UntrustedFiles, SpecialFilesFailAtOnceWithTheirReason)
{
    TempFolder folder;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // Each case is made at name.txt in the same folder. The expected message is the same sentence
    // with the path, followed by the case's reason.
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "Not a regular file"},
        {"zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "Not a regular file"},
        {"null", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); }, "Not a regular file"},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "Is a directory"},
        {"loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); }, "Too many levels of symbolic links"},
        {"dangling", [](const std::string& p) { std::filesystem::create_symlink(p + ".gone", p); },
         "No such file or directory"},
        {"missing", [](const std::string&) {}, "No such file or directory"},
        // A sparse file one byte over the bound: refused on its size, nothing is read.
        {"huge", [&folder](const std::string& p) {
             // Write takes a name under the folder, so only the file name of p is passed. Truncate
             // then grows the empty file past kMaxReadBytes without writing its bytes.
             folder.Write(std::filesystem::path(p).filename(), "");
             ASSERT_EQ(truncate(p.c_str(), off_t(kMaxReadBytes + 1)), 0);
         }, "File too large"},
    };
    for (const Case& c : cases) {
        const std::string path = folder / (std::string(c.name) + ".txt");
        c.make(path);
        EXPECT_EQ(ReadFailure(path), "Cannot open file \"" + path + "\". " + c.reason) << c.name;
    }
}

TEST(UntrustedFiles, AFileNobodyMayReadFailsAsUnreadable)
{
    // For root the permission bits do not stop a read, so the expected failure would not come.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempFolder folder;
    const std::string path = folder.Write("locked.txt", "x");
    // Mode 0 removes every permission bit, including the owner's read bit.
    chmod(path.c_str(), 0);
    EXPECT_EQ(ReadFailure(path), "Cannot open file \"" + path + "\". Permission denied");
}

TEST(UntrustedFiles, ALinkToARegularFileIsRead)
{
    TempFolder folder;
    const std::string path = folder.Write("link-target.txt", "abc");
    // The read follows a link that leads to a regular file.
    std::filesystem::create_symlink(path, folder / "link.txt");
    EXPECT_EQ(ReadWholeFile(folder / "link.txt"), "abc");
}

// What is at NAME before a write.
enum class Planted { Nothing, File, DanglingLink, LiveLink, Folder };

// The planted file gets mode 0640 so that a replacement can be checked for keeping the old file's
// mode. The dangling link points at elsewhere/made.txt, which is never created, and the live link
// points at a file holding "victim". A write through either link would show in that folder.
void Plant(const TempFolder& folder, const std::string& name, Planted planted)
{
    const std::string path = folder / name;
    switch (planted) {
    case Planted::Nothing:
        break;
    case Planted::File:
        folder.Write(name, "old");
        chmod(path.c_str(), 0640);
        break;
    case Planted::DanglingLink:
        std::filesystem::create_symlink(folder / "elsewhere/made.txt", path);
        break;
    case Planted::LiveLink:
        folder.Write("elsewhere/kept.txt", "victim");
        std::filesystem::create_symlink(folder / "elsewhere/kept.txt", path);
        break;
    case Planted::Folder:
        folder.MakeFolder(name);
        break;
    }
}

TEST(UntrustedFiles, AUserFileReplacesOrRefusesWhatIsAtItsName)
{
    struct Case {
        Planted planted;
        bool replace;
        WriteOutcome outcome;
        std::string after; // the name's contents afterwards
    };
    // Without replace, anything at the name makes the write return Exists, even a dangling link or
    // a folder. With replace, files and both kinds of link are replaced, while a folder makes the
    // write fail.
    const Case cases[] = {
        {Planted::Nothing, false, WriteOutcome::Written, "new"},
        {Planted::Nothing, true, WriteOutcome::Written, "new"},
        {Planted::File, false, WriteOutcome::Exists, "old"},
        {Planted::File, true, WriteOutcome::Written, "new"},
        {Planted::DanglingLink, false, WriteOutcome::Exists, "<none>"},
        {Planted::DanglingLink, true, WriteOutcome::Written, "new"},
        {Planted::LiveLink, false, WriteOutcome::Exists, "victim"},
        {Planted::LiveLink, true, WriteOutcome::Written, "new"},
        {Planted::Folder, false, WriteOutcome::Exists, "<none>"},
        {Planted::Folder, true, WriteOutcome::Failed, "<none>"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each case gets a fresh folder, so no case sees what an earlier one left.
        TempFolder folder;
        folder.MakeFolder("elsewhere");
        Plant(folder, "out.rtf", c.planted);
        const WriteResult result = WriteUserFile(folder / "out.rtf", "new", c.replace);
        EXPECT_EQ(result.outcome, c.outcome) << "case " << i << " " << result.reason;
        EXPECT_EQ(Contents(folder / "out.rtf"), c.after) << "case " << i;
        // Nothing reached the folder the links point into.
        EXPECT_FALSE(PathTaken(folder / "elsewhere/made.txt")) << "case " << i;
        if (c.planted == Planted::LiveLink) {
            EXPECT_EQ(Contents(folder / "elsewhere/kept.txt"), "victim") << "case " << i;
        }
        // A written name is a file of its own, and no temporary file stays behind.
        struct stat info {};
        if (c.outcome == WriteOutcome::Written) {
            // lstat looks at the name itself, not at what a link leads to. The written name must
            // be a regular file, not a link.
            ASSERT_EQ(lstat((folder / "out.rtf").c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode)) << "case " << i;
            if (c.planted == Planted::File) {
                EXPECT_EQ(info.st_mode & 0777, 0640u) << "case " << i;
            }
        }
        // Only "elsewhere" and "out.rtf" may remain. A temporary file left by the write, or a new
        // file from writing through a link, would raise the count.
        size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            ++entries;
        EXPECT_EQ(entries, 2u) << "case " << i; // "elsewhere" and the name
    }
}

TEST(UntrustedFiles, AFailedWriteLeavesNoTemporaryFile)
{
    TempFolder folder;
    // The parent folder does not exist in the first call, and the path is empty in the second.
    // Both must fail without leaving anything in the folder.
    EXPECT_EQ(WriteUserFile(folder / "missing-folder/out.rtf", "x", true).outcome, WriteOutcome::Failed);
    EXPECT_EQ(WriteUserFile("", "x", true).outcome, WriteOutcome::Failed);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 0u);
}

TEST(UntrustedFiles, PathTakenSeesDanglingLinks)
{
    TempFolder folder;
    std::filesystem::create_symlink(folder / "gone", folder / "link");
    // PathTaken looks at the name, not at its target. A link whose target is missing still counts
    // as taken, while the missing target and an empty path do not.
    EXPECT_TRUE(PathTaken(folder / "link"));
    EXPECT_FALSE(PathTaken(folder / "gone"));
    EXPECT_FALSE(PathTaken(""));
}

} // namespace
