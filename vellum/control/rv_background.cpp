/*
 * Paints a document's background into a canvas: the colour first, unless an opaque picture covers
 * the whole area, then the picture stretched, tiled, or placed at a corner or the centre. Paint
 * moves the area and client rectangle into canvas coordinates, PaintPicture chooses the placement
 * by BackStyle, and PlacePicture draws one copy under a pushed clip. The predicates tell callers
 * whether scrolling needs a repaint and whether colour must show under the picture.
 */
#include "vellum/control/rv_background.h"

#include "platform/canvas.h"
#include "platform/picture.h"

namespace vellum {
namespace {

// Relies on the enum order: bsCentered through bsBottomRight are contiguous, so this range covers
// exactly the five placed styles.
bool IsPlacedStyle(TBackgroundStyle style)
{
    return style >= bsCentered && style <= bsBottomRight;
}

bool CoversWholeArea(TBackgroundStyle style)
{
    return style == bsStretched || style == bsTiled || style == bsTiledAndScrolled;
}

// Where a placed style puts a picture PW x PH in a client area W x H.
platform::Point PlacedCorner(TBackgroundStyle style, platform::Size client, int pw, int ph)
{
    switch (style) {
    // Integer halves: an 800x600 client and a 200x100 picture give (300, 250); a picture larger
    // than the client gives negative values and is cut by the clip.
    case bsCentered: return {(client.cx - pw) / 2, (client.cy - ph) / 2};
    case bsTopRight: return {client.cx - pw, 0};
    case bsBottomLeft: return {0, client.cy - ph};
    case bsBottomRight: return {client.cx - pw, client.cy - ph};
    case bsTopLeft:
    case bsNoBitmap:
    case bsStretched:
    case bsTiled:
    case bsTiledAndScrolled: return {0, 0};
    }
    // Reached only for a value outside the enum.
    return {0, 0};
}

} // namespace

TBackgroundStyle BackgroundStyleFromOrdinal(int32_t ordinal)
{
    // Ordinals 0..8 map one to one; anything else, negative values included, becomes bsNoBitmap.
    if (ordinal < bsNoBitmap || ordinal > bsBottomRight)
        return bsNoBitmap;
    return static_cast<TBackgroundStyle>(ordinal);
}

int BackgroundStyleToKind(TBackgroundStyle style)
{
    switch (style) {
    case bsNoBitmap: return 0;
    case bsStretched: return 1;
    case bsTiled:
    case bsTiledAndScrolled: return 2;
    case bsCentered:
    case bsTopLeft:
    case bsTopRight:
    case bsBottomLeft:
    case bsBottomRight: return 3;
    }
    return 0;
}

TBackgroundStyle BackgroundStyleFromKind(int kind)
{
    switch (kind) {
    case 0: return bsNoBitmap;
    case 1: return bsStretched;
    case 3: return bsCentered;
    // Kind 2 and any unknown kind give bsTiled, so a round trip through the kind turns
    // bsTiledAndScrolled into bsTiled and every corner style into bsCentered.
    default: return bsTiled;
    }
}

// ---- The picture ------------------------------------------------------------------------------

void TRVBackground::SetPicture(PicturePtr picture, bool copy)
{
    // Palette displays do not exist here, so there is no palette copy to prepare.
    FPicture = std::move(picture);
}

void BackgroundReadResult::Attach(RvfReadTargets& targets)
{
    // The targets hold addresses inside this result, so it must stay where it is until the reading
    // pass ends.
    targets.BackgroundStyle = &style;
    targets.BackgroundPicture = &picture;
}

void TRVBackground::TakeReadResult(BackgroundReadResult&& result)
{
    // The sentinel is INT32_MIN; a record with an out-of-range style still replaces the picture
    // and sets bsNoBitmap.
    if (result.style == BackgroundReadResult::kNoBackgroundRecord)
        return;
    BackStyle = BackgroundStyleFromOrdinal(result.style);
    SetPicture(std::move(result.picture));
}

bool TRVBackground::HasPicture() const
{
    return FPicture && FPicture->Width() > 0 && FPicture->Height() > 0;
}

// A background record always holds a bitmap without transparency keys, so bitmaps and JPEGs
// count as opaque; icons and metafiles draw through their own transparency.
bool TRVBackground::PictureIsOpaque() const
{
    // Callers check HasPicture first, so FPicture is not null here.
    const platform::PictureFormat format = FPicture->Format();
    return format == platform::PictureFormat::Bitmap || format == platform::PictureFormat::Jpeg;
}

bool TRVBackground::ScrollsByRepaint() const
{
    // Only bsTiledAndScrolled moves with the text; every other shown picture stays fixed in the
    // window, so scrolled pixels cannot be reused.
    return HasPicture() && BackStyle != bsNoBitmap && BackStyle != bsTiledAndScrolled;
}

bool TRVBackground::IsEmpty() const
{
    // A picture kept under bsNoBitmap, or a style with no picture, still counts as non-empty.
    return BackStyle == bsNoBitmap && !HasPicture();
}

bool TRVBackground::NeedsColorUnderPicture() const
{
    // Placed styles leave client area uncovered around the picture, and a transparent picture lets
    // the colour through.
    return HasPicture() && (!PictureIsOpaque() || IsPlacedStyle(BackStyle));
}

bool TRVBackground::PictureCoversArea() const
{
    // Lets Paint skip the colour fill that the picture would overdraw anyway.
    return HasPicture() && PictureIsOpaque() && CoversWholeArea(BackStyle);
}

// ---- Painting ---------------------------------------------------------------------------------

void TRVBackground::Paint(platform::Canvas& canvas, const platform::Rect& area,
                          platform::Color color, platform::Size client,
                          platform::Point docOrigin, platform::Point canvasAt) const
{
    if (area.IsEmpty())
        return;
    // With area (100,50,300,150) and canvasAt (100,50), local becomes (0,0,200,100).
    const platform::Rect local{area.left - canvasAt.x, area.top - canvasAt.y,
                               area.right - canvasAt.x, area.bottom - canvasAt.y};
    if (color != clNone && !PictureCoversArea())
        canvas.FillRect(local, color);
    if (!HasPicture())
        return;
    // The client rectangle shifted the same way, so its corner is (-100,-50) in that example.
    const platform::Rect clientRect{-canvasAt.x, -canvasAt.y, client.cx - canvasAt.x,
                                    client.cy - canvasAt.y};
    PaintPicture(canvas, local, clientRect, docOrigin);
}

void TRVBackground::PaintPicture(platform::Canvas& canvas, const platform::Rect& area,
                                 const platform::Rect& client, platform::Point docOrigin) const
{
    const int pw = FPicture->Width();
    const int ph = FPicture->Height();
    const platform::Point corner{client.left, client.top};
    switch (BackStyle) {
    case bsNoBitmap: return;
    case bsStretched: PlacePicture(canvas, area, client); return;
    // Tiles are anchored to the client's corner and stay fixed while the document scrolls.
    case bsTiled: canvas.TilePicture(*FPicture, area, corner); return;
    case bsTiledAndScrolled:
        // Subtracting the document origin makes the tiles move with the text: scrolled down 30
        // pixels, the tile grid starts 30 pixels higher.
        canvas.TilePicture(*FPicture, area, {corner.x - docOrigin.x, corner.y - docOrigin.y});
        return;
    case bsCentered:
    case bsTopLeft:
    case bsTopRight:
    case bsBottomLeft:
    case bsBottomRight: {
        const platform::Point at = PlacedCorner(BackStyle, {client.Width(), client.Height()}, pw, ph);
        PlacePicture(canvas, area, {corner.x + at.x, corner.y + at.y, corner.x + at.x + pw, corner.y + at.y + ph});
        return;
    }
    }
}

// Draws the picture into PLACED, cut to AREA; nothing when the two do not meet.
void TRVBackground::PlacePicture(platform::Canvas& canvas, const platform::Rect& area,
                                 const platform::Rect& placed) const
{
    if (platform::IntersectRects(area, placed).IsEmpty())
        return;
    canvas.PushClip();
    canvas.IntersectClip(area);
    // Same size draws unscaled; any difference stretches to fit.
    if (placed.Width() == FPicture->Width() && placed.Height() == FPicture->Height())
        canvas.DrawPicture(*FPicture, placed.left, placed.top);
    else
        canvas.StretchPicture(*FPicture, placed);
    // Pops the clip pushed above so the caller's clip is unchanged.
    canvas.PopClip();
}

} // namespace vellum
