/*
 * Fills the per-kind hook table with the built-in painters and sends painting through it.
 * RegisterItemPainters registers the layout measures first, then sets paint or paintFullWidth for
 * each built-in kind, and several kinds share one painter. PaintItem and PaintItemFullWidth look
 * up the hooks by the item's StyleNo and do nothing when the kind has no entry or no painter of
 * that form.
 */
#include "vellum/paint/item_painters.h"

#include "vellum/document/item_kind_hooks.h"
#include "vellum/layout/item_measures.h"

namespace vellum {

void RegisterItemPainters()
{
    RegisterItemMeasures();
    // A break gets only a full-width painter, so PaintItem draws nothing for it and it is painted
    // through PaintItemFullWidth.
    ItemKindHooksFor(rvsBreak).paintFullWidth = &PaintBreakFullWidth;
    for (int32_t kind : {rvsPicture, rvsHotPicture})
        ItemKindHooksFor(kind).paint = &PaintPicture;
    for (int32_t kind : {rvsBullet, rvsHotspot})
        ItemKindHooksFor(kind).paint = &PaintBullet;
    ItemKindHooksFor(rvsComponent).paint = &PaintControl;
    // Sequences, notes and note references are labels that number or point.
    for (int32_t kind : {rvsLabel, rvsSequence, rvsFootnote, rvsEndnote, rvsNoteReference})
        ItemKindHooksFor(kind).paint = &PaintLabel;
    ItemKindHooksFor(rvsListMarker).paint = &PaintMarker;
    ItemKindHooksFor(rvsTab).paint = &PaintTab;
}

void PaintItem(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
               ItemDrawState state, platform::Canvas& canvas)
{
    // The null check on the hook entry lets kinds that were never registered pass silently.
    if (const ItemKindHooks* hooks = FindItemKindHooks(item.StyleNo); hooks && hooks->paint)
        hooks->paint(item, x, y, drawItem, style, state, canvas);
}

void PaintItemFullWidth(TCustomRVItemInfo& item, int left, int right, int y, const TRVDrawLineInfo& drawItem,
                        const platform::Rect& clip, TRVStyle& style, ItemDrawState state, platform::Canvas& canvas)
{
    if (const ItemKindHooks* hooks = FindItemKindHooks(item.StyleNo); hooks && hooks->paintFullWidth)
        hooks->paintFullWidth(item, left, right, y, drawItem, clip, style, state, canvas);
}

} // namespace vellum
