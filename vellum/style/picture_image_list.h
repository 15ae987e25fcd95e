// An image list made from pictures: equal-sized images given one by one, or a strip bitmap cut
// into squares as high as the strip, whose bottom-left colour is transparent.
#pragma once

#include <memory>
#include <vector>

#include "platform/picture.h"
#include "vellum/style/image_list.h"

namespace vellum {

class PictureImageList : public RvImageList {
public:
    // Images of the first picture's size; pictures of another size, without pixels or
    // metafiles are left out.
    explicit PictureImageList(std::vector<std::shared_ptr<const platform::Picture>> images);
    // The squares of STRIP from left to right (a last partial square is left out, and
    // at most 4096 are cut), with the
    // strip's bottom-left colour made transparent. An empty or metafile strip gives no images.
    static std::unique_ptr<PictureImageList> FromStrip(const platform::Picture& strip);

    int Count() const override { return int(m_images.size()); }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    const platform::Picture* Image(int index) const override;

private:
    std::vector<std::shared_ptr<const platform::Picture>> m_images;
    int m_width = 0;
    int m_height = 0;
};

} // namespace vellum
