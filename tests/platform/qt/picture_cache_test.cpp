// The Qt canvas's picture cache: what a repeated paint converts, what its bound evicts, that a
// new picture never shows an old one's pixels, and what very large display sizes cost.
#include "platform/picture/picture_decode.h"
#include "platform/qt/picture_cache.h"
#include "platform/qt/qt_canvas.h"

#include "tests/golden_file.h"
#include "tests/platform/qt_test_app.h"

#include <gtest/gtest.h>

#include "platform/testing/costly_metafiles.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>

namespace platform {
namespace {

std::unique_ptr<Picture> Filled(int width, int height, uint32_t argb)
{
    return std::make_unique<Picture>(PictureFormat::Bitmap, width, height,
                                     std::vector<uint32_t>(size_t(width) * height, argb), "");
}

class PictureCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureQtApplication(); }
    void SetUp() override { PictureCache::Shared().Clear(); }
    void TearDown() override { PictureCache::Shared().SetByteLimit(PictureCache::kDefaultByteLimit); }
    PictureCache& cache = PictureCache::Shared();
};

TEST_F(PictureCacheTest, SecondPaintConvertsNothing)
{
    const auto opaque = Filled(40, 30, 0xFF336699);
    const auto clear = Filled(40, 30, 0x80336699);
    const auto paint = [&] {
        QtImageCanvas canvas(200, 100);
        canvas.StretchPicture(*opaque, {0, 0, 20, 15});
        canvas.StretchPicture(*clear, {30, 0, 50, 15});
        canvas.DrawPicture(*clear, 60, 0);
        canvas.DrawPicture(*opaque, 110, 0, Rgb(255, 0, 0));
    };
    paint();
    const PictureCache::Counters first = cache.Stats();
    // Converted: the translucent picture and the blended copy; scaled: one copy per picture.
    EXPECT_GE(first.conversions, 2);
    EXPECT_GE(first.scalings, 2);
    paint();
    EXPECT_EQ(cache.Stats().conversions, first.conversions);
    EXPECT_EQ(cache.Stats().scalings, first.scalings);
}

TEST_F(PictureCacheTest, EvictsLeastRecentlyUsedPastItsBound)
{
    cache.SetByteLimit(3 * 100 * 100 * 4);
    std::vector<std::unique_ptr<Picture>> pictures;
    QtImageCanvas canvas(200, 200);
    for (int i = 0; i < 10; ++i) {
        pictures.push_back(Filled(50, 50, 0xFF000000 | uint32_t(i)));
        canvas.StretchPicture(*pictures.back(), {0, 0, 100, 100});
        EXPECT_LE(cache.Bytes(), cache.ByteLimit());
    }
    EXPECT_EQ(cache.Stats().evictions, 7);
    // The most recent ones are still there; the first must be scaled again.
    const int64_t scalings = cache.Stats().scalings;
    canvas.StretchPicture(*pictures[9], {0, 0, 100, 100});
    EXPECT_EQ(cache.Stats().scalings, scalings);
    canvas.StretchPicture(*pictures[0], {0, 0, 100, 100});
    EXPECT_EQ(cache.Stats().scalings, scalings + 1);
}

TEST_F(PictureCacheTest, NewPictureNeverShowsOldPixels)
{
    QtImageCanvas canvas(40, 20);
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        // Each picture is freed before the next is made, often at the same address.
        auto picture = Filled(4, 4, colour);
        canvas.StretchPicture(*picture, {0, 0, 20, 20});
        EXPECT_EQ(canvas.Image().pixel(10, 10), colour);
    }
}

TEST_F(PictureCacheTest, HugeDisplaySizeDrawsWithoutScaledCopy)
{
    const auto picture = Filled(4, 4, 0xFF123456);
    QtImageCanvas canvas(50, 50);
    canvas.StretchPicture(*picture, {-1000000000, 0, 1000000000, 1000000000});
    EXPECT_EQ(cache.Stats().scalings, 0);
    EXPECT_EQ(cache.Bytes(), 0);
    EXPECT_EQ(canvas.Image().pixel(25, 25), 0xFF123456u);
}

TEST_F(PictureCacheTest, InvisiblePictureConvertsNothing)
{
    const auto picture = Filled(4, 4, 0x80123456);
    QtImageCanvas canvas(50, 50);
    canvas.StretchPicture(*picture, {100, 100, 200, 200});
    canvas.DrawPicture(*picture, -10, -10);
    EXPECT_EQ(cache.Stats().conversions, 0);
    EXPECT_EQ(cache.Stats().scalings, 0);
}

TEST_F(PictureCacheTest, StretchedColumnsKeepTheirSides)
{
    // Two columns, red and blue, stretched to 100: the left part is red, the right blue, and
    // the colours change monotonically between them.
    const Picture picture(PictureFormat::Bitmap, 2, 1, {0xFFFF0000, 0xFF0000FF}, "");
    QtImageCanvas canvas(100, 4);
    canvas.StretchPicture(picture, {0, 0, 100, 4});
    EXPECT_EQ(canvas.Image().pixel(0, 2), 0xFFFF0000u);
    EXPECT_EQ(canvas.Image().pixel(99, 2), 0xFF0000FFu);
    int lastRed = 256;
    for (int x = 0; x < 100; ++x) {
        const int red = qRed(canvas.Image().pixel(x, 2));
        EXPECT_LE(red, lastRed) << x;
        lastRed = red;
    }
    EXPECT_GT(qRed(canvas.Image().pixel(20, 2)), 200);
    EXPECT_GT(qBlue(canvas.Image().pixel(80, 2)), 200);
}

TEST_F(PictureCacheTest, ReadyCopiesUseTheDeviceFormats)
{
    const auto opaque = Filled(3, 3, 0xFF010203);
    const auto clear = Filled(3, 3, 0x40010203);
    EXPECT_EQ(cache.Ready(*opaque, kColorNone).format(), QImage::Format_RGB32);
    EXPECT_EQ(cache.Ready(*clear, kColorNone).format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(cache.Scaled(*clear, 6, 6, kColorNone).format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(cache.Scaled(*clear, 5000, 5000, kColorNone).isNull()) << "above the pixel bound";
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// A placeable metafile of 20 x 10 pixels (96 units an inch) that fills its left half red.
std::string RedHalfMetafile()
{
    std::string bytes;
    const auto u16 = [&](int v) { bytes.push_back(char(v & 0xFF)); bytes.push_back(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](uint32_t v) { u16(int(v & 0xFFFF)); u16(int(v >> 16)); };
    u32(0x9AC6CDD7); u16(0); u16(0); u16(0); u16(20); u16(10); u16(96); u32(0); u16(0);
    u16(1); u16(9); u16(0x0300); u32(9 + 7 + 4 + 9 + 3); u16(1); u32(8); u16(0);
    u32(7); u16(0x02FC); u16(0); u32(0x0000FF); u16(0);  // a red brush
    u32(4); u16(0x012D); u16(0);                          // selected
    u32(9); u16(0x061D); u32(0x00F00021); u16(10); u16(10); u16(0); u16(0); // PatBlt of the left half
    u32(3); u16(0);
    return bytes;
}

TEST_F(PictureCacheTest, MetafilesArePlayedOncePerDisplaySize)
{
    const auto metafile = DecodePicture(PictureFormat::Metafile, RedHalfMetafile());
    ASSERT_TRUE(metafile);
    QtImageCanvas canvas(100, 50);
    canvas.StretchPicture(*metafile, {0, 0, 20, 10});
    canvas.StretchPicture(*metafile, {40, 0, 60, 10});
    EXPECT_EQ(cache.Stats().plays, 1);
    canvas.StretchPicture(*metafile, {0, 20, 40, 40});
    EXPECT_EQ(cache.Stats().plays, 2);
    canvas.Flush();
    const QImage& image = canvas.Image();
    EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u);   // the red half, at its own size
    EXPECT_EQ(image.pixel(15, 5), 0xFFFFFFFFu);  // the other half lets the background show
    EXPECT_EQ(image.pixel(45, 5), 0xFFFF0000u);  // the second copy, from the cache
    EXPECT_EQ(image.pixel(19, 35), 0xFFFF0000u); // twice the size: red up to x = 20
    EXPECT_EQ(image.pixel(21, 35), 0xFFFFFFFFu);
}

TEST_F(PictureCacheTest, AMetafileThePlayerRefusesShowsItsFrame)
{
    const Picture broken(PictureFormat::Metafile, 20, 10, {}, "not a metafile");
    QtImageCanvas canvas(40, 20);
    canvas.StretchPicture(broken, {0, 0, 20, 10});
    canvas.Flush();
    EXPECT_EQ(canvas.Image().pixel(0, 0), ColorToArgb(kColorBtnShadow));
    EXPECT_EQ(canvas.Image().pixel(5, 5), 0xFFFFFFFFu);
}

struct PageMixCase {
    int mix;
    QRgb onWhite; // red mixed with the white page
    QRgb onDark;  // red mixed with the dark page's grey (1E 1E 1E)
};

// Red rectangles in the mixes that read the pixels below, reaching above a band onto blank
// paper: there they mix with the page, as on paper, instead of with nothing.
TEST_F(PictureCacheTest, MixesOverBlankPaperMixWithThePage)
{
    std::ifstream in(wenlocke::testing::GoldenPath("metafile/inputs/rop2_mixes.emf"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto metafile = DecodePicture(PictureFormat::Metafile, bytes);
    ASSERT_TRUE(metafile);
    // Red is C8 1E 1E.
    const PageMixCase cases[] = {
        {7, qRgb(0x37, 0xE1, 0xE1), qRgb(0xD6, 0x00, 0x00)},  // exclusive-or
        {6, qRgb(0x00, 0x00, 0x00), qRgb(0xE1, 0xE1, 0xE1)},  // not the page
        {9, qRgb(0xC8, 0x1E, 0x1E), qRgb(0x08, 0x1E, 0x1E)},  // and
        {15, qRgb(0xFF, 0xFF, 0xFF), qRgb(0xDE, 0x1E, 0x1E)}, // or
        {4, qRgb(0x37, 0xE1, 0xE1), qRgb(0x37, 0xE1, 0xE1)},  // not-copy ignores the page
        {10, qRgb(0xC8, 0x1E, 0x1E), qRgb(0x29, 0xFF, 0xFF)}, // not exclusive-or
    };
    const Color dark = Rgb(0x1E, 0x1E, 0x1E);
    QtImageCanvas white(120, 90);
    QtImageCanvas darkPage(120, 90, 96, 96, dark);
    darkPage.SetDarkPage(true);
    for (QtImageCanvas* canvas : {&white, &darkPage}) {
        canvas->StretchPicture(*metafile, {0, 0, 120, 90});
        canvas->Flush();
    }
    EXPECT_EQ(cache.Stats().plays, 2); // one image per page colour
    EXPECT_EQ(cache.Stats().onPage, 2);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].mix);
        const int x = 12 + 19 * int(k), y = 20; // inside rectangle K, above the band
        EXPECT_EQ(white.Image().pixel(x, y), cases[k].onWhite);
        EXPECT_EQ(darkPage.Image().pixel(x, y), cases[k].onDark);
    }
    // The played image itself is opaque page where the picture draws nothing.
    EXPECT_EQ(cache.Played(*metafile, 120, 90).pixel(2, 5), 0xFFFFFFFFu);
    EXPECT_EQ(cache.Played(*metafile, 120, 90, dark).pixel(2, 5), 0xFF1E1E1Eu);
}

TEST_F(PictureCacheTest, PicturesWithoutMixesStayTransparent)
{
    const auto metafile = DecodePicture(PictureFormat::Metafile, RedHalfMetafile());
    ASSERT_TRUE(metafile);
    for (const Color page : {Rgb(255, 255, 255), Rgb(0x1E, 0x1E, 0x1E)}) {
        const QImage played = cache.Played(*metafile, 20, 10, page);
        EXPECT_EQ(played.pixel(5, 5), 0xFFFF0000u);
        EXPECT_EQ(played.pixel(15, 5), 0u); // the page below shows through
    }
    EXPECT_EQ(cache.Stats().onPage, 0);
}

// In the window a worker plays the picture: the first paint shows a light placeholder at once,
// the worker says when it has played, and the next paint shows the picture.
TEST_F(PictureCacheTest, InTheBackgroundTheFirstPaintShowsAPlaceholder)
{
    const auto metafile = DecodePicture(PictureFormat::Metafile, RedHalfMetafile());
    ASSERT_TRUE(metafile);
    std::atomic<int> played{0};
    cache.PlayInBackground([&played] { ++played; });
    QtImageCanvas first(40, 20);
    first.StretchPicture(*metafile, {0, 0, 20, 10});
    cache.WaitForPlays();
    QtImageCanvas second(40, 20);
    second.StretchPicture(*metafile, {0, 0, 20, 10});
    cache.PlayInBackground({});
    EXPECT_EQ(played.load(), 1);
    EXPECT_EQ(cache.Stats().plays, 1);
    EXPECT_EQ(first.Image().pixel(0, 0), 0xFFDDDDDDu); // the placeholder's frame
    EXPECT_EQ(first.Image().pixel(5, 5), 0xFFF4F4F4u); // and its light inside
    EXPECT_EQ(second.Image().pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(second.Image().pixel(15, 5), 0xFFFFFFFFu);
}

// A picture whose play left costly steps out shows what was drawn, with the amber corner.
TEST_F(PictureCacheTest, APictureDrawnInPartIsMarked)
{
    const auto whole = DecodePicture(PictureFormat::Metafile, RedHalfMetafile());
    const auto costly =
        DecodePicture(PictureFormat::Metafile, testing::MakeCostlyMetafile(testing::CostlyMetafile::CrossingPolygon));
    ASSERT_TRUE(whole && costly);
    EXPECT_EQ(cache.Played(*whole, 200, 100).pixel(198, 1), 0u); // a whole picture has no mark
    const QImage part = cache.Played(*costly, 1600, 1200);
    EXPECT_EQ(part.pixel(1598, 1), 0xFFE09A00u);
    EXPECT_EQ(part.pixel(1570, 1), 0u); // the picture draws nothing up there
}

} // namespace
} // namespace platform
