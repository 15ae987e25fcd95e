/*
 * Paints the viewer's document through an off-screen buffer and answers the document side's
 * questions from the control. PaintBuffered builds a buffer with the background already in it,
 * lets PaintDocument draw, copies the buffer to the window and writes any caught error over it.
 * TVellumRVData forwards sizes, positions and colours to TCustomVellum. For layout in slices it
 * records the vertical unit and position on LayoutSuspending, keeps the pixel position steady when
 * the unit changes, restores them on LayoutCompleting and replays the last requested scroll on
 * LayoutCompleted.
 */
#include "vellum/control/rv_control_data.h"

#include "platform/checked_math.h"
#include "platform/scoped_flag.h"
#include "platform/utf8.h"
#include "vellum/control/custom_vellum.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace vellum {
namespace {

constexpr platform::Color kErrorTextColor = 0x0000FF; // red
constexpr platform::Color kErrorBackColor = 0xFFFFFF;

// Rounds up to whole units, clamped to 0..INT32_MAX: 1001 pixels at 10 per unit give 101; zero or
// negative values give 0.
int32_t CeilDiv(int64_t value, int64_t divisor)
{
    // A non-positive divisor leaves the value unchanged apart from clamping it to 0..INT32_MAX.
    if (divisor <= 0)
        return platform::Saturate(value, {0, platform::kInt32Range.high});
    const int64_t units = value <= 0 ? 0 : (value + divisor - 1) / divisor;
    return int32_t(std::min<int64_t>(units, INT32_MAX));
}

} // namespace

// ---- TRVControlData ---------------------------------------------------------------------------

PaintReport TRVControlData::PaintBuffered(platform::Canvas& canvas, const platform::Rect& clip)
{
    // Returns an empty report without touching the canvas.
    if (InFormatting() || clip.IsEmpty())
        return {};
    m_lastPaintError.clear();
    // One buffer the size of the area, no clip pushed: the buffer's own edges cut what lies
    // outside, and clipped text output is many times slower than unclipped.
    std::unique_ptr<platform::Canvas> buffer = MakeBackedBuffer(canvas, clip);
    PaintArgs args;
    args.canvas = buffer.get();
    args.clip = clip;
    args.controlFocused = ControlFocused();
    args.hoveredJumpId = HoveredJumpId();
    PaintReport report;
    try {
        // On an error the report keeps its default value.
        report = PaintDocument(*this, args);
    } catch (const std::exception& error) {
        m_lastPaintError = error.what();
    } catch (...) {
        m_lastPaintError = "unknown error";
    }
    // The buffer is copied even after an error, so whatever was drawn before the error still
    // shows.
    canvas.CopyBuffer(*buffer, clip.left, clip.top);
    if (!m_lastPaintError.empty())
        ShowPaintError(canvas);
    return report;
}

// Without a background picture the background is one colour over the whole buffer, which the
// buffer is made in; otherwise the background paints the white buffer.
std::unique_ptr<platform::Canvas> TRVControlData::MakeBackedBuffer(platform::Canvas& canvas,
                                                                   const platform::Rect& clip) const
{
    const TRVBackground* background = GetBackground();
    const platform::Color color = GetColor();
    // A single colour needs no background pass: the buffer is created already filled with it.
    if (color != clNone && !(background && background->HasPicture()))
        return canvas.CreateFilledBuffer(clip.Width(), clip.Height(), color);
    std::unique_ptr<platform::Canvas> buffer = canvas.CreateBuffer(clip.Width(), clip.Height());
    if (background) {
        const platform::Size client{GetClientWidth(), GetClientHeight()};
        const platform::Point docOrigin{GetHScrollPos(), GetVScrollPos()};
        // Passing the clip's corner as canvasAt maps the buffer's (0,0) to that client point.
        background->Paint(*buffer, clip, color, client, docOrigin, {clip.left, clip.top});
    }
    return buffer;
}

void TRVControlData::ShowPaintError(platform::Canvas& canvas) const
{
    platform::FontSpec font;
    font.face = u"Arial";
    font.pointSize = 10;
    canvas.SetFont(font);
    canvas.SetTextColor(kErrorTextColor);
    canvas.SetTextBackground(kErrorBackColor);
    canvas.TextOutW(0, 0, platform::Utf8ToUtf16("Error:" + m_lastPaintError));
    // Turns the text background off again so later text on this canvas is not drawn over a fill.
    canvas.SetTextBackground(platform::kColorNone);
}

// ---- TVellumRVData ----------------------------------------------------------------------------

TVellumRVData::TVellumRVData(TCustomVellum& control) : FControl(control) {}

platform::Canvas* TVellumRVData::GetReferenceCanvas() const
{
    return FControl.Canvas();
}

const LayoutSettings& TVellumRVData::GetLayoutSettings() const
{
    return FControl.Layout();
}

int32_t TVellumRVData::GetClientWidth() const
{
    return FControl.ClientSize().cx;
}

int32_t TVellumRVData::GetClientHeight() const
{
    return FControl.ClientSize().cy;
}

void TVellumRVData::SetDocumentAreaSize(int32_t width, int32_t height, bool updateH)
{
    // Only the height is converted to vertical units; the width goes through in pixels.
    FControl.UpdateScrollRanges(width, CeilDiv(height, FControl.VerticalUnit()), true, updateH);
}

int32_t TVellumRVData::HeightBringingVScrollBar() const
{
    // A bar kept showing while all fits, or one showing already, changes nothing.
    if (!FControl.CanShowVertBar())
        return -1;
    return GetClientHeight();
}

int32_t TVellumRVData::GetVScrollPos() const
{
    // For example, position 5 with unit 10 and no alignment offset gives 50; a centred short
    // document gives a negative value, which shifts the drawing down.
    const int64_t pixels = int64_t(FControl.VertPos()) * FControl.VerticalUnit() - GetVAlignOffset();
    return platform::Saturate(pixels, platform::kInt32Range);
}

void TVellumRVData::ScrollToY(int32_t y)
{
    // While slices wait, the request is stored so LayoutCompleted can repeat it against the final
    // unit and position.
    if (FSliceScroll.active) {
        FSliceScroll.requestedY = y;
        // What will show is laid out before the view moves there.
        LayOutDownTo(int64_t(y) + 2 * int64_t(GetClientHeight()));
    }
    const int unit = std::max(FControl.VerticalUnit(), 1);
    const bool redraw = !FControl.FFormatting && !FControl.FQuietScroll;
    platform::ScopedFlag laidOut(FControl.FScrollingLaidOut);
    // Integer division truncates: y = 57 with unit 10 scrolls to position 5, which is 50 pixels.
    FControl.VertScrollTo(y / unit, redraw);
}

void TVellumRVData::AdjustVScrollUnit()
{
    if (!FSliceScroll.active) {
        FControl.ChooseVerticalUnit(DocumentHeight());
        return;
    }
    // Keeps the pixel position across a unit change: position 30 at unit 10 is 300 pixels, which
    // becomes position 15 at unit 20.
    const int64_t pixels = int64_t(FControl.VertPos()) * FControl.VerticalUnit();
    const int before = FControl.VerticalUnit();
    FControl.ChooseVerticalUnit(DocumentHeight());
    const int unit = std::max(FControl.VerticalUnit(), 1);
    if (unit != before) {
        platform::ScopedFlag laidOut(FControl.FScrollingLaidOut);
        FControl.VertScrollTo(platform::Saturate(pixels / unit, platform::kInt32Range), false);
    }
}

void TVellumRVData::LayoutSuspending()
{
    // Only the first suspension records the state; later ones keep the state the pass began with.
    if (FSliceScroll.active)
        return;
    FSliceScroll = {true, FControl.VerticalUnit(), FControl.VertPos(), -1};
}

void TVellumRVData::LayoutCompleting()
{
    if (!FSliceScroll.active)
        return;
    FSliceScroll.active = false;
    FControl.RestoreVertical(FSliceScroll.unit, FSliceScroll.position);
}

void TVellumRVData::LayoutCompleted()
{
    // LayoutCompleting has already cleared the active flag, so the replayed ScrollToY moves the
    // view and does not record the request again.
    const int32_t y = std::exchange(FSliceScroll.requestedY, -1);
    if (y >= 0)
        ScrollToY(y);
    FControl.LayoutFinished();
}

void TVellumRVData::LayoutDropped()
{
    // Drops the recorded state and any pending scroll request without restoring anything.
    FSliceScroll = {};
    FControl.LayoutDropped();
}

int32_t TVellumRVData::GetHScrollPos() const
{
    return FControl.HorzPos();
}

void TVellumRVData::ScrollToX(int32_t x)
{
    FControl.HorzScrollTo(x);
}

int32_t TVellumRVData::GetVerticalUnit() const
{
    return FControl.VerticalUnit();
}

std::string_view TVellumRVData::GetDelimiters() const
{
    return FControl.Delimiters;
}

void TVellumRVData::SelectionChanged()
{
    // The text access learns of the change first, then the end moves, and only then does OnSelect
    // run.
    FControl.GetTextAccess().SelectionChanged();
    FControl.SelectionEndMoved();
    if (FControl.OnSelect)
        FControl.OnSelect(FControl);
}

void TVellumRVData::Invalidate()
{
    if (FControl.Window())
        FControl.Window()->Invalidate();
}

platform::Color TVellumRVData::GetColor() const
{
    return FControl.EffectiveColor();
}

const TRVBackground* TVellumRVData::GetBackground() const
{
    return &FControl.Background();
}

bool TVellumRVData::ControlFocused() const
{
    return FControl.Focused();
}

int32_t TVellumRVData::GetVAlignOffset() const
{
    // Negative when the document is taller than the client; both cases below then clamp it to 0. A
    // 600-pixel client and a 400-pixel document centred give 100.
    const int64_t free = int64_t(GetClientHeight()) - DocumentHeight();
    switch (FControl.VAlign()) {
    case VerticalAlign::Top: return 0;
    case VerticalAlign::Center: return int32_t(std::max<int64_t>(free / 2, 0));
    case VerticalAlign::Bottom: return int32_t(std::max<int64_t>(free, 0));
    }
    return 0;
}

std::vector<std::string>& TVellumRVData::GetDocProperties() const
{
    return FControl.DocProperties();
}

const VellumEvents& TVellumRVData::Events() const
{
    return FControl;
}

} // namespace vellum
