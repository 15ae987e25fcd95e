/*
 * Builds an image list whose images all share one size. The constructor keeps only pictures that
 * have pixels and match the size of the first one it accepts. FromStrip cuts a strip into squares
 * as high as the strip, after making its bottom-left colour transparent, and passes them to the
 * constructor. Image answers null outside the range.
 */
#include "vellum/style/picture_image_list.h"

namespace vellum {
namespace {

// A strip is cut into at most this many squares: a one-pixel-high strip of a huge width must not
// turn into millions of pictures.
constexpr int kMaxStripImages = 4096;

bool HasPixels(const platform::Picture& picture)
{
    // The pixel count must equal width times height so that Square's row offsets stay inside the
    // buffer; a 10 x 3 picture needs 30 pixels.
    return !picture.IsMetafile() && picture.Width() > 0 && picture.Height() > 0 &&
           picture.Pixels().size() == size_t(picture.Width()) * size_t(picture.Height());
}

// The square of SIDE pixels at column LEFT of STRIP.
std::shared_ptr<const platform::Picture> Square(const platform::Picture& strip, int left, int side)
{
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y) {
        // Row Y of the square starts at Y times the strip width plus LEFT; for width 48, LEFT 32
        // and Y 2 that is 128.
        const auto row = strip.Pixels().begin() + ptrdiff_t(y) * strip.Width() + left;
        pixels.insert(pixels.end(), row, row + side);
    }
    return std::make_shared<platform::Picture>(strip.Format(), side, side, std::move(pixels), std::string());
}

} // namespace

PictureImageList::PictureImageList(std::vector<std::shared_ptr<const platform::Picture>> images)
{
    for (auto& image : images) {
        if (!image || !HasPixels(*image))
            continue;
        // The first accepted image fixes the list's size.
        if (m_images.empty()) {
            m_width = image->Width();
            m_height = image->Height();
        }
        if (image->Width() == m_width && image->Height() == m_height)
            m_images.push_back(std::move(image));
    }
}

std::unique_ptr<PictureImageList> PictureImageList::FromStrip(const platform::Picture& strip)
{
    std::vector<std::shared_ptr<const platform::Picture>> squares;
    if (HasPixels(strip)) {
        const std::unique_ptr<platform::Picture> clear =
            platform::WithTransparentColor(strip, platform::BottomLeftRgb(strip));
        const int side = clear->Height();
        // For a 50 x 16 strip, squares start at 0, 16 and 32; 48 + 16 exceeds 50, so the last 2
        // columns are dropped.
        for (int left = 0; left + side <= clear->Width() && int(squares.size()) < kMaxStripImages; left += side)
            squares.push_back(Square(*clear, left, side));
    }
    return std::make_unique<PictureImageList>(std::move(squares));
}

const platform::Picture* PictureImageList::Image(int index) const
{
    return index >= 0 && index < Count() ? m_images[size_t(index)].get() : nullptr;
}

} // namespace vellum
