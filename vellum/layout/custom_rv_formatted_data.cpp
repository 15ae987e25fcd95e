/*
 * Routes font information cache requests to the cache document, which is the outermost document
 * when that one is formatted and otherwise this one. That document keeps at most one cache, in
 * FFontInfoCache. CreateFontInfoCache replaces the kept cache. GetFontInfoCache returns the kept
 * cache, or builds an unkept one that the caller hands back to ReleaseFontInfoCache. A cache is
 * deleted only by the document recorded as its Owner.
 */
#include "vellum/layout/custom_rv_formatted_data.h"

#include "vellum/layout/font_info_cache.h"
#include "vellum/layout/pending_pass.h"
#include "vellum/style/rv_style.h"

namespace vellum {

TCustomRVFormattedData::TCustomRVFormattedData() = default;

TCustomRVFormattedData::~TCustomRVFormattedData()
{
    // Only a cache owned by this document is freed here; one owned elsewhere is left alone.
    if (FFontInfoCache && FFontInfoCache->Owner == this)
        delete FFontInfoCache;
}

TCustomRVFormattedData& TCustomRVFormattedData::CacheDocument()
{
    auto* root = dynamic_cast<TCustomRVFormattedData*>(OutermostDocument());
    // The cast gives null when the outermost document is not a formatted one, so this document
    // serves its own requests.
    return root ? *root : *this;
}

std::unique_ptr<TRVFontInfoCache> TCustomRVFormattedData::NewFontInfoCache(platform::Canvas& canvas)
{
    TRVStyle* style = GetRVStyle();
    // Without a style no cache is built, so callers can receive null.
    if (!style)
        return nullptr;
    platform::Canvas* reference = GetReferenceCanvas();
    platform::Canvas& referenceCanvas = reference ? *reference : canvas;
    // This platform counts as the Unicode-capable family, where fast formatting is available.
    if (HasOption(Settings().Options, rvoFastFormatting))
        return std::make_unique<TRVFontInfoCacheFast>(this, UseStylePixelsPerInch(), referenceCanvas,
                                                      canvas, *style);
    return std::make_unique<TRVFontInfoCacheLowResource>(this, UseStylePixelsPerInch(), referenceCanvas,
                                                         canvas, *style);
}

void TCustomRVFormattedData::CreateFontInfoCache(platform::Canvas& canvas)
{
    TCustomRVFormattedData& root = CacheDocument();
    if (&root != this) {
        root.CreateFontInfoCache(canvas);
        return;
    }
    TRVFontInfoCache* kept = FFontInfoCache;
    // The local copy is passed because ReleaseFontInfoCache nulls the pointer it receives.
    ReleaseFontInfoCache(kept);
    FFontInfoCache = NewFontInfoCache(canvas).release();
}

TRVFontInfoCache* TCustomRVFormattedData::GetFontInfoCache(platform::Canvas& canvas)
{
    TCustomRVFormattedData& root = CacheDocument();
    if (&root != this)
        return root.GetFontInfoCache(canvas);
    if (FFontInfoCache)
        return FFontInfoCache;
    // This cache is not kept; the caller must pass it to ReleaseFontInfoCache, which deletes it
    // because this document is its Owner.
    return NewFontInfoCache(canvas).release();
}

TRVFontInfoCache* TCustomRVFormattedData::KeptFontInfoCache()
{
    return CacheDocument().FFontInfoCache;
}

void TCustomRVFormattedData::ReleaseFontInfoCache(TRVFontInfoCache*& cache)
{
    TCustomRVFormattedData& root = CacheDocument();
    if (&root != this) {
        root.ReleaseFontInfoCache(cache);
        return;
    }
    if (!cache)
        return;
    if (cache == FFontInfoCache)
        FFontInfoCache = nullptr;
    // A cache owned by another document is only forgotten here, never freed.
    if (cache->Owner == this)
        delete cache;
    cache = nullptr;
}

} // namespace vellum
