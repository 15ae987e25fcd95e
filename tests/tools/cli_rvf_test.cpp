// wenlocke-cli rvf: a snapshot written back whole, as a selection of everything or of a range,
// to stdout or a file; bad ranges and arguments are usage errors.
#include "core/snapshot_style.h"
#include "platform/testing/fake_window.h"
#include "platform/testing/recording_canvas.h"
#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"
#include "tests/vellum/rvf/printable_bytes.h"
#include "vellum/control/vellum_edit.h"
#include "vellum/rvf/rvf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using vellum::testing::Printable;
using wenlocke::testing::RunCli;
using wenlocke::testing::TempFile;

// Two paragraphs without style tables: what is written back is easy to read.
const std::string kSnapshot = "-8 1 3\r\n0 2 0 0 0 0\r\nabcdef\r\nghi\r\n";

std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// If the record is not found, the whole input is returned, so a failed comparison shows all of the
// output rather than an empty string.
std::string ItemsPart(const std::string& rvf)
{
    // The items follow the page parameters record, which the view's options always write.
    const std::string last = "-9 0 0 0 0 0 7\r\n";
    const size_t at = rvf.find(last);
    return at == std::string::npos ? rvf : rvf.substr(at + last.size());
}

TEST(CliRvf, WritesTheDocumentWhole)
{
    TempFile in(kSnapshot);
    const auto run = RunCli("rvf " + Quoted(in.path));
    EXPECT_EQ(0, run.exitCode) << run.err;
    // Position 0 is required, so these bytes must open the output rather than appear anywhere in
    // it.
    EXPECT_EQ(0u, run.out.find("-8 1 3\r\n-9 2 0 0 2 0 1\r\nRVStyle1\r\n"));
    EXPECT_EQ(Printable("0 2 0 0 0 0\r\nabcdef\r\nghi\r\n"), Printable(ItemsPart(run.out)));
}

TEST(CliRvf, SelectionsOfEverythingAndOfARange)
{
    TempFile in(kSnapshot);
    const auto all = RunCli("rvf " + Quoted(in.path) + " --select-all");
    EXPECT_EQ(0, all.exitCode) << all.err;
    EXPECT_EQ(Printable("0 2 0 0 0 0\r\nabcdef\r\nghi\r\n"), Printable(ItemsPart(all.out)));
    // Offsets count from 1 before the first character: 0:3 starts before "c" in "abcdef" and 1:2
    // ends after "g" in "ghi", which gives "cdef" and "g".
    const auto range = RunCli("rvf " + Quoted(in.path) + " --range 0:3-1:2");
    EXPECT_EQ(0, range.exitCode) << range.err;
    EXPECT_EQ(Printable("0 1 -1 1 0 0\r\ncdef\r\n0 1 0 0 0 0\r\ng\r\n"), Printable(ItemsPart(range.out)));
}

TEST(CliRvf, WritesToAFile)
{
    TempFile in(kSnapshot);
    const platform::testing::TempFolder folder;
    const std::string outFile = folder / "out.rvf";
    const auto run = RunCli("rvf " + Quoted(in.path) + " -o " + Quoted(outFile));
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", run.out);
    std::ifstream file(outFile, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(Printable("0 2 0 0 0 0\r\nabcdef\r\nghi\r\n"), Printable(ItemsPart(bytes.str())));
}

TEST(CliRvf, ReadingThatStopsEarlyStillWritesWhatWasRead)
{
    // The record announces 2 lines but the file ends after one; the exit code is 1, yet the item
    // read is still written, with its count lowered to 1.
    TempFile in("-8 1 3\r\n0 2 0 0 0 0\r\nonly\r\n");
    const auto run = RunCli("rvf " + Quoted(in.path));
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ(Printable("0 1 0 0 0 0\r\nonly\r\n"), Printable(ItemsPart(run.out)));
}

TEST(CliRvf, UsageErrors)
{
    TempFile in(kSnapshot);
    const std::string file = Quoted(in.path);
    // Each case breaks one rule: a missing end, item 2 of two items, an end before the start,
    // offset 0, offset 8 past the seven positions of "abcdef", two kinds of selection at once, or
    // an unknown option.
    for (const std::string& args : {std::string("rvf"), "rvf " + file + " --range 0:1", "rvf " + file + " --range 2:1-2:1",
                                    "rvf " + file + " --range 1:1-0:1", "rvf " + file + " --range 0:5-0:2",
                                    "rvf " + file + " --range 0:0-0:2", "rvf " + file + " --range 0:1-0:8",
                                    "rvf " + file + " --select-all --range 0:1-0:2", "rvf " + file + " --bogus"}) {
        const auto run = RunCli(args);
        EXPECT_EQ(2, run.exitCode) << args;
        // Every one of these must also print usage text on stderr, not only exit with 2.
        EXPECT_NE(std::string::npos, run.err.find("usage")) << args;
    }
}

// What the view copies after Select All is what the command writes for --select-all.
TEST(CliRvf, SelectAllInTheViewWritesWhatTheCommandWrites)
{
    const auto sample = std::filesystem::path(WENLOCKE_SOURCE_DIR) / "sample" / "data3" / "1001";
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(sample))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    // Three snapshots keep the test quick; the round trip covers every one.
    paths.resize(std::min<size_t>(paths.size(), 3));
    int files = 0;
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.string());
        platform::FakeWindow window({400, 300}, 16);
        platform::RecordingCanvas canvas;
        vellum::TRVStyle style;
        wenlocke::SetupSnapshotStyle(style);
        // The control is set up as a read-only snapshot view before its window is created, then
        // loaded and formatted, so SelectAll has laid-out items to select.
        vellum::TVellumEdit control;
        control.SetCanvas(&canvas);
        control.SetStyle(&style);
        control.SetReadOnly(true);
        control.SetRVFOptions(wenlocke::kSnapshotRvfOptions);
        control.CreateWnd(window);
        ASSERT_TRUE(control.LoadRvfFile(path.string()));
        control.FormatDocument();
        control.SelectAll();
        const vellum::ItemSelectionBounds bounds = control.RVData().GetSelectionInItems(true);
        // The selection's item and offset bounds become the same kind of range that WriteRvf takes
        // for --range, so both paths write one selection.
        const vellum::RvfItemRange range{bounds.start.itemNo, bounds.start.offset, bounds.end.itemNo,
                                         bounds.end.offset};
        vellum::TRVMemoryStream stream;
        EXPECT_TRUE(vellum::WriteRvf(control.RVData(), stream, &range));
        const auto run = RunCli("rvf " + Quoted(path) + " --select-all");
        EXPECT_EQ(0, run.exitCode) << run.err;
        // The whole output is compared, header included, unlike the tests above; only the first
        // 300 bytes of each side are shown on failure.
        EXPECT_TRUE(run.out == stream.Bytes()) << Printable(run.out.substr(0, 300)) << "\n"
                                               << Printable(stream.Bytes().substr(0, 300));
        // The window is destroyed each time, so every snapshot gets a fresh window, canvas, style
        // and control.
        control.DestroyWnd();
        ++files;
    }
    // A folder with fewer than three snapshots runs the loop fewer times and fails here instead of
    // passing with little checked.
    EXPECT_GE(files, 3);
}

} // namespace
