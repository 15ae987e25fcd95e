/*
 * Turns a document or its selection into the bytes of a save format and writes them to a file.
 * kSuffixes ties each format to its extension, and both lookups walk it. RenderDocument and
 * RenderSelection write into a memory stream through the engine's RTF, text or RVF writer, and RTF
 * goes through RenderRtf in both cases. Text output is converted from UTF-16 to UTF-8 with CR LF
 * made LF, and RVF of a selection needs the selection's item range. SaveFileWhole hands the
 * finished bytes to the platform's user-file writer.
 */
#include "core/save_snapshot.h"

#include "platform/files.h"
#include "vellum/control/copy_formats.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/export/text_writer.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_writer.h"

namespace wenlocke {
namespace {

struct SuffixEntry {
    SaveFormat format;
    const char* suffix;
};
// One table serves both directions, so a new format is added in one place.
constexpr SuffixEntry kSuffixes[] = {{SaveFormat::Rtf, "rtf"}, {SaveFormat::Text, "txt"}, {SaveFormat::Rvf, "rvf"}};

bool RenderRtf(const vellum::TCustomRVData& data, bool selectionOnly, platform::Color color, std::string& bytes)
{
    vellum::RtfWriteOptions options;
    options.selectionOnly = selectionOnly;
    options.color = color;
    vellum::TRVMemoryStream stream;
    if (!vellum::WriteRtf(data, stream, options))
        return false;
    bytes = stream.TakeBytes();
    return true;
}

} // namespace

const char* SaveFormatSuffix(SaveFormat format)
{
    for (const SuffixEntry& entry : kSuffixes) {
        if (entry.format == format)
            return entry.suffix;
    }
    // An unknown format gives an empty suffix, never a null pointer.
    return "";
}

std::optional<SaveFormat> SaveFormatForSuffix(std::string_view suffix)
{
    for (const SuffixEntry& entry : kSuffixes) {
        if (suffix == entry.suffix)
            return entry.format;
    }
    return std::nullopt;
}

bool RenderDocument(const vellum::TCustomRVData& data, SaveFormat format, platform::Color color, std::string& bytes)
{
    switch (format) {
    case SaveFormat::Rtf:
        return RenderRtf(data, false, color, bytes);
    case SaveFormat::Text: {
        vellum::TRVMemoryStream stream;
        // The text writer produces UTF-16 at a line width of 80, which is why its bytes are
        // converted before they are returned.
        if (!vellum::WriteText(data, std::string(), stream, 80, false, true, true, false))
            return false;
        bytes = vellum::CrLfToLf(vellum::Utf16TextToUtf8(stream.Bytes()));
        return true;
    }
    case SaveFormat::Rvf: {
        vellum::TRVMemoryStream stream;
        if (!vellum::WriteRvf(data, stream))
            return false;
        bytes = stream.TakeBytes();
        return true;
    }
    }
    // This is reached only for a value outside the enumeration.
    return false;
}

bool RenderSelection(const vellum::TCustomRVFormattedData& data, SaveFormat format, platform::Color color,
                     std::string& bytes)
{
    switch (format) {
    case SaveFormat::Rtf:
        return RenderRtf(data, true, color, bytes);
    case SaveFormat::Text: {
        vellum::TRVRawByteString utf16;
        if (!vellum::WriteSelectionText(data, true, utf16))
            return false;
        bytes = vellum::CrLfToLf(vellum::Utf16TextToUtf8(utf16));
        return true;
    }
    case SaveFormat::Rvf: {
        const vellum::RvfItemRange range = vellum::SelectionRange(data);
        vellum::TRVMemoryStream stream;
        // A negative start item means there is no selection: nothing is written and the result is
        // false.
        if (range.StartItemNo < 0 || !vellum::WriteRvf(data, stream, &range))
            return false;
        bytes = stream.TakeBytes();
        return true;
    }
    }
    return false;
}

std::string SaveFileWhole(const std::string& path, const std::string& bytes)
{
    // The dialog has asked before replacing; a link at the name is replaced, not written through.
    return platform::WriteUserFile(path, bytes, true).reason;
}

} // namespace wenlocke
