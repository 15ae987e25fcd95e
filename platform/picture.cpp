/*
 * Two helpers over decoded pictures. One reads the colour of the bottom-left pixel. The other
 * copies a bitmap with one colour keyed out, keeping its stored bytes and logical size.
 */
#include "platform/picture.h"

namespace platform {

uint32_t BottomLeftRgb(const Picture& picture)
{
    const std::vector<uint32_t>& pixels = picture.Pixels();
    if (picture.Width() <= 0 || pixels.size() < size_t(picture.Width()))
        return 0;
    // Rows run top-down, so the last row starts Width() pixels before the end: for 4×3 pixels that
    // is index 12 - 4 = 8.
    return pixels[pixels.size() - size_t(picture.Width())] & 0xFFFFFFu;
}

std::unique_ptr<Picture> WithTransparentColor(const Picture& picture, uint32_t keyRgb)
{
    if (picture.Format() != PictureFormat::Bitmap || picture.Pixels().empty())
        return std::make_unique<Picture>(picture);
    keyRgb &= 0xFFFFFFu;
    std::vector<uint32_t> pixels(picture.Pixels());
    for (uint32_t& pixel : pixels) {
        // Clearing alpha while keeping the RGB makes each matching pixel fully transparent. The
        // comparison ignores the pixel's own alpha.
        if ((pixel & 0xFFFFFFu) == keyRgb)
            pixel = keyRgb;
    }
    auto copy = std::make_unique<Picture>(picture.Format(), picture.Width(), picture.Height(), std::move(pixels),
                                          picture.Bytes());
    copy->SetLogicalSize(picture.LogicalWidth(), picture.LogicalHeight());
    return copy;
}

} // namespace platform
