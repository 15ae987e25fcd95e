#include "platform/qt/png_encoder.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Every pixel differs from its neighbours in every channel, so a row written from the wrong
// stride, a swapped channel order or a lost alpha shows in the decoded picture.
QImage Pattern(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 7 + y, x * 13 + y * 3, y * 11 + x, 40 + (x + y) % 200));
    return image;
}

QImage Decoded(const std::string& png)
{
    return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG");
}

TEST(PngEncoder, DecodesToTheSamePixels)
{
    struct Case {
        const char* name;
        QImage image;
    } cases[] = {
        {"opaque, as a window grab gives", Pattern(37, 5, QImage::Format_RGB32)},
        {"with alpha", Pattern(37, 5, QImage::Format_ARGB32)},
        {"premultiplied alpha", Pattern(9, 4, QImage::Format_ARGB32_Premultiplied)},
        {"one pixel", Pattern(1, 1, QImage::Format_RGB32)},
        {"wide rows", Pattern(3001, 2, QImage::Format_RGB32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage decoded = Decoded(platform::EncodeFastPng(c.image));
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.hasAlphaChannel(), c.image.hasAlphaChannel());
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), c.image.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(PngEncoder, NullImageGivesNoBytes)
{
    EXPECT_TRUE(platform::EncodeFastPng(QImage()).empty());
}

} // namespace
