// Metafiles whose single records ask the Qt canvas for seconds of work: each plays to its end
// through the Qt canvas (not only the recording one) at its own size and four times it, with
// what its budget left out counted, and the canvas's clip given back. The same pictures are
// kept in the metafile fuzz corpus, written from the generator.
#include "platform/picture/metafile_player.h"
#include "platform/qt/picture_cache.h"
#include "platform/qt/qt_canvas.h"
#include "platform/testing/costly_metafiles.h"
#include "tests/platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

using testing::CostlyMetafile;

struct Case {
    CostlyMetafile kind;
    int scale;
    uint32_t records;
    uint32_t leftOut;
};

// Played with a time budget far above what any of them may take, so that only the work bounds
// decide: on a canvas that combined crossing clip figures exactly, the first picture alone
// took a minute.
TEST(MetafileCost, EachPlaysWholeWithinItsWorkBounds)
{
    testing::EnsureQtApplication();
    const Case cases[] = {
        {CostlyMetafile::CrossingClipPaths, 1, 127, 0},
        {CostlyMetafile::CrossingClipPaths, 4, 127, 0},
        {CostlyMetafile::CrossingPolygon, 1, 6, 0},
        // Four times the rows: the second zigzag is past what one play may fill.
        {CostlyMetafile::CrossingPolygon, 4, 6, 1},
        {CostlyMetafile::LongDashedLines, 1, 6, 0},
        {CostlyMetafile::LongDashedLines, 4, 6, 0},
        {CostlyMetafile::ManyRectClip, 1, 122, 0},
        {CostlyMetafile::ManyRectClip, 4, 122, 0},
        {CostlyMetafile::SavesUnderClip, 1, 67540, 0},
        {CostlyMetafile::SavesUnderClip, 4, 67540, 0},
    };
    for (const Case& c : cases) {
        const int width = 400 * c.scale, height = 300 * c.scale;
        QtImageCanvas canvas(width, height);
        MetafilePlayOptions options = QtMetafileOptions();
        options.timeBudget = std::chrono::minutes(1);
        const MetafilePlayResult result =
            PlayMetafile(testing::MakeCostlyMetafile(c.kind), canvas, {0, 0, width, height}, options);
        const std::string name = std::to_string(int(c.kind)) + " x" + std::to_string(c.scale);
        EXPECT_EQ(result.status, MetafilePlayStatus::Complete) << name << ": " << result.reason;
        EXPECT_EQ(result.records, c.records) << name;
        EXPECT_EQ(result.leftOut, c.leftOut) << name;
        EXPECT_EQ(result.Incomplete(), c.leftOut > 0) << name;
        EXPECT_EQ(canvas.ClipBox(), (Rect{0, 0, width, height})) << name;
    }
}

// Each save and narrowing copies the clip's corners, about 98 KB, and the saved state keeps the
// copy: the play stops once it would hold more than 256 MB, about 2,700 copies into the 3,200
// (records: six before the loop, two per copy), and the picture counts as incomplete.
TEST(MetafileCost, MemoryBudgetStopsAPictureHoldingMoreWithEveryRecord)
{
    testing::EnsureQtApplication();
    QtImageCanvas canvas(400, 300);
    MetafilePlayOptions options = QtMetafileOptions();
    options.timeBudget = std::chrono::minutes(1);
    const MetafilePlayResult result = PlayMetafile(testing::MakeCostlyMetafile(CostlyMetafile::ClipCopiesUnderSaves),
                                                   canvas, {0, 0, 400, 300}, options);
    EXPECT_EQ(result.status, MetafilePlayStatus::MemoryLimit) << result.reason;
    EXPECT_EQ(result.reason, "memory budget spent");
    EXPECT_TRUE(result.Incomplete());
    EXPECT_GT(result.records, 6u + 2 * 2600);
    EXPECT_LT(result.records, 6u + 2 * 2800);
    EXPECT_EQ(canvas.ClipBox(), (Rect{0, 0, 400, 300}));
}

// A one-pixel dashed line drawn across a clip shows exactly the pixels of the same line drawn
// whole, although the clipped one starts its walk where it enters the clip.
TEST(MetafileCost, ClippedDashedLineKeepsItsPixelsAndPhase)
{
    testing::EnsureQtApplication();
    const std::pair<Point, Point> lines[] = {
        {{-300, 17}, {700, 260}}, {{650, 5}, {-250, 290}}, {{30, -400}, {210, 700}},
        {{380, 690}, {120, -390}}, {{-100, -100}, {500, 500}}, {{10, 150}, {600, 150}},
    };
    const Rect clip{97, 61, 283, 229};
    for (PenStyle style : {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot}) {
        for (const auto& [from, to] : lines) {
            // The whole line fits the large canvas, shifted so that nothing is skipped.
            const Point shift{400, 400};
            QtImageCanvas whole(1200, 1200);
            whole.SetPen(Pen{Rgb(0, 0, 0), 1, style});
            whole.Line({from.x + shift.x, from.y + shift.y}, {to.x + shift.x, to.y + shift.y});
            QtImageCanvas clipped(400, 300);
            clipped.SetPen(Pen{Rgb(0, 0, 0), 1, style});
            clipped.PushClip();
            clipped.IntersectClip(clip);
            clipped.Line(from, to);
            clipped.PopClip();
            int differ = 0, drawn = 0;
            for (int y = 0; y < 300; ++y) {
                for (int x = 0; x < 400; ++x) {
                    const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    const bool expected = inside && whole.Image().pixel(x + shift.x, y + shift.y) != 0xFFFFFFFFu;
                    const bool got = clipped.Image().pixel(x, y) != 0xFFFFFFFFu;
                    differ += expected != got;
                    drawn += got;
                }
            }
            EXPECT_EQ(differ, 0) << from.x << "," << from.y << " " << int(style);
            EXPECT_GT(drawn, 0) << from.x << "," << from.y << " " << int(style);
        }
    }
}

// The fuzz corpus holds each picture as the generator makes it, behind the two bytes that pick
// the target's size (401 x 301); WENLOCKE_REBASELINE=1 writes them.
TEST(MetafileCost, FuzzCorpusHoldsEachPicture)
{
    for (const auto& kind : testing::CostlyMetafileKinds()) {
        const std::string path =
            std::string(WENLOCKE_SOURCE_DIR) + "/fuzz/corpus/metafile_fuzz/" + std::string(kind.name);
        const std::string input = std::string("\x64\x4B", 2) + testing::MakeCostlyMetafile(kind.kind);
        if (std::getenv("WENLOCKE_REBASELINE")) {
            std::ofstream(path, std::ios::binary) << input;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(kept == input) << path;
    }
}

} // namespace
} // namespace platform
