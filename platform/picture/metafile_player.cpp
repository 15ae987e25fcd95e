#include "platform/picture/metafile_player.h"

#include "platform/byte_cursor.h"
#include "platform/picture/metafile_device.h"

namespace platform {

MetafilePlayResult PlayMetafile(std::string_view bytes, Canvas& canvas, const Rect& target,
                                const MetafilePlayOptions& options)
{
    MetafilePlayResult refused;
    if (bytes.size() > kMaxMetafileBytes) {
        refused.reason = "metafile is too large";
        return refused;
    }
    if (target.IsEmpty()) {
        refused.reason = "nothing to draw into";
        return refused;
    }
    ByteCursor cursor(bytes);
    const uint32_t first = cursor.ReadU32LE();
    cursor.Seek(40);
    const uint32_t signature = cursor.ReadU32LE();
    if (first == 1 && signature == 0x464D4520 && cursor.Ok())
        return metafile::PlayEmf(bytes, canvas, target, options);
    return metafile::PlayWmf(bytes, canvas, target, options);
}

const char* MetafilePlayStatusName(MetafilePlayStatus status)
{
    switch (status) {
    case MetafilePlayStatus::Complete: return "complete";
    case MetafilePlayStatus::Stopped: return "stopped";
    case MetafilePlayStatus::RecordLimit: return "record limit";
    case MetafilePlayStatus::TimedOut: return "timed out";
    case MetafilePlayStatus::Refused: return "refused";
    }
    return "?";
}

} // namespace platform
