// Items that fail: a horizontal line that fails to paint, for the tests of what painting does
// after an error, and an item no writer can write, for the tests of copying and dragging.
#pragma once

#include "vellum/document/break_item_info.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/item_kind_hooks.h"
#include "vellum/vellum_error.h"

#include <memory>

namespace vellum::testing {

inline constexpr const char* kFailingItemMessage = "line failed";
// The kind of the failing line: a number no built-in kind takes.
inline constexpr int32_t kFailingLineKind = -71;

class FailingLineItem : public TRVBreakItemInfo {
public:
    explicit FailingLineItem(TCustomRVData* rvData) : TRVBreakItemInfo(rvData)
    {
        StyleNo = kFailingLineKind;
        ItemKindHooksFor(kFailingLineKind).paintFullWidth = [](TCustomRVItemInfo&, int, int, int, const TRVDrawLineInfo&,
                                                               const platform::Rect&, TRVStyle&, ItemDrawState,
                                                               platform::Canvas&) {
            throw EVellumError(kFailingItemMessage);
        };
    }
};

inline constexpr int32_t kUnwritableKind = -77;

// An item of a kind the RVF writer has no record for and whose RTF fails.
class UnwritableItem : public TCustomRVItemInfo {
public:
    explicit UnwritableItem(TCustomRVData* rvData) : TCustomRVItemInfo(rvData)
    {
        StyleNo = kUnwritableKind;
        ItemKindHooksFor(kUnwritableKind).writeRtf = [](const TCustomRVItemInfo&, RtfItemTarget&) {
            throw EVellumError("cannot write RTF");
        };
    }
    std::unique_ptr<TCustomRVItemInfo> NewSameClass(TCustomRVData* rvData) const override
    {
        return std::make_unique<UnwritableItem>(rvData);
    }
};

// Adds a failing line as the last item of DATA.
inline void AppendFailingLine(TCustomRVData& data)
{
    data.InsertItemAt(data.CountItems(), std::make_unique<FailingLineItem>(&data));
}

} // namespace vellum::testing
