/*
 * Shared behaviour of the item class family: lazy storage of rare fields, the flag setters,
 * default query answers, extra properties, copying, and the pooled memory of text items. Hint,
 * WordMarks and AttachedCheckpoint live in one Extras block that each setter makes on demand and
 * drops once all three are empty, so most items carry only a null pointer. Copies go through
 * NewSameClass, AssignFrom and then Text and Tag. MakeCopy walks nested documents from an explicit
 * work list of source/target pairs, filling each target item by item.
 */
#include "vellum/document/custom_item_info.h"

#include <cassert>
#include <utility>

#include "platform/checked_math.h"
#include "vellum/document/block_pool.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/style/resolution_pair.h"

#include <algorithm>
#include <climits>

namespace vellum {

using platform::Saturate;

// DropEmptyExtras frees the block as soon as Empty holds, so an existing block has at least one
// member set.
struct TCustomRVItemInfo::Extras {
    std::string Hint;
    std::unique_ptr<TRVWordPainterList> WordMarks;
    std::unique_ptr<TRVCPInfo> AttachedCheckpoint;

    bool Empty() const { return Hint.empty() && !WordMarks && !AttachedCheckpoint; }
};

TCustomRVItemInfo::TCustomRVItemInfo(TCustomRVData* rvData) {}

TCustomRVItemInfo::~TCustomRVItemInfo() = default;

namespace {

using TextItemBlocks = BlockPool<sizeof(TRVTextItemInfo)>;

} // namespace

// A class made from TRVTextItemInfo with fields of its own is bigger, and gets heap blocks.
void* TRVTextItemInfo::operator new(size_t size)
{
    return size == sizeof(TRVTextItemInfo) ? TextItemBlocks::Allocate() : ::operator new(size);
}

void TRVTextItemInfo::operator delete(void* block, size_t size) noexcept
{
    // Sized delete receives the size operator new saw, so a block goes back to the allocator it
    // came from.
    if (size == sizeof(TRVTextItemInfo))
        TextItemBlocks::Release(block);
    else
        ::operator delete(block, size);
}

namespace {

// True unless the continuation flag is set together with a page break or a new line; only the
// setters' assertions call it, so it goes unused when assertions are compiled out.
[[maybe_unused]] bool FlagsAgree(uint8_t options)
{
    return !(options & rvioContinuesParagraph) || !(options & (rvioBreakPageBefore | rvioStartsNewLine));
}

} // namespace

TCustomRVItemInfo::Extras& TCustomRVItemInfo::MakeExtras()
{
    // Callers store their member and then call DropEmptyExtras.
    if (!FExtras)
        FExtras = std::make_unique<Extras>();
    return *FExtras;
}

void TCustomRVItemInfo::DropEmptyExtras()
{
    if (FExtras && FExtras->Empty())
        FExtras.reset();
}

const std::string& TCustomRVItemInfo::Hint() const
{
    // A shared empty string lets the getter return a reference when no block exists.
    static const std::string kNone;
    return FExtras ? FExtras->Hint : kNone;
}

void TCustomRVItemInfo::SetHint(std::string value)
{
    // Clearing a hint on an item without extras needs no block; otherwise the value is stored and
    // the block is dropped again if that left it empty.
    if (value.empty() && !FExtras)
        return;
    MakeExtras().Hint = std::move(value);
    DropEmptyExtras();
}

TRVWordPainterList* TCustomRVItemInfo::WordMarks() const
{
    return FExtras ? FExtras->WordMarks.get() : nullptr;
}

void TCustomRVItemInfo::SetWordMarks(std::unique_ptr<TRVWordPainterList> value)
{
    // Same pattern as SetHint: a null value on an item without extras changes nothing.
    if (!value && !FExtras)
        return;
    MakeExtras().WordMarks = std::move(value);
    DropEmptyExtras();
}

TRVCPInfo* TCustomRVItemInfo::AttachedCheckpoint() const
{
    return FExtras ? FExtras->AttachedCheckpoint.get() : nullptr;
}

void TCustomRVItemInfo::SetAttachedCheckpoint(std::unique_ptr<TRVCPInfo> value)
{
    // Same pattern: the checkpoint is owned through the extras block.
    if (!value && !FExtras)
        return;
    MakeExtras().AttachedCheckpoint = std::move(value);
    DropEmptyExtras();
}

std::unique_ptr<TRVCPInfo> TCustomRVItemInfo::TakeAttachedCheckpoint()
{
    if (!FExtras)
        return nullptr;
    // Moving out leaves the member null, so the block may now be empty and is dropped.
    std::unique_ptr<TRVCPInfo> taken = std::move(FExtras->AttachedCheckpoint);
    DropEmptyExtras();
    return taken;
}

void TCustomRVItemInfo::SetContinuesParagraph(bool value)
{
    if (!value) {
        // Clearing one flag leaves the others untouched.
        Options &= static_cast<uint8_t>(~rvioContinuesParagraph);
        return;
    }
    Options |= rvioContinuesParagraph;
    // Example: Options holding rvioBreakPageBefore | rvioStartsNewLine ends up with
    // rvioContinuesParagraph alone.
    Options &= static_cast<uint8_t>(~(rvioBreakPageBefore | rvioStartsNewLine));
    assert(FlagsAgree(Options) && "a continuing item neither breaks a page nor starts a line");
}

void TCustomRVItemInfo::SetBreakPageBefore(bool value)
{
    if (!value) {
        Options &= static_cast<uint8_t>(~rvioBreakPageBefore);
        return;
    }
    Options |= rvioBreakPageBefore;
    Options &= static_cast<uint8_t>(~(rvioContinuesParagraph | rvioStartsNewLine));
    assert(FlagsAgree(Options) && "a continuing item neither breaks a page nor starts a line");
}

void TCustomRVItemInfo::SetStartsNewLine(bool value)
{
    // Full-line items never keep this flag: a request to set it clears it instead.
    if (!value || FullLine()) {
        Options &= static_cast<uint8_t>(~rvioStartsNewLine);
        return;
    }
    Options |= rvioStartsNewLine;
    // Unlike a page break, a new line leaves rvioBreakPageBefore as it is.
    Options &= static_cast<uint8_t>(~rvioContinuesParagraph);
    assert(FlagsAgree(Options) && "a continuing item neither breaks a page nor starts a line");
}

void TCustomRVItemInfo::SetUnicodeText(bool value)
{
    if (value)
        Options |= rvioUnicodeText;
    else
        Options &= static_cast<uint8_t>(~rvioUnicodeText);
}

bool TCustomRVItemInfo::BoolQuery(int code) const
{
    // The base answers yes to valid, to reads data lines and to every code from
    // rvbpStyleApplicable up; rvbpFullLine and codes 3..11 answer no.
    return code == rvbpValid || code == rvbpReadsDataLines || code >= rvbpStyleApplicable;
}

bool TCustomRVItemInfo::BoolQueryStyled(int code, const TRVStyle* style) const
{
    // Only styled code 1 answers yes by default.
    return code == 1;
}

void TCustomRVItemInfo::BeforeInsertion(TCustomRVData& rvData)
{
    rvData.DoItemAction(rviaInserting, this);
}

void TCustomRVItemInfo::AfterInsertion(TCustomRVData& rvData, int32_t itemNo)
{
    rvData.DoItemAction(rviaInserted, this);
}

void TCustomRVItemInfo::AssignFrom(const TCustomRVItemInfo& source)
{
    // StyleNo is copied only between objects of the same dynamic class, so a target of another
    // kind keeps the style number its constructor set, such as rvsBreak or rvsBullet.
    if (typeid(*this) == typeid(source))
        StyleNo = source.StyleNo;
    ParaNo = source.ParaNo;
    Options = source.Options;
    // SetHint keeps an empty source hint from creating an extras block.
    SetHint(source.Hint());
}

bool TCustomRVItemInfo::StoreExtraStr(int prop, const std::string& value)
{
    // Unknown numbers answer false, so derived classes can end their chain here and the caller
    // learns the property is not known.
    if (prop != rvespHint)
        return false;
    SetHint(value);
    return true;
}

bool TCustomRVItemInfo::FetchExtraStr(int prop, std::string& value) const
{
    if (prop != rvespHint)
        return false;
    value = Hint();
    return true;
}

std::unique_ptr<TCustomRVData> TCustomRVItemInfo::ReleaseNestedDocument(int32_t index)
{
    return nullptr;
}

// A copy of the item alone: nested documents of the copy stay empty.
static std::unique_ptr<TCustomRVItemInfo> CopyShallow(const TCustomRVItemInfo& source,
                                                      TCustomRVData* rvData)
{
    // NewSameClass picks the dynamic class and AssignFrom the fields; Text and Tag are copied here
    // because AssignFrom leaves them out.
    auto copy = source.NewSameClass(rvData);
    copy->AssignFrom(source);
    copy->Text = source.Text;
    copy->Tag = source.Tag;
    return copy;
}

using NestedPairs = std::vector<std::pair<const TCustomRVData*, TCustomRVData*>>;

static void CollectNestedPairs(const TCustomRVItemInfo& source, TCustomRVItemInfo& copy,
                               NestedPairs& pairs)
{
    // Only indexes both items have are paired, and empty slots on either side are skipped.
    int32_t count = std::min(source.NestedDocumentCount(), copy.NestedDocumentCount());
    for (int32_t i = 0; i < count; ++i) {
        const TCustomRVData* from = source.NestedDocument(i);
        TCustomRVData* to = copy.NestedDocument(i);
        if (from && to)
            pairs.emplace_back(from, to);
    }
}

static void CopyDocumentItems(const TCustomRVData& from, TCustomRVData& to, NestedPairs& pairs)
{
    // Clearing first makes the target hold exactly the source's items, whatever it held before.
    to.Clear();
    for (int32_t i = 0; i < from.CountItems(); ++i) {
        const TCustomRVItemInfo& source = *from.ItemAt(i);
        auto copy = CopyShallow(source, &to);
        // Each copied item gets its own checkpoint from CopyData instead of sharing the source's.
        if (const TRVCPInfo* cp = source.AttachedCheckpoint())
            copy->SetAttachedCheckpoint(std::make_unique<TRVCPInfo>(cp->CopyData()));
        // Collected before the unique_ptr moves into the document; the nested pointers stay valid
        // because the item object itself does not move.
        CollectNestedPairs(source, *copy, pairs);
        to.InsertItemAt(to.CountItems(), std::move(copy));
    }
    // The end checkpoint belongs to the document rather than to an item and is duplicated the same
    // way.
    if (from.EndCheckpoint)
        to.SetEndCheckpoint(std::make_unique<TRVCPInfo>(from.EndCheckpoint->CopyData()));
}

std::unique_ptr<TCustomRVItemInfo> TCustomRVItemInfo::MakeCopy(TCustomRVData* rvData) const
{
    auto copy = CopyShallow(*this, rvData);
    // Nested documents are copied level by level from a work list, never by recursion.
    NestedPairs pairs;
    CollectNestedPairs(*this, *copy, pairs);
    // Example: a table holding a table pushes its cells; when a cell is popped and copied, the
    // inner table's cells go onto the same list, so the call stack stays flat however deep the
    // nesting.
    while (!pairs.empty()) {
        auto [from, to] = pairs.back();
        pairs.pop_back();
        CopyDocumentItems(*from, *to, pairs);
    }
    return copy;
}

} // namespace vellum

namespace vellum {

std::unique_ptr<TCustomRVItemInfo> TRVTextItemInfo::NewSameClass(TCustomRVData* rvData) const
{
    return std::make_unique<TRVTextItemInfo>(rvData);
}

void TRVNonTextItemInfo::AssignFrom(const TCustomRVItemInfo& source)
{
    TCustomRVItemInfo::AssignFrom(source);
    // unremovable is copied only from a non-text source; a text source leaves it as it was.
    if (auto* src = dynamic_cast<const TRVNonTextItemInfo*>(&source))
        unremovable = src->unremovable;
}

bool TRVNonTextItemInfo::StoreExtraInt(int prop, int32_t value)
{
    // Numbers this class does not know go to the base class.
    if (prop != rvepUnremovable)
        return TCustomRVItemInfo::StoreExtraInt(prop, value);
    // Any non-zero value means true; Fetch gives back 0 or 1.
    unremovable = value != 0;
    return true;
}

bool TRVNonTextItemInfo::FetchExtraInt(int prop, int32_t& value) const
{
    if (prop != rvepUnremovable)
        return TCustomRVItemInfo::FetchExtraInt(prop, value);
    value = unremovable;
    return true;
}

int32_t TCustomRVItemInfo::NarrowestWidth(const ResolutionPair& resolution) const
{
    // 20 screen pixels converted to the device's resolution.
    return resolution.XToDevice(20);
}

ItemLayoutSize TCustomRVItemInfo::MeasureForLayout(const ItemLayoutContext&)
{
    // Defaults: belowBaseline 1, no extra offset, not sized by the item, zero width and height.
    return {};
}

int32_t TRVNonTextItemInfo::OuterWidth() const
{
    // Example: content 16 and spacing 1 give 18; the 64-bit sum and the clamp keep a huge content
    // width from wrapping to a negative value.
    return Saturate(int64_t(ContentWidth()) + 2 * int64_t(BorderWidth()), platform::kInt32Range);
}

int32_t TRVNonTextItemInfo::OuterHeight() const
{
    return Saturate(int64_t(ContentHeight()) + 2 * int64_t(BorderHeight()), platform::kInt32Range);
}

ItemLayoutSize TRVRectItemInfo::MeasureForLayout(const ItemLayoutContext&)
{
    ItemLayoutSize size;
    // Spacing 2 gives belowBaseline 2 in place of the default 1.
    size.belowBaseline = spacing();
    return size;
}

bool TRVFullLineItemInfo::BoolQuery(int code) const
{
    // Adds rvbpFullLine to the non-text answers, so the line-flag setters treat these items as
    // full-line.
    return code == rvbpFullLine || TRVNonTextItemInfo::BoolQuery(code);
}

void TRVRectItemInfo::AssignFrom(const TCustomRVItemInfo& source)
{
    TRVNonTextItemInfo::AssignFrom(source);
    auto* src = dynamic_cast<const TRVRectItemInfo*>(&source);
    if (!src)
        return;
    minheightonpage = src->minheightonpage;
    Placement = src->Placement;
    vshift = src->vshift;
    vshiftabs = src->vshiftabs;
    // Fspacing is copied directly, since SetSpacing already kept it at zero or more.
    Fspacing = src->Fspacing;
}

bool TRVRectItemInfo::StoreExtraInt(int prop, int32_t value)
{
    switch (prop) {
    case rvepVShift: vshift = value; return true;
    case rvepVShiftAbs: vshiftabs = value != 0; return true;
    // Goes through SetSpacing, so a negative value from a record is stored as 0.
    case rvepSpacing: SetSpacing(value); return true;
    default: return TRVNonTextItemInfo::StoreExtraInt(prop, value);
    }
}

bool TRVRectItemInfo::FetchExtraInt(int prop, int32_t& value) const
{
    switch (prop) {
    case rvepVShift: value = vshift; return true;
    case rvepVShiftAbs: value = vshiftabs; return true;
    // Fetch returns the stored, already clamped value.
    case rvepSpacing: value = Fspacing; return true;
    default: return TRVNonTextItemInfo::FetchExtraInt(prop, value);
    }
}

} // namespace vellum
