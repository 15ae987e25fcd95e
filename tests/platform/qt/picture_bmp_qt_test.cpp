// The bitmap decoder against bitmaps Qt writes: Qt's BMP writer is an independent source of
// files.
#include "platform/picture/picture_decode.h"
#include "tests/platform/picture/picture_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace picture_fixtures;
using platform::PictureFormat;

// Fills an RGB32 image with red x*37%256, green y*91%256 and blue (x*y*53+17)%256, so (2, 1) gives
// (74, 91, 123), then converts it to the format asked for, so neighbouring pixels differ in every
// channel.
QImage Pattern(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y * 53 + 17) % 256));
    // Indexed8 is reduced to the five colours of this table; the other formats go through Qt's
    // default conversion.
    if (format == QImage::Format_Indexed8)
        return image.convertToFormat(format, {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 90, 255),
                                              qRgb(250, 250, 250), qRgb(17, 130, 60)});
    return image.convertToFormat(format);
}

// Odd widths exercise row padding.
TEST(PictureBmpTest, MatchesBitmapsWrittenByQt)
{
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888,
                                  QImage::Format_Indexed8, QImage::Format_Mono}) {
        // At 8 bits a pixel, width 5 takes 5 bytes and is padded to 8; widths 1 to 9 meet every
        // remainder.
        for (int width = 1; width <= 9; ++width) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", width " << width);
            const QImage image = Pattern(width, 3, format);
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            // An ASSERT failing here ends the whole test, skipping the remaining formats and
            // widths.
            ASSERT_TRUE(image.save(&buffer, "BMP"));
            const auto picture = platform::DecodePicture(PictureFormat::Bitmap, data.toStdString());
            ASSERT_TRUE(picture);
            ASSERT_EQ(picture->Width(), width);
            ASSERT_EQ(picture->Height(), 3);
            std::vector<uint32_t> expected;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x)
                    expected.push_back(image.pixel(x, y) | 0xFF000000);
            EXPECT_EQ(Hex(picture->Pixels()), Hex(expected));
        }
    }
}

} // namespace
