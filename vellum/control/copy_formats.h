// The formats a selection leaves the view in, one row per format with its renderer. Copying
// (CopySelection) places the rows its options choose, in the table's order; dragging a selection
// out offers every row and renders one when the receiver asks, so both share this one table.
//
// | format             | MIME types                                  | bytes                              |
// | "Vellum Format"    | application/x-vellum-rvf                    | 4-byte length, then the RVF        |
// | text               | text/plain, text/plain;charset=utf-8        | the UTF-16 text as UTF-8, LF lines |
// | picture            | the platform's image types                  | the selected bitmap, icon or JPEG  |
// | "Rich Text Format" | text/rtf, application/rtf                   | the RTF writer's output            |
//
// The 8-bit text of the stored documents is never offered as it is: receivers here read UTF-8,
// and the 8-bit form would turn every character outside the system code page into "?". Both
// text types name the same bytes: Qt derives X11's UTF8_STRING, STRING and TEXT from text/plain,
// while its readers look for the charset form first.
#pragma once

#include "platform/clipboard.h"
#include "platform/color.h"
#include "vellum/document/document_types.h"
#include "vellum/rvf/rvf_writer.h"

#include <span>
#include <string>
#include <string_view>

namespace vellum {

class TCustomRVFormattedData;
class TRVBackground;
class TRVGraphicItemInfo;

// What the renderers write from: the selection of DATA, and the view's colour, background and
// vertical resolution (the RTF writer's twips per pixel).
struct CopySource {
    const TCustomRVFormattedData& data;
    platform::Color color = clNone;
    const TRVBackground* background = nullptr;
    int pixelsPerInchY = 96;
};

enum class CopyFormatId { Rvf, Text, Picture, Rtf };

struct CopyFormat {
    CopyFormatId id;
    std::string_view name;
    std::span<const std::string_view> mimeTypes; // empty for the picture: the platform names its types
    TRVOptions copyOptions;                      // copying places the format when one of these is on
    // Adds the format to CONTENT. False when its writer failed, or there is nothing to offer (no
    // selected picture); CONTENT is then unchanged.
    bool (*render)(const CopySource& source, platform::ClipboardContent& content);
};

// Every format, in the order copying places them.
std::span<const CopyFormat> CopyFormats();
// The row of ID.
const CopyFormat* FindCopyFormat(CopyFormatId id);

// Renders every format that OPTIONS choose (a row goes when one of its copyOptions is on) into
// CONTENT, after what it holds already; a row whose writer fails is left out.
void RenderCopyFormats(const CopySource& source, TRVOptions options, platform::ClipboardContent& content);

// The normalised selection in item positions; StartItemNo -1 without a selection.
RvfItemRange SelectionRange(const TCustomRVFormattedData& data);
// The picture item the selection covers from its start to its end and nothing else; null when
// there is none.
const TRVGraphicItemInfo* SelectedPictureItem(const TCustomRVFormattedData& data);
// The selected picture when it has pixels to give (no metafile); null otherwise.
const TRVGraphicItemInfo* SelectedCopyablePicture(const TCustomRVFormattedData& data);
// TEXT with every CR LF pair made one LF.
std::string CrLfToLf(std::string text);

} // namespace vellum
