// wenlocke-cli diff --pdf and pdf: the PDF read back with pdftotext and pdfinfo (poppler-utils,
// which scripts/setup installs): its text, its page headings and numbers, and a long snapshot
// spread over pages with no line lost or repeated at a page break.
#include "tests/core/rvf_writer_test_util.h"
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using wenlocke::testing::RunCli;
using wenlocke::testing::TempFile;

const std::string kSample = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/";

std::string Quoted(const std::string& file)
{
    return "'" + file + "'";
}

// What a poppler tool prints about PDF: TOOL with its options, the file, then AFTER.
std::string Poppler(const std::string& tool, const std::filesystem::path& pdf, const std::string& after = "")
{
    const std::string command = tool + " " + Quoted(pdf.string()) + after + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

std::string PdfText(const std::filesystem::path& pdf)
{
    return Poppler("pdftotext -enc UTF-8", pdf, " -");
}

int PageCount(const std::filesystem::path& pdf)
{
    std::smatch match;
    const std::string info = Poppler("pdfinfo", pdf);
    return std::regex_search(info, match, std::regex("Pages: +([0-9]+)")) ? std::stoi(match[1]) : -1;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

struct OutFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("wenlocke-cli-pdf-" + std::to_string(std::random_device()()) + ".pdf");
    ~OutFile() { std::filesystem::remove(path); }
};

TEST(CliPdf, ComparisonKeepsItsTextUnderAHeadingNamingTheSaves)
{
    OutFile out;
    const std::string dir = kSample + "3002/";
    const auto run = RunCli("diff --pdf " + Quoted(dir + "20240321090000.txt") + " " +
                            Quoted(dir + "20240321093000.txt") + " -o " + Quoted(out.path.string()));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.find("wenlocke-cli"), std::string::npos) << run.err;
    ASSERT_EQ(PageCount(out.path), 1);
    const std::string text = PdfText(out.path);
    EXPECT_EQ(Count(text, "3002 · 2024年3月21日 09:00 → 2024年3月21日 09:30"), 1u) << text;
    EXPECT_EQ(Count(text, "第 1 页，共 1 页"), 1u) << text;
    // Both sides of each change are on the page: deleted runs stay, struck out.
    for (const char* word : {"修订样例", "brown", "red", "fox jumps", "第一段：先说结论。", "洗碗", "新加的一段"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    EXPECT_EQ(Count(text, "第一段：先说结论。"), 2u) << "the moved paragraph at both ends\n" << text;
}

TEST(CliPdf, LongSnapshotSpreadsOverNumberedPages)
{
    vellum::writer_test::WriterDoc doc;
    constexpr int kLines = 240;
    for (int i = 1; i <= kLines; ++i)
        doc.Text("line " + std::to_string(i) + " of a long snapshot.");
    const TempFile file(doc.Write());
    OutFile out;
    const auto run = RunCli("pdf " + Quoted(file.path.string()) + " -o " + Quoted(out.path.string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const int pages = PageCount(out.path);
    ASSERT_GE(pages, 3);
    const std::string text = PdfText(out.path);
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(Count(text, "第 " + std::to_string(page) + " 页，共 " + std::to_string(pages) + " 页"), 1u) << page;
    for (int i = 1; i <= kLines; ++i)
        EXPECT_EQ(Count(text, "line " + std::to_string(i) + " of"), 1u) << i;
    // The folder the file lies in is named with the save, here the temporary folder.
    EXPECT_EQ(Count(text, file.path.parent_path().filename().string() + " · " + file.path.filename().string()),
              size_t(pages)) << text.substr(0, 400);
}

TEST(CliPdf, Refusals)
{
    const std::string file = Quoted(kSample + "3002/20240321090000.txt");
    EXPECT_EQ(RunCli("diff --pdf --json " + file + " " + file).exitCode, 2);
    EXPECT_EQ(RunCli("diff --pdf --rtf " + file + " " + file).exitCode, 2);
    EXPECT_EQ(RunCli("pdf").exitCode, 2);
    const auto missing = RunCli("pdf /nonexistent/x.txt -o /tmp/never-written.pdf");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.pdf"));
}

} // namespace
