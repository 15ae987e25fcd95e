// What one formatting pass is asked to do, and what a pass that stopped early keeps so that it
// can go on later exactly where it stopped: the formatter with its line in progress, its state,
// the font cache it made and the widths it measured. Only the pass's own files include this.
#pragma once

#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/layout/format_state.h"
#include "vellum/layout/line_formatter.h"
#include "vellum/layout/text_fit.h"
#include "vellum/style/resolution_pair.h"

#include <memory>

namespace vellum {

struct TCustomRVFormattedData::FormatRequest {
    bool onlyResized = false;
    bool forceFormat = false;
    bool noCaching = false;
    bool reformatting = false;
    bool onlyTail = false;
    int depth = 0;
    bool keepScroll = false;
    RunWidthsMemo* widthsMemo = nullptr; // kept by the first pass, used by the second
    // Lines reaching below this height bring the vertical scroll bar and with it a second pass
    // at the narrower width, so the first stops there; -1 lets every pass run to the end.
    int64_t stopBelow = -1;
    // The pass before this one, within the same format, found the minimal width of all items.
    bool minimumStands = false;
    // Finished lines reaching below this height let the pass wait and go on in slices; -1
    // runs it whole.
    int64_t sliceBelow = -1;
};

struct TCustomRVFormattedData::PendingPass {
    FormatRequest request;
    platform::Canvas* canvas = nullptr;
    int32_t areaMargins = 0; // left plus right margin, device pixels
    int32_t clientWidth = 0; // the client area the pass began for
    int32_t clientHeight = 0;
    ResolutionPair rp;
    int32_t bottomMargin = 0;
    FormatState state;
    std::unique_ptr<LineFormatter> formatter;
    TRVFontInfoCache* cache = nullptr; // made by the pass and released when it ends
    int32_t nextItem = 0;
};

} // namespace vellum
