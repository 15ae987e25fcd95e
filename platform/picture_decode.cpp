// Chooses the decoder for a stored picture, by the stated format or by the bytes' signature.
// It reaches every decoder, the icon decoder too, which reads PNG frames through Qt.
#include "platform/picture.h"

#include "platform/picture_codecs.h"

namespace platform {

PictureDecodeResult TryDecodePicture(PictureFormat format, std::string_view bytes)
{
    switch (format) {
    case PictureFormat::Bitmap:
        return codecs::DecodeBmp(bytes);
    case PictureFormat::Icon:
        return codecs::DecodeIco(bytes);
    case PictureFormat::Jpeg:
        return codecs::DecodeJpeg(bytes);
    case PictureFormat::Metafile:
    case PictureFormat::EnhancedMetafile:
        return codecs::DecodeMetafile(bytes);
    }
    return codecs::Failure("unknown picture format");
}

std::unique_ptr<Picture> DecodePicture(PictureFormat format, std::string_view bytes)
{
    return TryDecodePicture(format, bytes).picture;
}

std::unique_ptr<Picture> DecodePictureGuessingFormat(std::string_view bytes)
{
    const auto format = GuessPictureFormat(bytes);
    return format ? DecodePicture(*format, bytes) : nullptr;
}

} // namespace platform
