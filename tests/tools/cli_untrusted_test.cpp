// The commands on planted and missing files: pipes, device links, folders and link loops named
// like snapshots fail at once as "Cannot open file"; a failed read never makes or empties the
// output; export refuses or replaces links planted in its output folder without writing through
// them; export and search name the rows that stand for no file of their own; diff is "same"
// exactly when it lists no change, and names changed pictures on stderr.
#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;
using wenlocke::testing::CliRun;
using wenlocke::testing::RunCli;

// kSnapshot is one real, readable snapshot: the good input throughout, and the reference whose own
// output the expected files are compared against.
const std::string kSampleData3 = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3";
const std::string kSnapshot = kSampleData3 + "/1001/20240311081502.txt";

// Reads the whole file as raw bytes. A path that cannot be opened gives an empty string, so a
// comparison with "precious" or "victim" fails instead of throwing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes keep paths with spaces or non-ASCII characters as one shell argument on the
// command line RunCli runs.
std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// symlink_status examines the link itself, not its target, so a dangling or looping link still
// counts. The error_code overload makes a missing path give false instead of throwing.
bool IsLink(const std::string& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

struct SpecialFile {
    const char* name;
    std::function<void(const std::string&)> make;
};

// None of these is a readable regular file: a named pipe, whose read would block waiting for a
// writer; a link to /dev/zero, which never ends; a directory; a link to itself, which cannot be
// resolved; and no file at all.
const SpecialFile kSpecialFiles[] = {
    {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    {"zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    {"folder", [](const std::string& p) { fs::create_directory(p); }},
    {"loop", [](const std::string& p) { fs::create_symlink(p, p); }},
    {"missing", [](const std::string&) {}},
};

// Every special file is tried against all eleven commands. The exit code differs per command, but
// the message must always be the same "Cannot open file" line naming the exact path.
TEST(CliUntrusted, EveryCommandSaysCannotOpenForASpecialInput)
{
    TempFolder folder;
    struct Command {
        std::string before; // arguments before FILE
        std::string after;  // and after it
        // find and diff use exit 2 for a file they cannot open, while the other commands use 1, so
        // each row carries its own expected code.
        int exitCode;       // the command's documented code for a file it cannot open
    };
    const Command commands[] = {
        {"dump", "", 1},
        {"dump --stats", "", 1},
        {"rvf", "", 1},
        {"text", "", 1},
        {"rtf", "", 1},
        {"layout", "--width 200 --test-metrics", 1},
        {"render", "--width 200 --calls", 1},
        {"fonts --styles", "", 1},
        {"picture", "--calls", 1},
        {"find", "x", 2},
        {"diff", Quoted(kSnapshot), 2},
    };
    // Each special entry is created once, under a ".txt" name like a real snapshot, and then
    // handed to every command. For diff, FILE falls between before and after, so the special file
    // is OLD and the real snapshot is NEW.
    for (const SpecialFile& special : kSpecialFiles) {
        const std::string path = folder / (std::string(special.name) + ".txt");
        special.make(path);
        for (const Command& command : commands) {
            const CliRun run = RunCli(command.before + " " + Quoted(path) + " " + command.after);
            EXPECT_EQ(run.exitCode, command.exitCode) << command.before << " " << special.name << ": " << run.err;
            EXPECT_NE(run.err.find("Cannot open file \"" + path + "\""), std::string::npos)
                << command.before << " " << special.name << ": " << run.err;
            // Any stderr text containing "basic_" fails the check, such as a C++ library exception
            // message naming basic_ios or basic_string, so only the command's own wording may
            // reach the user.
            EXPECT_EQ(run.err.find("basic_"), std::string::npos) << run.err;
        }
    }
}

// For each of rvf, text and rtf, a missing input and a folder input must leave an existing -o file
// byte for byte as it was, and must not create one that did not exist.
TEST(CliUntrusted, AnInputThatCannotBeOpenedLeavesTheOutputAlone)
{
    TempFolder folder;
    folder.MakeFolder("a-folder");
    for (const char* command : {"rvf", "text", "rtf"}) {
        for (const std::string& input : {folder / "missing.txt", folder / "a-folder"}) {
            const std::string out = folder.Write(std::string(command) + ".out", "precious");
            const CliRun kept = RunCli(std::string(command) + " " + Quoted(input) + " -o " + Quoted(out));
            EXPECT_EQ(kept.exitCode, 1) << command;
            EXPECT_NE(kept.err.find("Cannot open file"), std::string::npos) << kept.err;
            // "reading stopped" is the partial-read message. Its absence shows the input was
            // refused before reading began, not read in part and abandoned.
            EXPECT_EQ(kept.err.find("reading stopped"), std::string::npos) << kept.err;
            EXPECT_EQ(ReadFile(out), "precious") << command;
            const std::string fresh = folder / (std::string(command) + ".new");
            // Only the absence of the file is checked here; the exit status was already checked on
            // the run above.
            RunCli(std::string(command) + " " + Quoted(input) + " -o " + Quoted(fresh));
            EXPECT_FALSE(fs::exists(fresh)) << command;
        }
    }
}

// A link planted at the output path must be replaced by a regular file holding the output, while
// the file it pointed to keeps its content.
TEST(CliUntrusted, OutputThroughALinkReplacesTheLink)
{
    TempFolder folder;
    const std::string victim = folder.Write("elsewhere/victim", "victim");
    const std::string out = folder / "out.rvf";
    fs::create_symlink(victim, out);
    const CliRun run = RunCli("rvf " + Quoted(kSnapshot) + " -o " + Quoted(out));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(IsLink(out));
    // The file must hold exactly what the same command prints to stdout without -o.
    EXPECT_EQ(ReadFile(out), RunCli("rvf " + Quoted(kSnapshot)).out);
    EXPECT_EQ(ReadFile(victim), "victim");
}

// A data folder with one notebook "n" whose snapshot folder gets what MAKE puts there.
struct DataFolder {
    TempFolder folder;
    DataFolder()
    {
        folder.Write("groups.txt", "g,Group,2024-01-01\r\n");
        folder.Write("items.txt", "g,n,Notebook,2024-01-01\r\n");
        folder.MakeFolder("data3/n");
    }
    // The path a snapshot of notebook "n" with this file name would have.
    std::string Snapshot(const std::string& name) const { return folder / ("data3/n/" + name); }
    // Copies the real sample snapshot under NAME; copy_file with default options throws if that
    // name already exists.
    void Copy(const std::string& name) const { fs::copy_file(kSnapshot, Snapshot(name)); }
    // Exports notebook "n" as RTF into OUT, with EXTRA (for example "--force") appended to the
    // command line.
    CliRun Export(const std::string& out, const std::string& extra = "") const
    {
        return RunCli("export " + Quoted(folder.Path()) + " --notebook n --format rtf -o " + Quoted(out) + " " + extra);
    }
};

TEST(CliUntrusted, ExportNeverWritesThroughLinksPlantedInItsFolder)
{
    // dangling plants a link to a not-yet-existing file in place of the first output; live plants
    // a link to an existing victim in place of the second; force adds --force.
    struct Case {
        bool dangling;
        bool live;
        bool force;
        int exitCode;
    };
    // Without --force, any planted link counts as an existing output, so export refuses with exit
    // 1. With --force it replaces the links and exits 0.
    const Case cases[] = {
        {true, false, false, 1}, {false, true, false, 1}, {true, true, false, 1},
        {true, false, true, 0},  {false, true, true, 0},  {true, true, true, 0},
    };
    for (const Case& c : cases) {
        DataFolder data;
        data.Copy("20990101000001.txt");
        data.Copy("20990101000002.txt");
        TempFolder target;
        const std::string out = target / "out";
        // The output folder exists beforehand so the planted links sit exactly where export will
        // write its two files.
        target.MakeFolder("out");
        const std::string victim = target.Write("elsewhere/victim.rtf", "victim");
        if (c.dangling)
            fs::create_symlink(target / "elsewhere/made.rtf", out + "/20990101000001.rtf");
        if (c.live)
            fs::create_symlink(victim, out + "/20990101000002.rtf");
        const CliRun run = data.Export(out, c.force ? "--force" : "");
        const std::string label = std::string(c.dangling ? "dangling " : "") + (c.live ? "live " : "") +
                                  (c.force ? "--force" : "");
        EXPECT_EQ(run.exitCode, c.exitCode) << label << ": " << run.err;
        // made.rtf appears in no case, which shows nothing was written through the dangling link.
        EXPECT_FALSE(fs::exists(target / "elsewhere/made.rtf")) << label;
        EXPECT_EQ(ReadFile(victim), "victim") << label;
        // Without --force nothing is written at all, so both links remain exactly as planted.
        if (!c.force) {
            EXPECT_NE(run.err.find(" exists; nothing was written"), std::string::npos) << label << ": " << run.err;
            EXPECT_EQ(IsLink(out + "/20990101000001.rtf"), c.dangling) << label;
            EXPECT_EQ(IsLink(out + "/20990101000002.rtf"), c.live) << label;
        } else {
            // With --force both outputs become regular files holding the snapshot's RTF, and the
            // victim stays "victim".
            EXPECT_EQ(run.out, "2 snapshots written to " + out + "\n") << label;
            for (const char* name : {"/20990101000001.rtf", "/20990101000002.rtf"}) {
                EXPECT_FALSE(IsLink(out + name)) << label;
                EXPECT_EQ(ReadFile(out + name), RunCli("rtf " + Quoted(kSnapshot)).out) << label;
            }
        }
    }
}

// Rows: 000001 (a snapshot), its editor backup "000001.txt~" (a duplicate stamp), 000002 (a
// pipe), "000003.txt~" with no 000003.txt (no such file), 000004 (a link to /dev/zero).
void PlantRows(const DataFolder& data)
{
    data.Copy("20990101000001.txt");
    data.Copy("20990101000001.txt~");
    ASSERT_EQ(mkfifo(data.Snapshot("20990101000002.txt").c_str(), 0644), 0);
    // Only the backup of 000003 is planted, so its row has no ".txt" file of its own.
    data.Copy("20990101000003.txt~");
    fs::create_symlink("/dev/zero", data.Snapshot("20990101000004.txt"));
}

// Five rows: two are skipped (rows 2 and 4), two cannot be opened (the pipe and the /dev/zero
// link), and one is written. Any unopenable snapshot makes the exit status 1.
TEST(CliUntrusted, ExportNamesTheRowsItSkipsAndTheSnapshotsItCannotOpen)
{
    DataFolder data;
    PlantRows(data);
    TempFolder target;
    const CliRun run = data.Export(target.Path());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "1 snapshots written to " + target.Path() + ", 2 rows skipped\n");
    // Rows count from 1 in the order 000001, 000001~, 000002, 000003~, 000004, so the first backup
    // is row 2 and the lone backup is row 4. Both are named by their stamp in the view's date
    // form.
    EXPECT_NE(run.err.find("skipped row 2 (2099年01月01日 00点00分01秒 保存的): duplicate stamp"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("skipped row 4 (2099年01月01日 00点00分03秒 保存的): no such file"), std::string::npos)
        << run.err;
    for (const char* stamp : {"20990101000002", "20990101000004"})
        EXPECT_NE(run.err.find("Cannot open file \"" + data.Snapshot(std::string(stamp) + ".txt") + "\""),
                  std::string::npos)
            << run.err;
    // The target holds only the one written file, with none for the pipe, the link or the skipped
    // rows.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(target.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"20990101000001.rtf"});
}

// Search still exits 0. It searches 3 snapshots (5 rows minus the 2 skipped) and counts the pipe
// and the /dev/zero link as the 2 unreadable ones.
TEST(CliUntrusted, SearchNamesTheRowsItSkipsAndCountsPipesAsUnreadable)
{
    DataFolder data;
    PlantRows(data);
    const CliRun run = RunCli("search " + Quoted(data.folder.Path()) + " 购物清单");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("skipped g/n 20990101000001: duplicate stamp\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("skipped g/n 20990101000003: no such file\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("3 snapshots searched, 0 unchanged, 2 unreadable, 2 skipped\n"), std::string::npos)
        << run.out;
    const CliRun json = RunCli("search " + Quoted(data.folder.Path()) + " 购物清单 --json");
    // The JSON form carries the same count and gives each skipped row's reason as its own object.
    EXPECT_NE(json.out.find("\"searched\": 3,"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("{\"group\": \"g\", \"notebook\": \"n\", \"snapshot\": \"20990101000003\", "
                            "\"reason\": \"no such file\"}"),
              std::string::npos)
        << json.out;
}

// The sample snapshot 3002/20240321090000 with its one picture record taken out.
std::string WithoutPicture(const std::string& rvf)
{
    std::istringstream in(rvf);
    std::string out;
    std::string line;
    int drop = 0;
    // drop counts the lines still to skip. A line starting "-3 3 " is a picture record's header,
    // so it and the three lines after it are left out. getline splits on "\n" only, so any "\r"
    // stays on the kept lines.
    while (std::getline(in, line)) {
        if (drop > 0) {
            --drop;
            continue;
        }
        // rfind with position 0 matches only at the start, so this is a starts-with test.
        if (line.rfind("-3 3 ", 0) == 0) {
            drop = 3;
            continue;
        }
        out += line + "\n";
    }
    return out;
}

TEST(CliUntrusted, DiffIsSameExactlyWhenItListsNoChange)
{
    TempFolder folder;
    const std::string picture = kSampleData3 + "/3002/20240321090000.txt";
    const std::string removed = folder.Write("removed.txt", WithoutPicture(ReadFile(picture)));
    // empty is a header line alone, and paragraph adds one empty paragraph. The two must compare
    // as same in both directions.
    const std::string empty = folder.Write("empty.txt", "-8 1 3\r\n");
    const std::string emptyParagraph = folder.Write("paragraph.txt", "-8 1 3\r\n0 1 0 0 0 0\r\n\r\n");
    struct Case {
        std::string older;
        std::string newer;
        bool same;
        std::string summary; // the non-text line on stderr
    };
    // Removing the picture is reported as "picture -1" and adding it as "picture +1"; equal files
    // give no summary line.
    const Case cases[] = {
        {picture, removed, false, "wenlocke-cli diff: non-text items: picture -1\n"},
        {removed, picture, false, "wenlocke-cli diff: non-text items: picture +1\n"},
        {empty, emptyParagraph, true, ""},
        {emptyParagraph, empty, true, ""},
        {picture, picture, true, ""},
    };
    for (const Case& c : cases) {
        const std::string args = Quoted(c.older) + " " + Quoted(c.newer);
        const CliRun text = RunCli("diff " + args);
        EXPECT_EQ(text.exitCode, c.same ? 0 : 1) << args << text.err;
        // Only stderr from the summary line onward is compared, and a missing summary compares as
        // an empty string.
        const size_t summary = text.err.find("wenlocke-cli diff: non-text items:");
        EXPECT_EQ(summary == std::string::npos ? "" : text.err.substr(summary), c.summary) << args;
        const CliRun json = RunCli("diff --json " + args);
        EXPECT_EQ(json.exitCode, c.same ? 0 : 1) << args;
        EXPECT_EQ(json.out.rfind(c.same ? "{\"same\": true" : "{\"same\": false", 0), 0u) << json.out;
        // The changes list is empty exactly when same is true, which ties "same" to listing no
        // change.
        EXPECT_EQ(json.out.find("\"changes\": []") != std::string::npos, c.same) << json.out;
    }
}

} // namespace
