// Items that show a picture or stand for one: pictures and hot pictures, image-list bullets
// and hotspots, and the placeholder of a hosted control.
#include "vellum/document/bullet_item_info.h"
#include "platform/checked_math.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/graphic_item_info.h"

#include <algorithm>
#include <iterator>

#include "platform/canvas.h"
#include "vellum/paint/item_paint_util.h"
#include "vellum/paint/item_painters.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

// The picture's rectangle at (LEFT, TOP), WIDTH x HEIGHT, clamped to the coordinate limit.
platform::Rect ContentRect(int64_t left, int64_t top, int64_t width, int64_t height)
{
    return {Saturate(left), Saturate(top), Saturate(left + width),
            Saturate(top + height)};
}

// A metafile draws only inside the rectangle it is drawn into.
void DrawPictureContent(platform::Canvas& canvas, const platform::Picture& picture, const platform::Rect& rect,
                        bool stretched)
{
    const bool clipped = picture.IsMetafile();
    if (clipped) {
        canvas.PushClip();
        canvas.IntersectClip(rect);
    }
    try {
        if (stretched)
            canvas.StretchPicture(picture, rect);
        else
            canvas.DrawPicture(picture, rect.left, rect.top);
    } catch (...) {
        // A picture that fails to draw itself leaves its place empty; the frames still come.
    }
    if (clipped)
        canvas.PopClip();
}

} // namespace

void PaintPicture(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo&, TRVStyle& style,
                  ItemDrawState state, platform::Canvas& canvas)
{
    const auto& picture = static_cast<const TRVGraphicItemInfo&>(item);
    // 1. The display size: each stored dimension above 0 wins over the picture's own.
    const int64_t displayWidth = picture.width > 0 ? picture.width : picture.Picture ? picture.Picture->Width() : 0;
    const int64_t displayHeight =
        picture.height > 0 ? picture.height : picture.Picture ? picture.Picture->Height() : 0;
    const int64_t space = picture.spacing();
    // 2-3. The content at the origin inside the spacing.
    if (const platform::Picture* shown = picture.PictureToDraw())
        DrawPictureContent(canvas, *shown, ContentRect(x + space, y + space, displayWidth, displayHeight),
                           picture.width > 0 || picture.height > 0);
    // 4-5. The frames around the whole box.
    const ItemBox box{x, y, x + displayWidth + 2 * space, y + displayHeight + 2 * space};
    FrameSelected(canvas, style, state, box);
    FrameCurrent(canvas, style, state, box, 1);
}

void PaintBullet(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo&, TRVStyle& style,
                 ItemDrawState state, platform::Canvas& canvas)
{
    const auto& bullet = static_cast<const TRVBulletItemInfo&>(item);
    const RvImageList* images = bullet.Images;
    if (!images)
        return;
    const int64_t space = bullet.spacing();
    // 1-2. The image (a hotspot's hover image under the mouse) through its transparency,
    // blended with S when selected; there is no selection frame.
    const int32_t imageNo = bullet.ImageIndexToDraw(state.Contains(idsHover));
    const platform::Picture* image = imageNo >= 0 && imageNo < images->Count() ? images->Image(imageNo) : nullptr;
    if (image) {
        const platform::Color blend = state.Contains(idsSelected) ? ItemSelectionColor(style, state) : clNone;
        const platform::Rect rect = ContentRect(x + space, y + space, images->Width(), images->Height());
        if (image->Width() == rect.Width() && image->Height() == rect.Height())
            canvas.DrawPicture(*image, rect.left, rect.top, blend);
        else
            canvas.StretchPicture(*image, rect, blend);
    }
    // 3. The current-item frame on the box's edge.
    FrameCurrent(canvas, style, state,
                 {x, y, x + images->Width() + 2 * space, y + int64_t(images->Height()) + 2 * space}, 0);
}

void PaintControl(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo&, TRVStyle& style,
                  ItemDrawState state, platform::Canvas& canvas)
{
    const auto& control = static_cast<const TRVControlItemInfo&>(item);
    if (!control.visible())
        return;
    const int64_t space = control.spacing();
    const int64_t w = control.ContentWidth();
    const int64_t h = control.ContentHeight();
    // No live control exists: a placeholder of its size takes its place, under the frames.
    const platform::Rect place = ContentRect(x + space, y + space, w, h);
    if (!place.IsEmpty()) {
        canvas.FillRect(place, clBtnFace);
        canvas.FrameRect(place, clBtnShadow);
    }
    const ItemBox box{x, y, x + w + 2 * space, y + h + 2 * space};
    FrameCurrent(canvas, style, state, box, 1);
    FrameSelected(canvas, style, state, box);
}

} // namespace vellum
