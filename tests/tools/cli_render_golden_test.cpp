// `render --calls` over the small RVF documents of tests/golden/paint/inputs/ (written by
// make_inputs.py there), compared with tests/golden/paint/expected/render_NAME.txt; with
// WENLOCKE_REBASELINE set (scripts/rebaseline) the expected files are written instead.
#include "tests/golden_file.h"
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wenlocke::testing::RunCli;

const std::string kGolden = wenlocke::testing::GoldenPath("paint/");
const std::string kStrip = " --image-list '5=" + kGolden + "inputs/strip.bmp'";

struct RenderCase {
    const char* name;
    const char* input;
    std::string options;
};

const RenderCase kCases[] = {
    // 100 x 50 with width 200 and no height: stretched horizontally only.
    {"picture_stretch_width", "picture_stretch_width", "--width 300"},
    {"picture_spacing_own_size", "picture_spacing_own_size", "--width 300"},
    // A JPEG, an icon, a metafile between clip push and pop, an invalid picture.
    {"picture_kinds", "picture_kinds", "--width 300"},
    {"picture_kinds_selected", "picture_kinds", "--width 300 --select-all"},
    {"picture_transparent", "picture_transparent", "--width 300"},
    {"picture_huge_sizes", "picture_huge_sizes", "--width 300 --height 100"},
    // The 600-pixel view's line covers 10..589 five pixels below its top.
    {"line_600", "line_single", "--width 600"},
    {"line_kinds", "line_kinds", "--width 60"},
    {"line_kinds_selected", "line_kinds", "--width 60 --select-all"},
    {"bullets", "bullets", "--width 300" + kStrip},
    {"bullets_selected", "bullets", "--width 300 --select-all" + kStrip},
    {"bullets_without_list", "bullets", "--width 300"},
    {"captions", "captions", "--width 400"},
    {"captions_selected", "captions", "--width 400 --select-all"},
    {"every_kind_selected", "every_kind", "--width 300 --select-all --special" + kStrip},
};

class RenderGolden : public ::testing::TestWithParam<RenderCase> {};

// Runs `render ... --calls` as COMMAND gives it and compares with render_NAME.txt.
void ExpectRenderGolden(const std::string& name, const std::string& command)
{
    const auto run = RunCli(command);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    wenlocke::testing::ExpectGoldenFile("paint/expected/render_" + name + ".txt", run.out);
}

TEST_P(RenderGolden, MatchesDump)
{
    const RenderCase& c = GetParam();
    ExpectRenderGolden(c.name, "render '" + kGolden + "inputs/" + c.input + ".rvf' --calls " + c.options);
}

// The sample's meeting with lists: numbered levels, articles, symbol-font bullets; selected
// everything, the markers stay unselected.
TEST(RenderGoldenSample, MeetingWithLists)
{
    const std::string file = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/2001/20240315093000.txt";
    ExpectRenderGolden("sample_meeting_lists", "render '" + file + "' --calls --width 500");
    ExpectRenderGolden("sample_meeting_lists_selected", "render '" + file + "' --calls --width 500 --select-all");
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

TEST(CliRender, ImageListErrorsAreUsageErrors)
{
    for (const std::string bad : {"x=strip.bmp", "=strip.bmp", "5", "5=/nonexistent.bmp"}) {
        const auto run = RunCli("render '" + kGolden + "inputs/bullets.rvf' --calls --width 100 --image-list '" +
                                bad + "'");
        EXPECT_EQ(run.exitCode, 2) << bad;
    }
}

TEST(CliRender, CallsAndPictureOutputExcludeEachOther)
{
    const std::string input = "render '" + kGolden + "inputs/bullets.rvf' --width 100";
    EXPECT_EQ(RunCli(input).exitCode, 2);
    EXPECT_EQ(RunCli(input + " --calls -o /tmp/x.png").exitCode, 2);
}

// The image list answers layout's reading too: the bullets take room on the line.
TEST(CliLayout, ImageListGivesBulletsTheirImages)
{
    const std::string input = "layout '" + kGolden + "inputs/bullets.rvf' --width 300 --test-metrics";
    const auto without = RunCli(input);
    const auto with = RunCli(input + kStrip);
    ASSERT_EQ(without.exitCode, 0);
    ASSERT_EQ(with.exitCode, 0);
    EXPECT_EQ(without.out.find("item=1 "), std::string::npos) << without.out;
    EXPECT_NE(with.out.find("item=3 "), std::string::npos) << with.out;
}

} // namespace
