// Turning stored bytes into pictures: the decoder of each stored format, chosen by the stated
// format or by the bytes' signature. Bitmaps, JPEGs and metafiles are decoded here; icons read
// PNG frames through the toolkit, so the toolkit's side registers their decoder at start-up.
#pragma once

#include "platform/picture.h"

#include <optional>
#include <string_view>

namespace platform {

// Largest picture we decode; a header claiming more is a decode failure.
constexpr int64_t kMaxPicturePixels = 100'000'000;

// A decoded picture, or null and a short English reason why the bytes were refused.
struct PictureDecodeResult {
    std::unique_ptr<Picture> picture;
    std::string error;
};

// Decodes BYTES of the given format. Returns null when the data is malformed, truncated or too
// large; never crashes on any input.
// Bitmap accepts a BMP file or a bare DIB (an info header without the file header); Metafile and
// EnhancedMetafile both accept either kind of metafile, and the result's Format() tells which
// one the bytes hold.
std::unique_ptr<Picture> DecodePicture(PictureFormat format, std::string_view bytes);
PictureDecodeResult TryDecodePicture(PictureFormat format, std::string_view bytes);

// The same, guessing the format from the bytes' signature.
std::unique_ptr<Picture> DecodePictureGuessingFormat(std::string_view bytes);

// A device-independent bitmap (an info header, its colours and bits, no file header) as a
// bitmap picture; what metafiles embed.
std::unique_ptr<Picture> DecodeDibPicture(std::string_view dib);

// The format whose signature BYTES start with, if any.
std::optional<PictureFormat> GuessPictureFormat(std::string_view bytes);

// Reads one stored format; the result says why the bytes were refused.
using PictureDecoder = PictureDecodeResult (*)(std::string_view bytes);

// Makes DECODER the one for FORMAT. Called at start-up, before any picture is decoded; a format
// without a decoder fails to decode with a reason that says so.
void RegisterPictureDecoder(PictureFormat format, PictureDecoder decoder);

} // namespace platform
