// Pictures and bullets painted on the Qt canvas, read back as pixels: bitmap transparency in
// both modes and the 50 % blend of a selected bullet.
#include "platform/qt/qt_canvas.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/layout/draw_lines.h"
#include "vellum/paint/item_painters.h"
#include "vellum/style/picture_image_list.h"
#include "vellum/style/rv_style.h"

#include "tests/platform/qt_test_app.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

// Colours are ARGB; kWhite is the untouched canvas, which shows wherever a picture pixel is made
// transparent.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// 3 x 2, top row red, green, red; bottom row green (the bottom-left key), blue, blue.
std::shared_ptr<platform::Picture> Keyed()
{
    // Pixels go row by row from the top; green sits both at the bottom-left, where mode 0 takes
    // its key, and in the top middle.
    return std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 3, 2,
                                               std::vector<uint32_t>{kRed, kGreen, kRed, kGreen, kBlue, kBlue},
                                               std::string());
}

class PicturePaintQt : public ::testing::Test {
protected:
    // Runs once for the suite, so a Qt application exists before any canvas is made.
    static void SetUpTestSuite() { platform::testing::EnsureQtApplication(); }
    TRVStyle style;
    TRVDrawLineInfo drawItem;
};

TEST_F(PicturePaintQt, TransparentColourLeavesThePixelsBelow)
{
    struct ModeCase {
        const char* name;
        bool transparent;
        int32_t mode;
        platform::Color color;
        std::vector<QRgb> row0, row1;
    } cases[] = {
        {"off", false, 0, 0, {kRed, kGreen, kRed}, {kGreen, kBlue, kBlue}},
        {"mode 0: bottom-left", true, 0, 0, {kRed, kWhite, kRed}, {kWhite, kBlue, kBlue}},
        {"mode 1: tcolor", true, 1, clBlue, {kRed, kGreen, kRed}, {kGreen, kWhite, kWhite}},
    };
    // Off keeps all six pixels; mode 0 keys the bottom-left green, clearing both green pixels;
    // mode 1 keys PictureTransparentColor, here blue, clearing both blue ones.
    for (const ModeCase& c : cases) {
        TRVGraphicItemInfo item(nullptr, Keyed(), 0);
        // With no spacing the picture's top-left lands on the paint point (2, 3), so rows 3 and 4
        // from x = 2 are its two rows.
        item.SetSpacing(0);
        item.PictureTransparent = c.transparent;
        item.PictureTransparentMode = c.mode;
        item.PictureTransparentColor = c.color;
        platform::QtImageCanvas canvas(10, 10);
        PaintItem(item, 2, 3, drawItem, style, {}, canvas);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(canvas.Image().pixel(2 + x, 3), c.row0[size_t(x)]) << c.name << " x=" << x;
            EXPECT_EQ(canvas.Image().pixel(2 + x, 4), c.row1[size_t(x)]) << c.name << " x=" << x;
        }
    }
}

TEST_F(PicturePaintQt, SelectedBulletIsTheHalfMix)
{
    auto image = std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 2, 2,
                                                     std::vector<uint32_t>(4, kBlue), std::string());
    // Declared before the bullet that points at it, so the list outlives the bullet.
    PictureImageList images({image});
    TRVBulletItemInfo bullet(nullptr);
    bullet.Images = &images;
    bullet.SetSpacing(0);
    style.SelColor = clRed;
    platform::QtImageCanvas canvas(10, 10);
    ItemDrawState state{idsSelected, idsControlFocused};
    PaintItem(bullet, 1, 1, drawItem, style, state, canvas);
    // Blue 0xFF0000FF mixed half and half with the red SelColor gives 0x7F in both red and blue:
    // 0xFF7F007F.
    EXPECT_EQ(canvas.Image().pixel(1, 1), 0xFF7F007Fu);
    PaintItem(bullet, 5, 5, drawItem, style, {}, canvas);
    // With no draw state the same bullet keeps its own blue.
    EXPECT_EQ(canvas.Image().pixel(5, 5), kBlue);
}

} // namespace
} // namespace vellum
