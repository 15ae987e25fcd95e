// wenlocke-cli text over the sample snapshots: the UTF-8 text against golden files, the UTF-16
// form decoding to the same text, the 8-bit form equal to what Select All copies as 8-bit text.
#include "core/snapshot_document.h"
#include "platform/codepage.h"
#include "platform/testing/recording_canvas.h"
#include "tests/golden_file.h"
#include "tests/tools/cli_run.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using wenlocke::testing::RunCli;
using wenlocke::testing::TempFile;

const std::string kSampleDir = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3";

std::vector<std::filesystem::path> SampleSnapshots()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSampleDir))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// "1001/20240311081502.txt" becomes "export/expected/1001_20240311081502.txt".
std::string GoldenName(const std::filesystem::path& file)
{
    return "export/expected/" + file.parent_path().filename().string() + "_" + file.filename().string();
}

// What Copy after Select All gives as 8-bit text, the view's way: read, numbered, formatted.
std::string SelectAllAnsi(const std::string& file)
{
    wenlocke::SnapshotDocument doc;
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    EXPECT_TRUE(wenlocke::OpenSnapshot(doc, file)) << file;
    doc.Data.SetCanvas(&canvas);
    doc.Data.SetClientSize(600, 100000);
    doc.Data.FormatWhole();
    doc.Data.SelectAll();
    return vellum::GetSelectionText(doc.Data, false);
}

// The snapshot read as the command reads it, written as UTF-8 text.
std::string DocumentUtf8(const std::string& file)
{
    wenlocke::SnapshotDocument doc;
    EXPECT_TRUE(wenlocke::OpenSnapshot(doc, file)) << file;
    vellum::TRVMemoryStream stream;
    EXPECT_TRUE(vellum::WriteText(doc.Data, "", stream, 80, false, true, true, false));
    return vellum::Utf16TextToUtf8(stream.Bytes());
}

// Every sample snapshot against its golden file, in this process (a process per snapshot would
// cost seconds); the command itself is run for one snapshot of each notebook below.
TEST(CliTextGolden, EverySampleSnapshot)
{
    const auto files = SampleSnapshots();
    ASSERT_GT(files.size(), 20u);
    for (const auto& file : files)
        wenlocke::testing::ExpectGoldenFile(GoldenName(file), DocumentUtf8(file.string()));
}

// The newest snapshot of each notebook.
std::vector<std::filesystem::path> OnePerNotebook()
{
    std::vector<std::filesystem::path> picked;
    for (const auto& file : SampleSnapshots()) {
        if (!picked.empty() && picked.back().parent_path() == file.parent_path())
            picked.back() = file;
        else
            picked.push_back(file);
    }
    return picked;
}

TEST(CliText, Utf8Utf16AndAnsiForms)
{
    for (const auto& file : OnePerNotebook()) {
        const std::string quoted = "'" + file.string() + "'";
        const auto utf8 = RunCli("text " + quoted);
        ASSERT_EQ(utf8.exitCode, 0) << file << utf8.err;
        EXPECT_EQ(utf8.out, DocumentUtf8(file.string())) << file;
        const auto utf16 = RunCli("text " + quoted + " --utf16");
        ASSERT_EQ(utf16.exitCode, 0) << file;
        ASSERT_EQ(utf16.out.substr(0, 2), "\xFF\xFE") << file;
        EXPECT_EQ(platform::ToUtf8(vellum::BytesToUtf16(utf16.out.substr(2))), utf8.out) << file;
        const auto ansi = RunCli("text " + quoted + " --ansi");
        ASSERT_EQ(ansi.exitCode, 0) << file;
        EXPECT_EQ(ansi.out, SelectAllAnsi(file.string())) << file;
    }
}

TEST(CliText, WritesToAFile)
{
    const auto file = SampleSnapshots().front();
    TempFile out("");
    const auto run = RunCli("text '" + file.string() + "' -o '" + out.path.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    std::ifstream in(out.path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), RunCli("text '" + file.string() + "'").out);
}

TEST(CliText, Failures)
{
    const auto missing = RunCli("text /nonexistent/file.rvf");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Cannot open file"), std::string::npos) << missing.err;
    EXPECT_TRUE(missing.out.empty());
    // A broken document: the text read before the error, and a non-zero exit.
    TempFile broken("-8 1 0\n0 1 0 0 0 0\nabc\nnot a record\n");
    const auto partial = RunCli("text '" + broken.path.string() + "'");
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_NE(partial.err.find("not a complete RVF document"), std::string::npos) << partial.err;
    const auto unwritable = RunCli("text '" + SampleSnapshots().front().string() + "' -o /nonexistent/dir/out.txt");
    EXPECT_EQ(unwritable.exitCode, 1);
    for (const char* args : {"text", "text A B", "text A --utf16 --ansi", "text A --bogus", "text A -o",
                             "text A -o -x"}) {
        const auto run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.err.find("usage: wenlocke-cli text FILE"), std::string::npos) << args;
    }
}

} // namespace
