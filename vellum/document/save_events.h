// The hooks a control offers to writers that turn items into another format: a handler may
// take over an item's output or supply the text of an inserted control.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vellum/rv_types.h"

namespace vellum {

class TCustomRVData;
class RvHostedControl;

// The format being written when a hook is asked.
enum TRVSaveFormat { rvsfText, rvsfHTML, rvsfRTF, rvsfRVF };

// Offered each item (a text item's part, or an empty text for other items) before the writer's
// default. UNICODE says whether the output is UTF-16LE. Clearing DODEFAULT means the handler
// has taken over: OUTSTR is then written as it is.
using SaveItemToFileEvent =
    std::function<void(const std::string& path, const TCustomRVData& rvData, int32_t itemNo,
                       TRVSaveFormat saveFormat, bool unicode, TRVRawByteString& outStr, bool& doDefault)>;
// Supplies the text of an inserted control (empty without a handler).
using SaveComponentToFileEvent = std::function<void(const std::string& path, const RvHostedControl* control,
                                                    TRVSaveFormat saveFormat, TRVRawByteString& outStr)>;

} // namespace vellum
