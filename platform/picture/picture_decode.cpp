// Chooses the decoder for a stored picture, by the stated format or by the bytes' signature.
// The decoders of this library are in the table from the start; the icon decoder reads PNG frames
// through Qt, so the Qt side registers it.
#include "platform/picture/picture_decode.h"

#include "platform/picture/picture_codecs.h"

#include <array>
#include <atomic>

namespace platform {
namespace {

constexpr size_t kFormatCount = size_t(PictureFormat::EnhancedMetafile) + 1;

// Filled before any picture is decoded; atomic so that a late registration is never a data race
// with decoding threads.
static_assert(size_t(PictureFormat::Bitmap) == 0 && size_t(PictureFormat::Icon) == 1 &&
              size_t(PictureFormat::Jpeg) == 2 && size_t(PictureFormat::Metafile) == 3);
constinit std::array<std::atomic<PictureDecoder>, kFormatCount> g_decoders{
    &codecs::DecodeBmp, nullptr, &codecs::DecodeJpeg, &codecs::DecodeMetafile, &codecs::DecodeMetafile};

std::atomic<PictureDecoder>* DecoderSlot(PictureFormat format)
{
    const size_t index = size_t(format);
    return index < kFormatCount ? &g_decoders[index] : nullptr;
}

} // namespace

void RegisterPictureDecoder(PictureFormat format, PictureDecoder decoder)
{
    if (std::atomic<PictureDecoder>* slot = DecoderSlot(format))
        slot->store(decoder, std::memory_order_release);
}

PictureDecodeResult TryDecodePicture(PictureFormat format, std::string_view bytes)
{
    const std::atomic<PictureDecoder>* slot = DecoderSlot(format);
    if (!slot)
        return codecs::Failure("unknown picture format");
    const PictureDecoder decoder = slot->load(std::memory_order_acquire);
    if (!decoder)
        return codecs::Failure("no decoder is registered for this picture format");
    return decoder(bytes);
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
