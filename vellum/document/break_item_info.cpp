/*
 * Horizontal-line items: the constructor marks the item as rvsBreak, and AssignFrom with
 * NewSameClass let the generic copy path duplicate thickness, kind and colour.
 */
#include "vellum/document/break_item_info.h"

namespace vellum {

TRVBreakItemInfo::TRVBreakItemInfo(TCustomRVData* rvData) : TRVFullLineItemInfo(rvData)
{
    StyleNo = rvsBreak;
}

void TRVBreakItemInfo::SetRecordDefaults()
{
    Thickness = 1;
    LineKind = 0;
    LineColor = clNone;
}

void TRVBreakItemInfo::AssignFrom(const TCustomRVItemInfo& source)
{
    TRVFullLineItemInfo::AssignFrom(source);
    // From another class only the base fields above are copied.
    auto* src = dynamic_cast<const TRVBreakItemInfo*>(&source);
    if (!src)
        return;
    Thickness = src->Thickness;
    LineKind = src->LineKind;
    LineColor = src->LineColor;
}

std::unique_ptr<TCustomRVItemInfo> TRVBreakItemInfo::NewSameClass(TCustomRVData* rvData) const
{
    return std::make_unique<TRVBreakItemInfo>(rvData);
}

} // namespace vellum
