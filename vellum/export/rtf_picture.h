// Pictures as RTF picture groups ({\pict ...}): bitmaps as device-independent bitmaps, JPEGs
// with their own bytes, metafiles as they are stored; everything else as a 24-bit bitmap.
#pragma once

#include <cstdint>
#include <string>

#include "vellum/document/document_types.h"

namespace platform {
class Picture;
}

namespace vellum {

class RtfWriteContext;

struct RtfPictureSize {
    int32_t width = 0;  // the display size in pixels; 0: the picture's own
    int32_t height = 0;
};

// Appends PICTURE as one picture group under the RTF options OPTIONS.
void AppendRtfPicture(std::string& out, const platform::Picture& picture, RtfPictureSize display,
                      const RtfWriteContext& context, TRVRTFOptions options);

// An image of an image list: always a bitmap, in hexadecimal.
void AppendRtfImage(std::string& out, const platform::Picture& picture);

// PICTURE's pixels as a bare 24-bit bitmap (info header and bottom-up rows), drawn over white.
std::string BitmapOverWhite(const platform::Picture& picture);

} // namespace vellum
