/*
 * Dispatches a metafile to the EMF or WMF player by its header, after refusing oversized input or
 * an empty target, and names play statuses. PlayMetafile and MetafileReadsPage share IsEnhanced,
 * so both send a given file to the same format.
 */
#include "platform/picture/metafile_player.h"

#include "platform/byte_cursor.h"
#include "platform/picture/metafile_device.h"

namespace platform {
namespace {

bool IsEnhanced(std::string_view bytes)
{
    ByteCursor cursor(bytes);
    const uint32_t first = cursor.ReadU32LE();
    cursor.Seek(40);
    const uint32_t signature = cursor.ReadU32LE();
    // Both the value 1 at the start and the signature at offset 40 must match with the reads in
    // bounds; anything else is handled as WMF.
    return first == 1 && signature == 0x464D4520 && cursor.Ok();
}

} // namespace

MetafilePlayResult PlayMetafile(std::string_view bytes, Canvas& canvas, const Rect& target,
                                const MetafilePlayOptions& options)
{
    // Its default status is Refused, so returning it unchanged reports that nothing was drawn.
    MetafilePlayResult refused;
    if (bytes.size() > kMaxMetafileBytes) {
        refused.reason = "metafile is too large";
        return refused;
    }
    if (target.IsEmpty()) {
        refused.reason = "nothing to draw into";
        return refused;
    }
    if (IsEnhanced(bytes))
        return metafile::PlayEmf(bytes, canvas, target, options);
    return metafile::PlayWmf(bytes, canvas, target, options);
}

bool MetafileReadsPage(std::string_view bytes)
{
    // Oversized input is answered false without being read, matching PlayMetafile's refusal.
    if (bytes.size() > kMaxMetafileBytes)
        return false;
    return IsEnhanced(bytes) ? metafile::EmfReadsPage(bytes) : metafile::WmfReadsPage(bytes);
}

const char* MetafilePlayStatusName(MetafilePlayStatus status)
{
    switch (status) {
    case MetafilePlayStatus::Complete: return "complete";
    case MetafilePlayStatus::Stopped: return "stopped";
    case MetafilePlayStatus::RecordLimit: return "record limit";
    case MetafilePlayStatus::TimedOut: return "timed out";
    case MetafilePlayStatus::MemoryLimit: return "memory limit";
    case MetafilePlayStatus::Refused: return "refused";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

} // namespace platform
