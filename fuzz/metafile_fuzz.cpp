// Plays any bytes as a metafile on the recording canvas, into a target whose size the first two
// bytes pick. Playback must end on its own, within its limits, and leave the canvas's clip as
// it found it.
#include "platform/picture/metafile_player.h"
#include "platform/picture/picture_decode.h"
#include "platform/testing/recording_canvas.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int width = 1 + data[0] * 4, height = 1 + data[1] * 4;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    platform::RecordingCanvas canvas(width, height);
    platform::MetafilePlayOptions options;
    options.decodeDib = &platform::DecodeDibPicture;
    const platform::Rect target{0, 0, width, height};
    const auto result = platform::PlayMetafile(bytes, canvas, target, options);
    Check(result.records <= platform::kMaxMetafileRecords);
    Check(canvas.ClipBox() == target);
    // The walk that picks the page below a picture reads the same records without playing them.
    (void)platform::MetafileReadsPage(bytes);
    // The picture decoder and the player agree on what they read at all.
    if (const auto picture = platform::DecodePictureGuessingFormat(bytes); picture && picture->IsMetafile())
        Check(result.status != platform::MetafilePlayStatus::Refused || bytes.size() > platform::kMaxMetafileBytes);
    return 0;
}
