/*
 * Implements the list marker item: it is built as a paragraph-starting item with the list-marker
 * style number, copies its list settings and numbering state from another marker, and keeps its
 * no-HTML-size flag as an extra integer property. Queries and properties it does not handle go to
 * the rectangle-item base.
 */
#include "vellum/document/marker_item_info.h"

#include "vellum/document/numbering_lists.h"

namespace vellum {

// Called by NumberingList with the marker's new position after an insert or removal, and with -1
// when the marker leaves the list.
void NoteListIndex(TRVMarkerItemInfo* item, int32_t index)
{
    item->MarkerListIndex = index;
}

TRVMarkerItemInfo::TRVMarkerItemInfo(TCustomRVData* rvData) : TRVRectItemInfo(rvData)
{
    StyleNo = rvsListMarker;
    // A marker always begins its paragraph.
    Options &= static_cast<uint8_t>(~rvioContinuesParagraph);
}

// Delegates first, so the style number and paragraph start are set before the list settings.
TRVMarkerItemInfo::TRVMarkerItemInfo(TCustomRVData* rvData, int32_t listNo, int32_t level,
                                     int32_t startFrom, bool resetNumbering)
    : TRVMarkerItemInfo(rvData)
{
    this->ListNo = listNo;
    this->Level = level;
    this->StartFrom = startFrom;
    this->ResetNumbering = resetNumbering;
}

bool TRVMarkerItemInfo::BoolQuery(int code) const
{
    if (code == rvbpDrawingChangesFont || code == rvbpGivesUnicodeText)
        return true;
    return TRVRectItemInfo::BoolQuery(code);
}

// The base part is copied from any item, but the marker fields only from another marker.
// MarkerListIndex and the cached sizes are not copied.
void TRVMarkerItemInfo::AssignFrom(const TCustomRVItemInfo& source)
{
    TRVRectItemInfo::AssignFrom(source);
    auto* src = dynamic_cast<const TRVMarkerItemInfo*>(&source);
    if (!src)
        return;
    ListNo = src->ListNo;
    Level = src->Level;
    StartFrom = src->StartFrom;
    ResetNumbering = src->ResetNumbering;
    nohtmlsize = src->nohtmlsize;
    Counter = src->Counter;
    MarkerText = src->MarkerText;
}

std::unique_ptr<TCustomRVItemInfo> TRVMarkerItemInfo::NewSameClass(TCustomRVData* rvData) const
{
    return std::make_unique<TRVMarkerItemInfo>(rvData);
}

bool TRVMarkerItemInfo::StoreExtraInt(int prop, int32_t value)
{
    if (prop != rvepNoHtmlSize)
        return TRVRectItemInfo::StoreExtraInt(prop, value);
    // Any nonzero value is stored as true, so reading it back gives 1 or 0.
    nohtmlsize = value != 0;
    return true;
}

bool TRVMarkerItemInfo::FetchExtraInt(int prop, int32_t& value) const
{
    if (prop != rvepNoHtmlSize)
        return TRVRectItemInfo::FetchExtraInt(prop, value);
    value = nohtmlsize;
    return true;
}


} // namespace vellum
