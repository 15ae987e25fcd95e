// wenlocke-cli export on the sample: one file per snapshot named by its stamp in each format,
// the same bytes the single-file commands write, refusal to overwrite without --force, and the
// usage and notebook errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"

namespace {

namespace fs = std::filesystem;
using wenlocke::testing::CliRun;
using wenlocke::testing::RunCli;

// The sample data folder under the build folder named by WENLOCKE_BIN_DIR at compile time.
const std::string kSample = std::string(WENLOCKE_BIN_DIR) + "/sample";

// Reads in binary mode, so the bytes compare exactly with what the CLI prints to stdout.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorts the names so comparisons do not depend on directory order; fs::directory_iterator throws
// if the folder is missing.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Single quotes keep each path, and a Chinese notebook id, as one argument. EXTRA goes after a
// space and is empty by default.
CliRun Export(const std::string& notebook, const std::string& format, const std::string& out, const std::string& extra = "")
{
    return RunCli("export '" + kSample + "' --notebook '" + notebook + "' --format " + format + " -o '" + out + "' " + extra);
}

// Exports notebook 1001 once per format into its own subfolder, then checks the file names and
// compares the bytes against the single-file commands.
TEST(CliExport, EveryFormatOnTheSample)
{
    platform::testing::TempFolder folder;
    // Kept in ascending order: fixed-width digit stamps sort the same as Names' sorted result.
    const std::vector<std::string> stamps = {"20240311081502", "20240311084007", "20240312190533", "20240313072011",
                                             "20240313203348", "20240315111520", "20240315112903", "20240316095844"};
    for (const char* format : {"rtf", "txt", "rvf"}) {
        const std::string out = folder / format;
        const CliRun run = Export("1001", format, out);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The count in the summary line equals stamps.size().
        EXPECT_EQ(run.out, "8 snapshots written to " + out + "\n");
        std::vector<std::string> expected;
        for (const std::string& stamp : stamps)
            expected.push_back(stamp + "." + format);
        EXPECT_EQ(Names(out), expected) << format;
    }
    // The source snapshot that the single-file commands read directly.
    const std::string first = kSample + "/data3/1001/20240311081502.txt";
    const std::string textStart = "购物清单\n更新于 2024-03-11\n要买的东西\n";
    // Only the first lines of the text export are pinned.
    EXPECT_EQ(ReadFile(folder / "txt/20240311081502.txt").substr(0, textStart.size()), textStart);
    // The whole snapshot, as the single-file commands write it.
    EXPECT_EQ(ReadFile(folder / "rtf/20240311081502.rtf"), RunCli("rtf '" + first + "'").out);
    EXPECT_EQ(ReadFile(folder / "rvf/20240311081502.rvf"), RunCli("rvf '" + first + "'").out);
    // A notebook id in Chinese names its folder in code page 936 on disk.
    const CliRun chinese = Export("读书", "txt", folder / "book");
    EXPECT_EQ(chinese.exitCode, 0) << chinese.err;
    // In the sample this notebook holds four snapshots.
    EXPECT_EQ(Names(folder / "book").size(), 4u);
}

TEST(CliExport, RefusesToOverwriteWithoutForce)
{
    platform::testing::TempFolder folder;
    // Takes the third stamp's name, so the clash falls in the middle of the run.
    folder.Write("20240312190533.txt", "keep me");
    const CliRun refused = Export("1001", "txt", folder.Path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(folder / "20240312190533.txt" + " exists; nothing was written"), std::string::npos)
        << refused.err;
    // The clash is found before any write, not file by file, so no other snapshot appears.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"20240312190533.txt"});
    EXPECT_EQ(ReadFile(folder / "20240312190533.txt"), "keep me");
    const CliRun forced = Export("1001", "txt", folder.Path(), "--force");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(Names(folder.Path()).size(), 8u);
    // 13 bytes are the four Chinese characters at 3 bytes each in UTF-8, plus the newline.
    EXPECT_EQ(ReadFile(folder / "20240312190533.txt").substr(0, 13), "购物清单\n");
}

// Usage errors exit 2 with exactly two stderr lines; notebook errors exit 1.
TEST(CliExport, UsageAndNotebookErrors)
{
    platform::testing::TempFolder folder;
    // Each names what it could not take, or what is missing, then the usage line.
    const std::pair<const char*, const char*> usage[] = {
        {"export", "缺少参数 DATADIR"},
        {"export DATA --notebook 1001 --format doc -o OUT", "无法接受参数 \"doc\""},
        {"export DATA --format txt -o OUT", "缺少参数 --notebook ID"},
        {"export DATA --notebook 1001 --format txt", "缺少参数 -o DIR"},
        {"export DATA --notebook 1001 --format txt -o OUT --bogus", "无法接受参数 \"--bogus\""},
        {"export DATA --notebook 1001 --force --format txt -o OUT --force", "无法接受参数 \"--force\""},
    };
    for (const auto& [arguments, problem] : usage) {
        const CliRun run = RunCli(arguments);
        // A repeated --force counts as an argument the command cannot take.
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.err, std::string("wenlocke-cli export: ") + problem + "\nusage: wenlocke-cli export DATADIR "
                           "--notebook ID --format rtf|txt|rvf -o DIR [--force]\n") << arguments;
    }
    // An unknown notebook fails before the output folder is created.
    const CliRun missing = Export("9999", "txt", folder / "out");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("notebook 9999 has no snapshot folder"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(folder / "out"));
    // An id that climbs out with .. also fails with exit 1.
    const CliRun unsafe = Export("../1001", "txt", folder / "out");
    EXPECT_EQ(unsafe.exitCode, 1);
}

// The data folder is only ever read: an output folder inside it, named straight or through a
// link, is refused before anything is written, --force or not.
TEST(CliExport, RefusesAnOutputFolderInsideTheDataFolder)
{
    platform::testing::TempFolder folder;
    // A copy, so the test can check afterwards that the data was not changed.
    const std::string data = folder / "data";
    fs::copy(kSample, data, fs::copy_options::recursive);
    // The link points into the copy's data3, so "link/1001" lies inside the data folder even
    // though its text does not start with it.
    fs::create_directory_symlink(data + "/data3", folder / "link");
    const std::string snapshot = data + "/data3/1001/20240311081502.txt";
    const std::string before = ReadFile(snapshot);
    // Four spellings of a folder inside the data: the notebook's own folder, the data root, a path
    // through the link, and one through a folder that does not exist. For the notebook's own
    // folder a txt export would land on the very snapshot checked below.
    for (const std::string& out : {data + "/data3/1001", data, folder / "link/1001", data + "/new/../data3/1001"}) {
        for (const char* force : {"", "--force"}) {
            const CliRun run = RunCli("export '" + data + "' --notebook 1001 --format txt -o '" + out + "' " + force);
            EXPECT_EQ(run.exitCode, 2) << out << force;
            EXPECT_NE(run.err.find("在数据文件夹"), std::string::npos) << run.err;
            EXPECT_EQ(ReadFile(snapshot), before) << out << force;
        }
    }
    // Resolving the path must not create the missing "new" folder.
    EXPECT_FALSE(fs::exists(data + "/new"));
    // Beside it is fine.
    EXPECT_EQ(RunCli("export '" + data + "' --notebook 1001 --format txt -o '" + (folder / "out") + "'").exitCode, 0);
}

// A snapshot cut short makes export fail as the single-file commands fail for it, after
// writing what was read.
TEST(CliExport, ASnapshotCutShortFailsLikeTheSingleFileCommands)
{
    platform::testing::TempFolder folder;
    const std::string data = folder / "data";
    fs::copy(kSample, data, fs::copy_options::recursive);
    const std::string snapshot = data + "/data3/1001/20240311081502.txt";
    const std::string whole = ReadFile(snapshot);
    // Keeps only the first half of the snapshot's bytes.
    std::ofstream(snapshot, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    for (const char* command : {"text", "rtf", "rvf"})
        EXPECT_EQ(RunCli(std::string(command) + " '" + snapshot + "'").exitCode, 1) << command;
    const CliRun run = RunCli("export '" + data + "' --notebook 1001 --format txt -o '" + (folder / "out") + "'");
    EXPECT_EQ(run.exitCode, 1);
    // The cut snapshot's output file is still written before the export fails.
    EXPECT_TRUE(fs::exists(folder / "out/20240311081502.txt"));
}

} // namespace
