/*
 * Owns a document's items as a vector of unique pointers, together with a text store whose texts
 * the items can borrow. Extract hands single items out with owned texts, while ExtractAll moves
 * the store along with the items.
 */
#include "vellum/document/item_list.h"

#include <algorithm>
#include <limits>

#include "vellum/vellum_error.h"

namespace vellum {

void TRVItemList::ThrowOutOfBounds()
{
    ThrowVellumError(messages::kItemIndexOutOfBounds);
}

void TRVItemList::Insert(int32_t index, std::unique_ptr<TCustomRVItemInfo> item)
{
    if (index < 0 || index > Count())
        ThrowVellumError(messages::kItemIndexOutOfBounds);
    // Item numbers are 32-bit everywhere; a list that could not be addressed is refused.
    if (Count() == std::numeric_limits<int32_t>::max())
        ThrowVellumError(messages::kItemIndexOutOfBounds);
    // Inserting at Count() appends. Any index outside 0..Count() throws before the list changes.
    FItems.insert(FItems.begin() + index, std::move(item));
}

void TRVItemList::StoreText(TCustomRVItemInfo& item, std::string_view text)
{
    item.Text.Borrow(FTexts.Store(text));
}

void TRVItemList::ReserveMore(int32_t count)
{
    if (count <= 0)
        return;
    const size_t wanted = FItems.size() + static_cast<size_t>(count);
    if (wanted <= FItems.capacity())
        return;
    // Grows by at least half the current capacity, so repeated small requests stay amortised. For
    // example, size and capacity 100 with count 3 reserves 150.
    FItems.reserve(std::max(wanted, FItems.capacity() + FItems.capacity() / 2));
}

void TRVItemList::TrimCapacity()
{
    // Shrinks only when the spare room exceeds an eighth of the size. For example, size 80 with
    // capacity 100 leaves 20 spare, which is more than 10, so the vector shrinks.
    if (FItems.capacity() - FItems.size() > FItems.size() / 8)
        FItems.shrink_to_fit();
}

std::vector<std::unique_ptr<TCustomRVItemInfo>> TRVItemList::Extract(int32_t index, int32_t count)
{
    std::vector<std::unique_ptr<TCustomRVItemInfo>> taken;
    if (index < 0 || count <= 0 || index >= this->Count())
        return taken;
    // A count past the end is clipped. For example, index 2 with count 10 on four items takes two.
    if (count > this->Count() - index)
        count = this->Count() - index;
    auto first = FItems.begin() + index;
    taken.assign(std::make_move_iterator(first), std::make_move_iterator(first + count));
    FItems.erase(first, first + count);
    // The store stays with this list, so the extracted items' texts must stop borrowing from it.
    for (auto& item : taken)
        item->Text.MakeOwned();
    return taken;
}

TRVItemList::TakenItems TRVItemList::ExtractAll()
{
    TakenItems taken;
    taken.Items.swap(FItems);
    // The store moves together with the items, so texts borrowed from it stay valid.
    taken.Texts = std::move(FTexts);
    return taken;
}

int32_t TRVItemList::IndexOf(const TCustomRVItemInfo* item) const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i].get() == item)
            return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace vellum
