// The Qt canvas's picture cache: what a repeated paint converts, what its bound evicts, that a
// new picture never shows an old one's pixels, and what very large display sizes cost.
#include "platform/qt/picture_cache.h"
#include "platform/qt/qt_canvas.h"

#include "qt_test_app.h"

#include <gtest/gtest.h>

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
