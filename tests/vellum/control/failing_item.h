// A horizontal line that fails to paint, for the tests of what painting does after an error.
#pragma once

#include "vellum/document/break_item_info.h"
#include "vellum/vellum_error.h"

#include <memory>

namespace vellum::testing {

inline constexpr const char* kFailingItemMessage = "line failed";

class FailingLineItem : public TRVBreakItemInfo {
public:
    explicit FailingLineItem(TCustomRVData* rvData) : TRVBreakItemInfo(rvData) { StyleNo = rvsBreak; }
    void PaintFullWidth(int, int, int, const TRVDrawLineInfo&, const platform::Rect&, TRVStyle&, ItemDrawState,
                        platform::Canvas&) override
    {
        throw EVellumError(kFailingItemMessage);
    }
};

// Adds a failing line as the last item of DATA.
inline void AppendFailingLine(TCustomRVData& data)
{
    data.InsertItemAt(data.CountItems(), std::make_unique<FailingLineItem>(&data));
}

} // namespace vellum::testing
