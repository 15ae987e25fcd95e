/*
 * Keeps a document as a flat item list, a doubly linked chain of checkpoints attached to items, a
 * pending end checkpoint, and marker and sequence lists in document order. AppendItem applies the
 * paragraph rules and hands the pending end checkpoint to the new item before linking it into the
 * chain and registering it for numbering; InsertItemAt skips the paragraph rules. Removal first
 * raises events, destroys hosted controls, unlinks checkpoints and unregisters numbering while the
 * items are still listed, then extracts them and frees them through a work list. Settings and
 * events always resolve through the outermost document of the owner chain.
 */
#include "vellum/document/custom_rv_data.h"

#include <algorithm>
#include <cassert>

#include "platform/checked_math.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/seq_item_info.h"
#include "vellum/document/item_registry.h"
#include "vellum/vellum_error.h"

namespace vellum {

namespace {

// Adds delta to a counter; an int32 overflow raises the out-of-bounds error instead of wrapping
// (INT32_MAX plus 1 throws).
int32_t CheckedCount(int32_t count, int32_t delta)
{
    auto result = platform::CheckedAdd(count, delta);
    if (!result)
        ThrowVellumError(messages::kItemIndexOutOfBounds);
    return *result;
}

} // namespace

TCustomRVData::TCustomRVData() = default;

TCustomRVData::~TCustomRVData()
{
    // Clear raises the destroy events and unlinks checkpoints while the members they refer to are
    // still alive.
    Clear();
}

// --- Nesting and settings ----------------------------------------------------------------------

void TCustomRVData::SetOwner(TCustomRVData* document, TCustomRVItemInfo* item)
{
    FOwnerDocument = document;
    FOwnerItem = item;
}

TCustomRVData* TCustomRVData::TopDocument()
{
    // Same walk as OutermostDocument.
    return OutermostDocument();
}

TCustomRVData* TCustomRVData::OutermostDocument()
{
    // Follows owner links upward; a document with no owner returns itself.
    TCustomRVData* document = this;
    while (TCustomRVData* owner = document->OwnerDocument())
        document = owner;
    return document;
}

const TCustomRVData* TCustomRVData::OutermostDocument() const
{
    // The walk changes nothing, so the const form reuses the non-const one.
    return const_cast<TCustomRVData*>(this)->OutermostDocument();
}

// Only the flag's own bit changes; other state bits are kept.
void TCustomRVData::SetDataState(DataStateFlag flag, bool on)
{
    if (on)
        DataState |= OptionBit<uint32_t>(flag);
    else
        DataState &= ~OptionBit<uint32_t>(flag);
}

// --- Item access -------------------------------------------------------------------------------

bool TCustomRVData::StartsParagraphAt(int32_t itemNo) const
{
    // A paragraph starts where an item neither continues the paragraph nor starts a new line
    // inside it.
    const TCustomRVItemInfo* item = Items[itemNo];
    return !item->ContinuesParagraph() && !item->StartsNewLine();
}

void TCustomRVData::SetPageBreakAt(int32_t itemNo, bool pageBreak)
{
    TCustomRVItemInfo* item = Items[itemNo];
    // A marker and the text after it stay together, so the break goes before the marker. The
    // first item has no item before it to look at.
    if (itemNo > 0 && Items[itemNo - 1]->StyleNo == rvsListMarker)
        item = Items[itemNo - 1];
    item->SetBreakPageBefore(pageBreak);
}

bool TCustomRVData::ExtraIntAt(int32_t itemNo, int prop, int32_t& value) const
{
    return Items[itemNo]->FetchExtraInt(prop, value);
}

bool TCustomRVData::ExtraStrAt(int32_t itemNo, int prop, std::string& value) const
{
    return Items[itemNo]->FetchExtraStr(prop, value);
}

// Linear scan returning the first control item hosting ctrl, or -1 when none does.
int32_t TCustomRVData::FindControl(const RvHostedControl* ctrl) const
{
    for (int32_t i = 0; i < CountItems(); ++i) {
        auto* item = dynamic_cast<const TRVControlItemInfo*>(Items[i]);
        if (item && item->HostedControl.get() == ctrl)
            return i;
    }
    return -1;
}

// --- Building ----------------------------------------------------------------------------------

void TCustomRVData::ApplyParagraphRules(TCustomRVItemInfo& item)
{
    // Last() is checked for null, so an empty document takes the paragraph-start path. Example:
    // the last item has ParaNo 3 and is not a full line, and the new item has ParaNo -1; rule 1
    // sets ParaNo 3 and returns, so rules 2 to 4 are skipped.
    const TCustomRVItemInfo* last = Items.Last();
    // 1. An item without a paragraph number continues the current paragraph.
    if (item.ParaNo == -1 && last && !last->FullLine()) {
        item.SetContinuesParagraph(true);
        item.ParaNo = last->ParaNo;
        return;
    }
    // 2. A marker never ends a paragraph: give it an empty text to carry.
    if (last && last->StyleNo == rvsListMarker) {
        // The filler goes in through AppendItem, so it gets its own paragraph rules, checkpoint
        // and numbering before this item is added after it.
        auto filler = CreateTextItem(this);
        filler->StyleNo = 0;
        filler->ParaNo = -1;
        AppendItem(std::move(filler));
    }
    // 3. The item starts a paragraph, or a line when asked or when paragraphs are not allowed.
    bool wantsNewLine = item.StartsNewLine() || !NewParagraphsAllowed;
    // Rule 1 did not apply, so the item begins a line or a paragraph and must not keep the
    // continue flag.
    item.Options &= static_cast<uint8_t>(~rvioContinuesParagraph);
    // Tested after any filler was added; the first item of a document never starts a new line.
    item.SetStartsNewLine(wantsNewLine && !Items.Empty());
    // 4. Paragraph number -1 becomes 0.
    if (item.ParaNo == -1)
        item.ParaNo = 0;
}

// An item's own checkpoint only becomes the pending end checkpoint when none is pending, otherwise
// it is freed here; the pending one, if any, is then attached to the item. The net change to
// CheckpointCount is zero until the checkpoint is linked.
void TCustomRVData::TakeOverItemCheckpoint(TCustomRVItemInfo& item)
{
    if (std::unique_ptr<TRVCPInfo> own = item.TakeAttachedCheckpoint())
        AppendCheckpoint(own->Name, own->RaiseEvent, std::move(own->Tag));
    item.SetAttachedCheckpoint(TakeEndCheckpoint());
}

void TCustomRVData::AppendItem(std::string_view text, std::unique_ptr<TCustomRVItemInfo> item)
{
    Items.StoreText(*item, text);
    AppendItem(std::move(item));
}

// The order matters: the paragraph rules read the previous last item, the checkpoint is attached
// before the insertion hooks, and index is taken before Add, so it is the new item's position.
void TCustomRVData::AppendItem(std::unique_ptr<TCustomRVItemInfo> item)
{
    ApplyParagraphRules(*item);
    TakeOverItemCheckpoint(*item);
    item->RefreshPalette(Settings().PaletteMode(), false);
    item->BeforeInsertion(*this);
    int32_t index = CountItems();
    TCustomRVItemInfo* inserted = item.get();
    Items.Add(std::move(item));
    if (TRVCPInfo* cp = inserted->AttachedCheckpoint())
        LinkCheckpointAfter(cp, LastCheckpoint, inserted, index);
    inserted->AfterInsertion(*this, index);
    RegisterNumbered(index);
}

void TCustomRVData::InsertItemAt(int32_t index, std::string_view text,
                                 std::unique_ptr<TCustomRVItemInfo> item)
{
    Items.StoreText(*item, text);
    InsertItemAt(index, std::move(item));
}

void TCustomRVData::InsertItemAt(int32_t index, std::unique_ptr<TCustomRVItemInfo> item)
{
    // index may equal CountItems, which appends.
    if (index < 0 || index > CountItems())
        ThrowVellumError(messages::kItemIndexOutOfBounds);
    if (index == 0)
        item->Options &= static_cast<uint8_t>(~rvioContinuesParagraph);
    item->BeforeInsertion(*this);
    TCustomRVItemInfo* inserted = item.get();
    TRVCPInfo* cp = inserted->AttachedCheckpoint();
    // The previous checkpoint is found before the insert shifts the items. Later checkpoints keep
    // their old ItemNo; RenumberCheckpoints recomputes it.
    TRVCPInfo* previous = cp ? FindCheckpointBefore(index) : nullptr;
    Items.Insert(index, std::move(item));
    if (cp)
        LinkCheckpointAfter(cp, previous, inserted, index);
    inserted->AfterInsertion(*this, index);
    RegisterNumbered(index);
}

// Runs while the item is still listed, so handlers see it at itemNo: first the destroy event, then
// the control's destroy action, then the checkpoint unlink.
void TCustomRVData::PrepareItemForRemoval(int32_t itemNo)
{
    TCustomRVItemInfo* item = Items[itemNo];
    DoItemAction(rviaDestroying, item);
    // Text items are the bulk of a document and never controls: no class test for them.
    auto* control = item->StyleNo < 0 ? dynamic_cast<TRVControlItemInfo*>(item) : nullptr;
    if (control)
        DoControlAction(rvcaDestroy, itemNo, control->HostedControl.get());
    if (TRVCPInfo* cp = item->AttachedCheckpoint())
        UnlinkCheckpoint(cp);
}

void TCustomRVData::FreeItems(TRVItemList::TakenItems taken)
{
    // taken.Texts outlives the items, which are freed in the call.
    FreeItems(std::move(taken.Items));
}

void TCustomRVData::FreeItems(std::vector<std::unique_ptr<TCustomRVItemInfo>> taken)
{
    // Documents owned by the items are taken out and freed from a work list, so that freeing
    // deeply nested notes or tables never recurses.
    std::vector<std::unique_ptr<TCustomRVData>> pending;
    auto release = [&](TCustomRVItemInfo& item) {
        for (int32_t i = 0; i < item.NestedDocumentCount(); ++i) {
            if (auto nested = item.ReleaseNestedDocument(i)) {
                // Its own owner goes away first; this document stays alive throughout.
                nested->SetOwner(this, nullptr);
                pending.push_back(std::move(nested));
            }
        }
    };
    // Nested documents are moved out before the item is destroyed, so its destructor has none left
    // to free.
    for (auto& item : taken) {
        release(*item);
        item.reset();
    }
    while (!pending.empty()) {
        std::unique_ptr<TCustomRVData> document = std::move(pending.back());
        pending.pop_back();
        for (int32_t i = 0; i < document->CountItems(); ++i)
            release(*document->Items[i]);
        // The document's own items had their nested documents moved to pending, so its destruction
        // goes no deeper.
        document.reset();
    }
}

void TCustomRVData::RemoveItems(int32_t index, int32_t count)
{
    // A count of zero or less returns before the index is checked.
    if (count <= 0)
        return;
    if (index < 0 || index >= CountItems())
        ThrowVellumError(messages::kItemIndexOutOfBounds);
    // Clamped to the items left: with 10 items, index 8 and count 5 removes 2.
    count = std::min(count, CountItems() - index);
    for (int32_t i = index; i < index + count; ++i) {
        PrepareItemForRemoval(i);
        UnregisterNumbered(Items[i]);
    }
    FreeItems(Items.Extract(index, count));
    // The new first item cannot continue a paragraph that no longer exists.
    if (index == 0 && CountItems() > 0)
        Items[0]->Options &= static_cast<uint8_t>(~rvioContinuesParagraph);
}

void TCustomRVData::Clear()
{
    // The previous flag is restored at the end, so a Clear nested inside another leaves the outer
    // one still marked as clearing.
    bool wasClearing = HasDataState(rvstClearing);
    SetDataState(rvstClearing, true);
    SetDataState(rvstFirstParaContinued, false);
    SetDataState(rvstLastParaContinued, false);
    ContinuedListNo = -1;
    ContinuedListLevel = -1;
    for (int32_t i = 0; i < CountItems(); ++i)
        PrepareItemForRemoval(i);
    Markers.Clear();
    Sequences.Clear();
    FreeItems(Items.ExtractAll());
    // Discards any pending end checkpoint. Every attached checkpoint was unlinked above, so the
    // chain pointers are reset directly.
    TakeEndCheckpoint();
    FirstCheckpoint = nullptr;
    LastCheckpoint = nullptr;
    // Only a root document clears the document properties.
    if (!OwnerDocument() && FSettings.DocProperties)
        FSettings.DocProperties->clear();
    SetDataState(rvstClearing, wasClearing);
}

void TCustomRVData::TakeItemsFrom(TCustomRVData& source)
{
    // Moving a document into itself does nothing.
    if (&source == this)
        return;
    if (source.TagsArePChars() != TagsArePChars())
        ThrowVellumError(messages::kTagsTypeMismatch);
    // The items leave with their checkpoints; Source's chain and numbering lists go empty.
    source.Markers.Clear();
    source.Sequences.Clear();
    source.FirstCheckpoint = nullptr;
    source.LastCheckpoint = nullptr;
    // Source's chain is dropped without unlinking, so its count keeps only the end checkpoint.
    source.CheckpointCount = source.EndCheckpoint ? 1 : 0;
    // The texts stay where they are: their arena becomes part of this document's.
    TRVItemList::TakenItems taken = source.Items.ExtractAll();
    Items.AdoptTexts(std::move(taken.Texts));
    for (auto& item : taken.Items) {
        // ParaNo -1 lets paragraph rule 1 join the item to the item before it in this document.
        if (item->ContinuesParagraph())
            item->ParaNo = -1;
        // AppendItem re-creates each carried checkpoint from its name, event and tag, or attaches
        // this document's pending end checkpoint instead.
        AppendItem(std::move(item));
    }
    std::unique_ptr<TRVCPInfo> end = source.TakeEndCheckpoint();
    // Source's end checkpoint is kept only when this document has none; otherwise it is freed.
    if (!EndCheckpoint)
        SetEndCheckpoint(std::move(end));
    source.Clear();
}

void TCustomRVData::NormalizeParas(int32_t itemNo)
{
    if (Items.Empty())
        return;
    // An out-of-range itemNo is clamped: 10 items and itemNo 50 give 9.
    itemNo = std::clamp(itemNo, 0, CountItems() - 1);
    int32_t first = itemNo;
    while (first > 0 && !StartsParagraphAt(first))
        --first;
    int32_t paraNo = Items[first]->ParaNo;
    for (int32_t i = first + 1; i < CountItems() && !StartsParagraphAt(i); ++i)
        Items[i]->ParaNo = paraNo;
}

// --- Numbering lists ---------------------------------------------------------------------------

void TCustomRVData::RegisterNumbered(int32_t itemNo)
{
    TCustomRVItemInfo* item = Items[itemNo];
    // Only markers and sequence fields are numbered; text items, the bulk, need no class test.
    if (item->StyleNo >= 0)
        return;
    if (auto* marker = dynamic_cast<TRVMarkerItemInfo*>(item)) {
        // Inserting just after the nearest earlier marker keeps Markers in document order; with no
        // earlier marker it goes first.
        int32_t position = 0;
        for (int32_t i = itemNo - 1; i >= 0; --i) {
            if (auto* previous = dynamic_cast<TRVMarkerItemInfo*>(Items[i])) {
                position = previous->MarkerListIndex + 1;
                break;
            }
        }
        Markers.InsertAt(position, marker);
        return;
    }
    if (auto* seq = dynamic_cast<TRVSeqItemInfo*>(item)) {
        int32_t position = 0;
        for (int32_t i = itemNo - 1; i >= 0; --i) {
            if (auto* previous = dynamic_cast<TRVSeqItemInfo*>(Items[i])) {
                position = Sequences.IndexOf(previous) + 1;
                break;
            }
        }
        Sequences.InsertAt(position, seq);
    }
}

void TCustomRVData::UnregisterNumbered(TCustomRVItemInfo* item)
{
    // Text items (StyleNo 0 or more) are never registered.
    if (item->StyleNo >= 0)
        return;
    if (auto* marker = dynamic_cast<TRVMarkerItemInfo*>(item))
        Markers.Remove(marker);
    else if (auto* seq = dynamic_cast<TRVSeqItemInfo*>(item))
        Sequences.Remove(seq);
}

// --- Checkpoint chain --------------------------------------------------------------------------

int32_t TCustomRVData::AppendCheckpoint(const std::string& name, bool raiseEvent, RvTag tag)
{
    // When an end checkpoint is already pending, the arguments are ignored and the pending one is
    // kept.
    if (!EndCheckpoint) {
        auto cp = std::make_unique<TRVCPInfo>();
        cp->Name = name;
        cp->RaiseEvent = raiseEvent;
        cp->Tag = std::move(tag);
        SetEndCheckpoint(std::move(cp));
    }
    // The end checkpoint is counted last, so CheckpointCount minus 1 is its number.
    return CheckpointCount - 1;
}

void TCustomRVData::LinkCheckpointAfter(TRVCPInfo* cp, TRVCPInfo* prev, TCustomRVItemInfo* item,
                                        int32_t itemNo)
{
    assert(cp && item && cp != prev && "an item's own checkpoint is linked after another one");
    cp->Prev = prev;
    // A null prev puts cp at the head of the chain, in front of the old FirstCheckpoint.
    cp->Next = prev ? prev->Next : FirstCheckpoint;
    if (cp->Next)
        cp->Next->Prev = cp;
    else
        LastCheckpoint = cp;
    if (prev)
        prev->Next = cp;
    else
        FirstCheckpoint = cp;
    cp->ItemInfo = item;
    cp->ItemNo = itemNo;
    CheckpointCount = CheckedCount(CheckpointCount, 1);
    assert(FirstCheckpoint && LastCheckpoint && !LastCheckpoint->Next && "a linked chain has both ends");
}

void TCustomRVData::UnlinkCheckpoint(TRVCPInfo* cp)
{
    assert(cp && "only a checkpoint can be unlinked");
    // A checkpoint at either end of the chain moves FirstCheckpoint or LastCheckpoint instead of a
    // neighbour's link.
    if (cp->Prev)
        cp->Prev->Next = cp->Next;
    else if (FirstCheckpoint == cp)
        FirstCheckpoint = cp->Next;
    if (cp->Next)
        cp->Next->Prev = cp->Prev;
    else if (LastCheckpoint == cp)
        LastCheckpoint = cp->Prev;
    cp->Next = nullptr;
    cp->Prev = nullptr;
    cp->ItemInfo = nullptr;
    CheckpointCount = CheckedCount(CheckpointCount, -1);
    assert(!FirstCheckpoint == !LastCheckpoint && "the chain's two ends are empty together");
}

TRVCPInfo* TCustomRVData::FindCheckpointBefore(int32_t itemNo) const
{
    // At or past the end, the answer is the chain's last checkpoint, with no scan.
    if (itemNo >= CountItems())
        return LastCheckpoint;
    for (int32_t i = itemNo - 1; i >= 0; --i) {
        if (TRVCPInfo* cp = Items[i]->AttachedCheckpoint())
            return cp;
    }
    return nullptr;
}

void TCustomRVData::RenumberCheckpoints()
{
    // The end checkpoint has no item, so the scan stops once every chained checkpoint has been
    // found.
    int32_t chained = CheckpointCount - (EndCheckpoint ? 1 : 0);
    int32_t found = 0;
    for (int32_t i = 0; i < CountItems() && found < chained; ++i) {
        if (TRVCPInfo* cp = Items[i]->AttachedCheckpoint()) {
            cp->ItemNo = i;
            ++found;
        }
    }
}

int32_t TCustomRVData::CheckpointNo(const TRVCPInfo* cp) const
{
    int32_t number = 0;
    // Example: with chain A, B and end checkpoint E, A is 0, B is 1 and E is 2; a null cp gives
    // -1.
    for (const TRVCPInfo* it = FirstCheckpoint; it; it = it->Next, ++number) {
        if (it == cp)
            return number;
    }
    if (cp && cp == EndCheckpoint.get())
        return number;
    return -1;
}

void TCustomRVData::SetEndCheckpoint(std::unique_ptr<TRVCPInfo> cp)
{
    // A null checkpoint is ignored and any pending one stays.
    if (!cp)
        return;
    // Any pending end checkpoint is freed and uncounted before the new one replaces it.
    TakeEndCheckpoint();
    cp->Next = nullptr;
    cp->Prev = nullptr;
    cp->ItemInfo = nullptr;
    // ItemNo -1 marks a checkpoint attached to no item.
    cp->ItemNo = -1;
    EndCheckpoint = std::move(cp);
    CheckpointCount = CheckedCount(CheckpointCount, 1);
}

std::unique_ptr<TRVCPInfo> TCustomRVData::TakeEndCheckpoint()
{
    // Returns null and leaves the count as it is when nothing is pending.
    if (!EndCheckpoint)
        return nullptr;
    CheckpointCount = CheckedCount(CheckpointCount, -1);
    return std::move(EndCheckpoint);
}

// --- Events ------------------------------------------------------------------------------------

void TCustomRVData::RaiseItemAction(ItemAction action, TCustomRVItemInfo* item)
{
    const ItemActionEvent& handler = Settings().OnItemAction;
    // The handler works on a copy; the item's text is written back only when the copy changed.
    TRVRawByteString text = item->Text.Copy();
    handler(action, item, text, this);
    if (text != item->Text)
        item->Text = text;
}

void TCustomRVData::DoControlAction(ControlAction action, int32_t itemNo, RvHostedControl* ctrl)
{
    const ControlActionEvent& handler = Settings().OnControlAction;
    // Handlers are optional and come from the root document's settings.
    if (handler)
        handler(action, itemNo, ctrl);
}

void TCustomRVData::DoAddStyle(TCustomRVInfo& style)
{
    const AddStyleEvent& handler = Settings().OnAddStyle;
    if (handler)
        handler(style);
}

} // namespace vellum
