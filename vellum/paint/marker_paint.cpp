// List markers: the level's picture, its image-list image, or its text in the level's font.
// A marker is never drawn selected.
#include "vellum/document/marker_item_info.h"

#include "platform/canvas.h"
#include "platform/checked_math.h"
#include "vellum/document/marker_numbering.h"
#include "vellum/layout/draw_lines.h"
#include "vellum/paint/item_painters.h"
#include "vellum/layout/marker_measure.h"
#include "vellum/style/image_list.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

// Left to right the content starts at the box's left edge; mirrored, it ends at the right edge.
int ContentLeft(int x, const TRVDrawLineInfo& drawItem, int64_t contentWidth, ItemDrawState state)
{
    // Left to right the content width is ignored, which is why DrawText measures text only when
    // right to left.
    if (!state.Contains(idsRightToLeft))
        return x;
    // Mirrored, the content is right-aligned in the draw item: with x 100, item width 40 and
    // content 16 it starts at 124. The sum is taken in 64 bits and clamped.
    return Saturate(int64_t(x) + drawItem.Width - contentWidth);
}

void DrawImage(platform::Canvas& canvas, const RvImageList& images, int64_t index, int x, int y)
{
    // The index is checked against the list in 64 bits before it is narrowed to int, so a
    // counter-derived index far out of range is dropped rather than wrapped.
    if (index < 0 || index >= images.Count())
        return;
    const platform::Picture* image = images.Image(int(index));
    if (!image)
        return;
    // An image already the list's size is drawn as is; any other is stretched to the list's width
    // and height at the same top-left corner.
    if (image->Width() == images.Width() && image->Height() == images.Height())
        canvas.DrawPicture(*image, x, y);
    else
        canvas.StretchPicture(*image, {x, y, Saturate(int64_t(x) + images.Width()),
                                       Saturate(int64_t(y) + images.Height())});
}

void DrawText(platform::Canvas& canvas, const TRVMarkerItemInfo& marker, const TRVListLevel& level,
              TRVStyle& style, int x, int y, const TRVDrawLineInfo& drawItem, ItemDrawState state)
{
    // The marker font is applied before the empty check, so even a marker with no text leaves that
    // font on the canvas.
    ApplyMarkerFont(canvas, level, style, state.Contains(idsStylePixelsPerInch));
    const ShownMarkerText text = MarkerTextToShow(marker, level);
    if (text.empty())
        return;
    const TRVMarkerFont* font = level.FontIfCreated();
    // When the level has no font object yet, the text falls back to clWindowText.
    canvas.SetTextColor(font ? font->Color : clWindowText);
    canvas.SetTextBackground(clNone);
    // Text background and brush are cleared, so the marker text is drawn without filling behind
    // it.
    canvas.SetBrush(clNone);
    int64_t width = 0;
    if (state.Contains(idsRightToLeft))
        width = text.wide ? canvas.TextExtentW(text.chars).cx : canvas.TextExtent(text.bytes).cx;
    const int left = ContentLeft(x, drawItem, width, state);
    if (text.wide)
        canvas.TextOutW(left, y, text.chars);
    else
        canvas.TextOut(left, y, text.bytes);
}

} // namespace

void PaintMarker(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
                 ItemDrawState state, platform::Canvas& canvas)
{
    const auto& marker = static_cast<const TRVMarkerItemInfo&>(item);
    // A marker whose level cannot be found paints nothing.
    const TRVListLevel* level = MarkerLevel(&style, marker);
    if (!level)
        return;
    switch (level->ListType) {
    case rvlstPicture:
        // A picture level without a picture paints nothing.
        if (const platform::Picture* picture = level->Picture())
            canvas.DrawPicture(*picture, ContentLeft(x, drawItem, picture->Width(), state), y);
        return;
    case rvlstImageList:
    case rvlstImageListCounter:
        if (level->ImageList) {
            // The counter picks the image in 64 bits: a counter near the largest number does
            // not wrap into the list.
            int64_t index = level->ImageIndex;
            if (level->ListType == rvlstImageListCounter)
                index += int64_t(marker.Counter) - 1;
            // The image is mirrored by the list's own width, not by the width of the picked image.
            DrawImage(canvas, *level->ImageList, index, ContentLeft(x, drawItem, level->ImageList->Width(), state), y);
        }
        return;
    case rvlstBullet:
    case rvlstDecimal:
    case rvlstLowerAlpha:
    case rvlstUpperAlpha:
    case rvlstLowerRoman:
    case rvlstUpperRoman:
    case rvlstUnicodeBullet:
        // Every text kind goes through the same DrawText; a ListType not named in this switch
        // paints nothing.
        DrawText(canvas, marker, *level, style, x, y, drawItem, state);
        return;
    }
}

} // namespace vellum
