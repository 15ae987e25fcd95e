// Tiling a picture over an area: where the copies land on the Qt canvas (for origins near and
// far), that nothing outside the area is touched, and what the recording canvas writes.
#include "platform/qt/qt_canvas.h"
#include "platform/testing/recording_canvas.h"

#include "tests/platform/qt_test_app.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Every pixel of a fresh QtImageCanvas is expected to read this value wherever nothing was drawn.
constexpr QRgb kWhite = 0xFFFFFFFF;

// 3 x 2: red, green, blue / black, white, transparent.
const std::vector<uint32_t> kPattern = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                        0xFF000000, 0xFFFFFFFF, 0x00000000};

// Gives the pixel expected at (x, y) when tiles are laid so that a copy's top-left sits at origin.
// The double modulo keeps the remainder non-negative, and int64 keeps the subtraction from
// overflowing for any int origin. For example, with x = 0 and origin.x = 1, -1 % 3 is -1, and (-1
// + 3) % 3 gives column 2.
QRgb PatternAt(int x, int y, Point origin)
{
    const auto wrap = [](int64_t v, int n) { return int(((v % n) + n) % n); };
    const uint32_t p = kPattern[size_t(wrap(int64_t(y) - origin.y, 2) * 3 + wrap(int64_t(x) - origin.x, 3))];
    return (p >> 24) == 0 ? kWhite : p; // transparent shows the white below
}

class TilePictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureQtApplication(); }
};

TEST_F(TilePictureTest, CopiesFollowTheGridWithinTheAreaOnly)
{
    const Picture picture(PictureFormat::Bitmap, 3, 2, kPattern, "");
    // The origins lie inside, on and far outside the area, including negative ones and one near
    // the ends of the int range. In every case the grid must still line up with the origin.
    const Point origins[] = {{0, 0}, {1, 1}, {-1, -1}, {7, -4}, {-2000000001, 1999999999}};
    // The inside test below treats right and bottom as exclusive: columns 2..14 and rows 3..10 are
    // tiled, and everything else must stay white.
    const Rect area{2, 3, 15, 11};
    for (const Point origin : origins) {
        SCOPED_TRACE(std::to_string(origin.x) + "," + std::to_string(origin.y));
        QtImageCanvas canvas(20, 14);
        canvas.TilePicture(picture, area, origin);
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= area.left && x < area.right && y >= area.top &&
                                    y < area.bottom;
                // Every pixel of the 20 by 14 canvas is checked, so a tile that spills past the
                // area's edge fails as surely as a misplaced one.
                ASSERT_EQ(canvas.Image().pixel(x, y), inside ? PatternAt(x, y, origin) : kWhite)
                    << x << "," << y;
            }
        }
    }
}

TEST_F(TilePictureTest, TheClipStillHolds)
{
    const Picture picture(PictureFormat::Bitmap, 3, 2, kPattern, "");
    QtImageCanvas canvas(10, 10);
    // The clip's right and bottom are exclusive. So (3, 3) is inside both the clip and the area,
    // while (5, 5) lies in the area but outside the clip.
    canvas.IntersectClip({0, 0, 4, 4});
    canvas.TilePicture(picture, {0, 0, 10, 10}, {0, 0});
    EXPECT_EQ(canvas.Image().pixel(3, 3), PatternAt(3, 3, {0, 0}));
    EXPECT_EQ(canvas.Image().pixel(5, 5), kWhite);
}

TEST_F(TilePictureTest, NothingForZeroSizePicturesOrEmptyAreas)
{
    // A width of 0 with a height of 5 and no pixels. The second call's area has left equal to
    // right, so it is empty.
    const Picture empty(PictureFormat::Bitmap, 0, 5, {}, "");
    const Picture picture(PictureFormat::Bitmap, 3, 2, kPattern, "");
    QtImageCanvas canvas(10, 10);
    RecordingCanvas recording;
    // The same two calls go to the Qt canvas and to the recording canvas.
    for (Canvas* target : {static_cast<Canvas*>(&canvas), static_cast<Canvas*>(&recording)}) {
        target->TilePicture(empty, {0, 0, 10, 10}, {0, 0});
        target->TilePicture(picture, {5, 5, 5, 9}, {0, 0});
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(canvas.Image().pixel(x, y), kWhite);
    // An empty dump means the recording canvas does not log a tile line for either call.
    EXPECT_EQ(recording.Dump(), "");
}

TEST_F(TilePictureTest, MetafilesFrameTheAreaOnce)
{
    const Picture metafile(PictureFormat::EnhancedMetafile, 2, 2, {}, "x");
    QtImageCanvas canvas(10, 10);
    // A metafile is not tiled. Corners (1, 1) and (8, 8), the last pixel inside the exclusive
    // right and bottom, show a frame in the button shadow colour, while the inside stays white.
    canvas.TilePicture(metafile, {1, 1, 9, 9}, {0, 0});
    EXPECT_EQ(canvas.Image().pixel(1, 1), ColorToArgb(kColorBtnShadow));
    EXPECT_EQ(canvas.Image().pixel(8, 8), ColorToArgb(kColorBtnShadow));
    EXPECT_EQ(canvas.Image().pixel(3, 3), kWhite);
}

TEST_F(TilePictureTest, RecordingCanvasWritesOneLine)
{
    const Picture picture(PictureFormat::Jpeg, 64, 32, std::vector<uint32_t>(64 * 32), "");
    RecordingCanvas canvas;
    canvas.TilePicture(picture, {0, 580, 800, 600}, {-5, -10});
    // The line gives the area, the picture's size and format, and the origin, even when the origin
    // is negative.
    EXPECT_EQ(canvas.Dump(), "tile 0,580,800,600 64x32 jpeg origin=-5,-10\n");
}

} // namespace
} // namespace platform
