/*
 * Plays a metafile's drawing records onto a Canvas, keeping a GDI-style device context state (pen,
 * brush, font, palette, mapping, clip, path) between records. The constructor saves the canvas's
 * own pen, brush, font, text colour and pen position, and pushes two clip levels, which the
 * destructor pops before restoring those values. Logical points pass through a cached world, page
 * and page-to-device transform. Shapes become device-space Figures, which are either collected
 * into the open path or drawn through DrawFigures. Clips are shared lists of ClipSteps, copied on
 * write so that saved states can hold them, and ApplyClip replays them onto the canvas. Memory,
 * time, fill edge rows and bitmap pixels are each budgeted, and work over a budget is skipped.
 */
#include "platform/picture/metafile_device.h"

#include "platform/byte_cursor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::metafile {
namespace {

constexpr double kPi = std::numbers::pi;
// Text taller than this is not a caption any more; it is clamped so that a font request made
// from a huge logical height stays a font the toolkit can build.
constexpr int kMaxFontPixels = 2048;
// The height GDI gives a font requested with height 0.
constexpr int kDefaultFontPixels = 16;
// Each cubic curve becomes this many straight segments, so a run of n curves adds 16n points after
// its start point.
constexpr int kBezierSteps = 16;

// Pixels from a scaled value, within LOW..HIGH; not-a-number gives LOW.
int ClampedPixels(double value, int low, int high)
{
    // A NaN fails every comparison, so it lands here. For example, NaN with low 1 gives 1, 2.4
    // gives 2, and 5000 with high 4096 gives 4096, so lround only ever sees values inside the
    // range.
    if (!(value >= low))
        return low;
    return value >= high ? high : int(std::lround(value));
}

Rect Normalised(Point a, Point b)
{
    // The corners may come in any order. For example, (10,5) and (2,8) give {2,5,10,8}.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

GdiObject StockObject(uint32_t stock)
{
    // Numbers outside the switch return the object as default-constructed, and SelectStockObject
    // acts on it only if its kind is a pen, a brush or a font.
    GdiObject object;
    // Each helper sets the kind and a grey of equal channels. For example, stock 1 gives a solid
    // brush of 192 grey, and stock 5 gives a hollow brush.
    const auto brush = [&](bool hollow, int grey) {
        object.kind = ObjectKind::Brush;
        object.brush.hollow = hollow;
        object.brush.color = Rgb(grey, grey, grey);
    };
    const auto pen = [&](PenStyle style, int grey) {
        object.kind = ObjectKind::Pen;
        object.pen.style = style;
        object.pen.color = Rgb(grey, grey, grey);
    };
    switch (stock) {
    case 0: brush(false, 255); break;
    case 1: brush(false, 192); break;
    case 2: brush(false, 128); break;
    case 3: brush(false, 64); break;
    case 4: brush(false, 0); break;
    case 5: brush(true, 0); break;
    case 6: pen(PenStyle::Solid, 255); break;
    case 7: pen(PenStyle::Solid, 0); break;
    case 8: pen(PenStyle::Null, 0); break;
    // Only the face is set for font stocks; the other font fields keep GdiObject's defaults.
    case 10: case 11: case 16:
        object.kind = ObjectKind::Font;
        object.font.face = u"Courier New";
        break;
    case 12: case 13: case 14: case 17:
        object.kind = ObjectKind::Font;
        object.font.face = stock == 17 ? u"MS Shell Dlg" : u"System";
        break;
    default: break;
    }
    return object;
}

// The Bernstein form is sampled at t = 1/16 to 1, leaving out t = 0, so consecutive curves append
// without repeating their shared joint. At t = 1 the weights are 0, 0, 0 and 1, so the last point
// is exactly p3.
std::vector<DPoint> Bezier(DPoint p0, DPoint p1, DPoint p2, DPoint p3)
{
    std::vector<DPoint> points;
    for (int i = 1; i <= kBezierSteps; ++i) {
        const double t = double(i) / kBezierSteps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        points.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return points;
}

} // namespace

// Dash-dot-dot and alternate pens show as the nearest pattern the canvas has.
PenStyle PenStyleOf(uint32_t style)
{
    // Only the low four bits pick the pattern. For example, 0x2001 is a dash, and its join bits
    // are read by SetPenStyle.
    switch (style & 0xF) {
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 3: case 4: return PenStyle::DashDot;
    case 5: return PenStyle::Null;
    case 8: return PenStyle::Dot;
    default: return PenStyle::Solid;
    }
}

void SetPenStyle(GdiPen& pen, uint32_t style)
{
    // For example, style 0x1206 gives Solid (6 falls to the default), insideFrame true, a Flat cap
    // and a Bevel join.
    pen.style = PenStyleOf(style);
    pen.insideFrame = (style & 0xF) == 6;
    const uint32_t cap = style & 0xF00, join = style & 0xF000;
    // Any cap or join bits other than the two listed values give Round, so a style with those bits
    // zero draws round caps and joins.
    pen.cap = cap == 0x100 ? PenCap::Square : cap == 0x200 ? PenCap::Flat : PenCap::Round;
    pen.join = join == 0x1000 ? PenJoin::Bevel : join == 0x2000 ? PenJoin::Miter : PenJoin::Round;
}

// Composes this transform first and n second, with points as row vectors (x' = x*m11 + y*m21 +
// dx). For example, {2,0,0,2,0,0}.Then({1,0,0,1,5,0}) is {2,0,0,2,5,0}, which takes (1,1) to
// (7,2).
XForm XForm::Then(const XForm& n) const
{
    return {m11 * n.m11 + m12 * n.m21, m11 * n.m12 + m12 * n.m22, m21 * n.m11 + m22 * n.m21,
            m21 * n.m12 + m22 * n.m22, dx * n.m11 + dy * n.m21 + n.dx, dx * n.m12 + dy * n.m22 + n.dy};
}

bool XForm::IsFinite() const
{
    return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
           std::isfinite(dx) && std::isfinite(dy);
}

// Gives the length of the image of a unit step along each axis, so a rotation leaves the scale
// unchanged. ArcPoints uses these lengths to count its steps.
double XForm::ScaleX() const { return std::hypot(m11, m12); }
double XForm::ScaleY() const { return std::hypot(m21, m22); }

// The budgets start full from the options, and the state's font starts as stock 13's. The first
// clip level holds the picture rectangle. The second is the one ApplyClip pops and pushes again,
// so each rebuild starts from the target rectangle rather than from the canvas's clip as a whole.
MetafileDevice::MetafileDevice(Canvas& canvas, const Rect& target, const MetafilePlayOptions& options)
    : m_canvas(canvas), m_target(target), m_options(options), m_memory(options.maxMemoryBytes),
      m_deadline(std::chrono::steady_clock::now() + options.timeBudget), m_oldPen(canvas.GetPen()),
      m_oldBrush(canvas.Brush()), m_oldFont(canvas.Font()), m_oldTextColor(canvas.TextColor()),
      m_oldPenPosition(canvas.PenPosition())
{
    m_pixelsLeft = options.maxPlayPixels;
    m_edgeRowsLeft = options.maxEdgeRows;
    m_state.font = StockObject(13).font;
    m_canvas.PushClip();
    m_canvas.IntersectClip(m_target);
    m_canvas.PushClip();
}

MetafileDevice::~MetafileDevice()
{
    // The mix goes back to copy before anything else, and the two pops match the constructor's two
    // pushes. The text background is set to none rather than to a saved value.
    UseMix(Canvas::kMixCopy);
    m_canvas.PopClip();
    m_canvas.PopClip();
    m_canvas.SetPen(m_oldPen);
    m_canvas.SetBrush(m_oldBrush);
    m_canvas.SetFont(m_oldFont);
    m_canvas.SetTextColor(m_oldTextColor);
    m_canvas.SetTextBackground(kColorNone);
    m_canvas.MoveTo(m_oldPenPosition.x, m_oldPenPosition.y);
}

bool MetafileDevice::OutOfTime()
{
    // Once the deadline has passed the flag stays set, and the short-circuit stops later calls
    // from reading the clock again.
    m_timeSpent = m_timeSpent || std::chrono::steady_clock::now() > m_deadline;
    return m_timeSpent;
}

bool MetafileDevice::TakeMemory(uint64_t bytes)
{
    // On refusal the play is marked through LeaveOut, so callers only need to skip their own work.
    if (m_memory.Take(bytes))
        return true;
    LeaveOut();
    return false;
}

// Each edge costs one step to set up and one for every row between TOP and BOTTOM it crosses.
bool MetafileDevice::AffordFill(std::span<const Point> points, std::span<const int> counts)
{
    // Only rows inside the canvas clip box are charged. For example, the triangle
    // (0,0),(10,20),(20,0) under a clip of rows 0 to 100 costs 21 + 21 + 1 = 43, because each edge
    // pairs with the next one and the last wraps to the first.
    const Rect rows = m_canvas.ClipBox();
    uint64_t cost = 0;
    size_t at = 0;
    for (int count : counts) {
        // A count that is zero or negative, or that runs past the points, ends the walk, and the
        // edges before it are still charged. Because at never exceeds points.size(), the
        // subtraction cannot wrap.
        if (count <= 0 || size_t(count) > points.size() - at)
            break;
        for (size_t i = 0; i < size_t(count); ++i) {
            const Point& a = points[at + i];
            const Point& b = points[at + (i + 1) % size_t(count)];
            const int top = std::max(std::min(a.y, b.y), rows.top);
            const int bottom = std::min(std::max(a.y, b.y), rows.bottom);
            cost += 1 + uint64_t(std::max(0, bottom - top));
        }
        at += size_t(count);
    }
    // A fill that costs more than is left is refused whole, and nothing is deducted.
    if (cost > m_edgeRowsLeft) {
        LeaveOut();
        return false;
    }
    m_edgeRowsLeft -= cost;
    return true;
}

// ---- Mapping

XForm MetafileDevice::PageTransform() const
{
    const DcState& s = m_state;
    // Modes outside the switch keep a scale of 1, so a logical unit is one pixel before the world
    // and device transforms.
    double sx = 1, sy = 1;
    // Fixed modes count logical units of a physical size; y grows upwards in all of them.
    const auto physical = [&](double millimetresPerUnit) {
        // Uses 96 pixels per inch. For example, LoMetric gives 0.1 * 96 / 25.4 ≈ 0.378 pixels per
        // unit, so 1000 units span about 378 pixels, and the negative sy turns y upwards.
        const double perMm = 96.0 / 25.4;
        sx = millimetresPerUnit * perMm;
        sy = -sx;
    };
    switch (s.mapMode) {
    case mmLoMetric: physical(0.1); break;
    case mmHiMetric: physical(0.01); break;
    case mmLoEnglish: physical(0.254); break;
    case mmHiEnglish: physical(0.0254); break;
    case mmTwips: physical(25.4 / 1440); break;
    case mmIsotropic:
    case mmAnisotropic:
        // A zero window extent gives a scale of 0, which collapses that axis instead of dividing
        // by zero.
        sx = s.windowExt.x == 0 ? 0 : s.viewportExt.x / s.windowExt.x;
        sy = s.windowExt.y == 0 ? 0 : s.viewportExt.y / s.windowExt.y;
        if (s.mapMode == mmIsotropic) {
            // One scale both ways, the smaller one, with each axis keeping its direction.
            const double scale = std::min(std::abs(sx), std::abs(sy));
            // For example, a viewport extent of (200,-100) over a window extent of (100,100) gives
            // sx 2 and sy -1. The isotropic scale is then 1, giving sx 1 and sy -1.
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
        break;
    default: break;
    }
    // The window origin maps onto the viewport origin. For example, window x 50 with sx 2 and
    // viewport x 10 gives dx = 10 - 100 = -90, and 50*2 - 90 = 10.
    return {sx, 0, 0, sy, s.viewportOrg.x - s.windowOrg.x * sx, s.viewportOrg.y - s.windowOrg.y * sy};
}

const XForm& MetafileDevice::Transform()
{
    // The product is rebuilt only after m_transformValid has been cleared; until then every
    // mapping reuses the cached one.
    if (!m_transformValid) {
        m_transform = m_state.world.Then(PageTransform()).Then(m_pageToDevice);
        m_transformValid = true;
    }
    return m_transform;
}

Point MetafileDevice::ToDevice(DPoint p)
{
    const XForm& t = Transform();
    // Both coordinates are rounded and saturated to kMetafileRange, so very large logical values
    // still give device ints in that range.
    return {SaturateRounded(p.x * t.m11 + p.y * t.m21 + t.dx, kMetafileRange),
            SaturateRounded(p.x * t.m12 + p.y * t.m22 + t.dy, kMetafileRange)};
}

Rect MetafileDevice::ToDeviceRect(double left, double top, double right, double bottom)
{
    const Point a = ToDevice(left, top), b = ToDevice(right, bottom);
    // Without rotation or shear, two opposite corners fix the rectangle. Otherwise all four
    // corners are mapped and their bounding box is taken, so a 10 by 10 square turned 45° gives a
    // box about 14 pixels on each side.
    if (Transform().IsAxisAligned())
        return Normalised(a, b);
    const Point c = ToDevice(right, top), d = ToDevice(left, bottom);
    return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
            std::max({a.y, b.y, c.y, d.y})};
}

// ---- Objects

int MetafileDevice::AddObject(GdiObject object)
{
    // The lowest free slot: slots below m_firstFree are all taken.
    while (m_firstFree < m_objects.size() && m_objects[m_firstFree])
        ++m_firstFree;
    // When the table is full the object is not stored, and the caller gets -1.
    if (m_firstFree >= kMaxMetafileObjects)
        return -1;
    if (m_firstFree == m_objects.size())
        m_objects.emplace_back();
    m_objects[m_firstFree] = std::move(object);
    // The cursor moves past the slot just filled. For example, with slots 0 and 1 taken and slot 2
    // deleted, the cursor is 2; AddObject fills slot 2 and leaves the cursor at 3.
    return int(m_firstFree++);
}

bool MetafileDevice::PutObject(uint32_t index, GdiObject object)
{
    // Stores at a chosen index, replacing any object already there and growing the table with
    // empty slots. It leaves m_firstFree alone, and AddObject's scan skips occupied slots anyway.
    if (index >= kMaxMetafileObjects)
        return false;
    if (index >= m_objects.size())
        m_objects.resize(index + 1);
    m_objects[index] = std::move(object);
    return true;
}

const GdiObject* MetafileDevice::ObjectAt(uint32_t index) const
{
    if (index >= m_objects.size() || !m_objects[index])
        return nullptr;
    return &*m_objects[index];
}

void MetafileDevice::SelectObject(uint32_t index)
{
    // The object's fields are copied into the state, so replacing or deleting that slot later
    // changes nothing drawn until ResetObjectSelection picks a stock object. An empty or unknown
    // index is ignored.
    const GdiObject* object = ObjectAt(index);
    if (!object)
        return;
    switch (object->kind) {
    case ObjectKind::Pen:
        m_state.pen = object->pen;
        m_state.penObject = int(index);
        break;
    case ObjectKind::Brush:
        m_state.brush = object->brush;
        m_state.brushObject = int(index);
        break;
    case ObjectKind::Font:
        m_state.font = object->font;
        m_state.fontObject = int(index);
        break;
    case ObjectKind::Region:
        // Selecting a region makes it the clip.
        if (object->regionRects.size() > 1) {
            std::vector<Point> points;
            std::vector<int> counts;
            for (const Rect& r : object->regionRects) {
                const Rect d = ToDeviceRect(r.left, r.top, r.right, r.bottom);
                points.insert(points.end(), {{d.left, d.top}, {d.right, d.top}, {d.right, d.bottom}, {d.left, d.bottom}});
                counts.push_back(4);
            }
            CombineDeviceClip(std::move(points), std::move(counts), false, rgnCopy);
        } else if (object->region) {
            SetDeviceClip(ToDeviceRect(object->region->left, object->region->top, object->region->right,
                                       object->region->bottom));
        }
        break;
    case ObjectKind::Palette:
    case ObjectKind::Other:
        break;
    }
}

void MetafileDevice::SelectStockObject(uint32_t stock)
{
    // Stock numbers that give no pen, brush or font change nothing. The index -1 marks a stock
    // selection, which ResetObjectSelection, called with table indices, never matches.
    const GdiObject object = StockObject(stock);
    switch (object.kind) {
    case ObjectKind::Pen: m_state.pen = object.pen; m_state.penObject = -1; break;
    case ObjectKind::Brush: m_state.brush = object.brush; m_state.brushObject = -1; break;
    case ObjectKind::Font: m_state.font = object.font; m_state.fontObject = -1; break;
    default: break;
    }
}

// An object deleted while selected leaves the stock object of its kind selected, so later
// records draw with black pen, white brush and the system font rather than with a dangling one.
void MetafileDevice::ResetObjectSelection(int index)
{
    if (m_state.penObject == index)
        SelectStockObject(7);
    if (m_state.brushObject == index)
        SelectStockObject(0);
    if (m_state.fontObject == index)
        SelectStockObject(13);
}

void MetafileDevice::DeleteObject(uint32_t index)
{
    if (index >= m_objects.size() || !m_objects[index])
        return;
    m_objects[index].reset();
    // Lowering the cursor makes the freed slot the next one AddObject fills.
    m_firstFree = std::min<size_t>(m_firstFree, index);
    ResetObjectSelection(int(index));
}

// The twenty colours of the default palette, in its order: the dark ones, the four the
// system reserves, the light ones.
constexpr std::array<Color, 20> kDefaultPalette{
    Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),     Rgb(128, 128, 0),   Rgb(0, 0, 128),
    Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(192, 192, 192), Rgb(192, 220, 192), Rgb(166, 202, 240),
    Rgb(255, 251, 240), Rgb(160, 160, 164), Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(0, 255, 0),
    Rgb(255, 255, 0),   Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255),   Rgb(255, 255, 255)};

std::vector<Color> ReadPaletteEntries(std::string_view bytes, size_t count)
{
    std::vector<Color> entries;
    ByteCursor c(bytes);
    // Each entry takes four bytes, and reading stops at count or when fewer than four bytes
    // remain. For example, 10 bytes with count 3 give 2 entries.
    for (size_t i = 0; i < count && c.Has(4); ++i) {
        const uint8_t red = c.ReadByte(), green = c.ReadByte(), blue = c.ReadByte();
        c.Skip(1); // flags: how the entry is realized, not its colour
        entries.push_back(Rgb(red, green, blue));
    }
    return entries;
}

void MetafileDevice::SelectPalette(uint32_t index, bool stock)
{
    // A stock selection drops the palette, so ColorOf falls back to kDefaultPalette. Otherwise the
    // entries are copied at selection time into a shared vector that saved states can hold without
    // copying again.
    if (stock) {
        m_state.palette.reset();
        return;
    }
    const GdiObject* object = ObjectAt(index);
    if (object && object->kind == ObjectKind::Palette)
        m_state.palette = std::make_shared<const std::vector<Color>>(object->palette);
}

// An index reference (high byte 1) takes the entry from the selected palette, black past its
// end; a palette-relative colour (high byte 2) is drawn as the colour it names, which is what
// matching it on a device of full colour gives.
Color MetafileDevice::ColorOf(uint32_t colorRef) const
{
    // Any high byte other than 1 keeps only the low 24 bits. For example, 0x01000005 is index 5,
    // which is Rgb(128,0,128) in the default palette, and index 25 gives black.
    if ((colorRef >> 24) != 1)
        return Color(colorRef & 0xFFFFFFu);
    const size_t index = colorRef & 0xFFFFu;
    if (m_state.palette)
        return index < m_state.palette->size() ? (*m_state.palette)[index] : Rgb(0, 0, 0);
    return index < kDefaultPalette.size() ? kDefaultPalette[index] : Rgb(0, 0, 0);
}

// ---- Device context stack and clip

namespace {

// A saved state's own bytes; its clip and palette are shared with the state it was saved from.
uint64_t StateBytes(const DcState& state)
{
    // For example, a face of five characters adds 10 bytes to the size of the struct.
    return sizeof(DcState) + state.font.face.size() * sizeof(char16_t);
}

uint64_t StepBytes(const ClipStep& step)
{
    // For example, a step holding a four-point figure costs sizeof(ClipStep) + 4*sizeof(Point) +
    // sizeof(int).
    return sizeof(ClipStep) + step.points.size() * sizeof(Point) + step.counts.size() * sizeof(int);
}

} // namespace

// ShareClip takes this sum and its deleter gives the same sum back. The two agree as long as steps
// added later were charged as they were added.
uint64_t ClipBytes(const ClipSteps& steps)
{
    uint64_t bytes = 0;
    for (const ClipStep& step : steps)
        bytes += StepBytes(step);
    return bytes;
}

void MetafileDevice::SaveDc()
{
    // A save refused by the depth cap or the memory budget pushes nothing, so later restores see
    // fewer levels.
    if (m_saved.size() < kMaxMetafileObjects && TakeMemory(StateBytes(m_state)))
        m_saved.push_back(m_state);
}

void MetafileDevice::RestoreDc(int relative)
{
    // Negative: that many levels back from the current one; positive: an absolute level.
    size_t keep = 0;
    if (relative < 0) {
        // The sign is negated in 64 bits, so the most negative int does not overflow. For example,
        // with 3 saved states, -1 keeps 2 and restores the last save, 1 keeps 0 and restores the
        // first, and -4 is ignored.
        const size_t back = size_t(-int64_t(relative));
        if (back > m_saved.size())
            return;
        keep = m_saved.size() - back;
    } else {
        if (relative == 0 || size_t(relative) > m_saved.size())
            return;
        keep = size_t(relative) - 1;
    }
    // The clip pointers are compared before m_saved[keep] is moved out. Every level from keep
    // upwards gives back its bytes, including the one restored, because it leaves the stack.
    const bool sameClip = m_saved[keep].clip == m_state.clip;
    for (size_t i = keep; i < m_saved.size(); ++i)
        m_memory.Give(StateBytes(m_saved[i]));
    m_state = std::move(m_saved[keep]);
    m_saved.resize(keep);
    Invalidate();
    // A state saved and restored under the same clip finds the canvas clipped already.
    if (!sameClip)
        ApplyClip();
}

std::shared_ptr<const ClipSteps> MetafileDevice::ShareClip(ClipSteps steps)
{
    // The bytes are charged before the list is allocated, so a refused charge allocates nothing
    // and returns null.
    if (!TakeMemory(ClipBytes(steps)))
        return nullptr;
    // The budget outlives every state: it is declared before them.
    MemoryBudget* memory = &m_memory;
    return std::shared_ptr<const ClipSteps>(new ClipSteps(std::move(steps)), [memory](const ClipSteps* held) {
        memory->Give(ClipBytes(*held));
        delete held;
    });
}

ClipSteps* MetafileDevice::MutableClip()
{
    // A new list is made when there is none or when a saved state also holds it. The copy is
    // charged in full, and the saved state keeps the old list untouched.
    if (!m_state.clip || m_state.clip.use_count() > 1) {
        std::shared_ptr<const ClipSteps> copy = ShareClip(m_state.clip ? *m_state.clip : ClipSteps());
        if (!copy)
            return nullptr;
        m_state.clip = std::move(copy);
    }
    // The steps are ours alone now: no saved state shares them. Steps added to them take their
    // bytes from the budget first, so that the count given back when they go is the one taken.
    return const_cast<ClipSteps*>(m_state.clip.get());
}

void MetafileDevice::ApplyClipStep(const ClipStep& step)
{
    // A rectangle step intersects directly. A figure step is first charged against the edge-row
    // budget, and when that refuses, the step is not applied.
    if (step.rect) {
        m_canvas.IntersectClip(*step.rect);
        return;
    }
    if (!AffordFill(step.points, step.counts))
        return;
    m_canvas.CombineClip(step.points, step.counts, step.winding, step.combine);
    // One combination can take long; the next record finds out whether the budget is spent.
    OutOfTime();
    // A union or exclusive-or grows the clip, never past the picture's rectangle.
    if (step.combine == ClipCombine::Unite || step.combine == ClipCombine::Xor)
        m_canvas.IntersectClip(m_target);
}

void MetafileDevice::ApplyClip()
{
    // Popping and pushing returns the canvas to the outer level, already cut to the target. With
    // no steps, the clip is the whole target.
    m_canvas.PopClip();
    m_canvas.PushClip();
    if (!m_state.clip)
        return;
    for (const ClipStep& step : *m_state.clip) {
        // A clip half rebuilt clips more than the picture asked, never less.
        if (OutOfTime())
            return;
        ApplyClipStep(step);
    }
}

void MetafileDevice::SetDeviceClip(std::optional<Rect> clip)
{
    std::shared_ptr<const ClipSteps> steps;
    // An empty optional leaves steps null, which clears the clip back to the target. If sharing is
    // refused, the old clip stays in place.
    if (clip && !(steps = ShareClip(ClipSteps{ClipStep{ClipCombine::Intersect, clip, {}, {}, false}})))
        return;
    m_state.clip = std::move(steps);
    ApplyClip();
}

// Intersecting with a rectangle is the same on the clip so far as on the steps rebuilt, so it
// is applied on its own.
void MetafileDevice::IntersectDeviceClip(const Rect& rect)
{
    // When the last step is a rectangle, the new one is merged into it with no new step and no new
    // bytes, so the step cap does not apply. For example, [rect 0,0,100,100] intersected with
    // 50,50,200,200 becomes [rect 50,50,100,100].
    const bool merges = m_state.clip && !m_state.clip->empty() && m_state.clip->back().rect;
    if (!merges && m_state.clip && m_state.clip->size() >= kMaxClipSteps)
        return;
    const ClipStep step{ClipCombine::Intersect, rect, {}, {}, false};
    ClipSteps* steps = MutableClip();
    if (!steps || (!merges && !TakeMemory(StepBytes(step))))
        return;
    if (merges)
        steps->back().rect = IntersectRects(*steps->back().rect, rect);
    else
        steps->push_back(step);
    // Narrowing the canvas clip directly gives the same result as a rebuild with the merged or
    // appended step.
    m_canvas.IntersectClip(rect);
}

size_t MetafileDevice::ClipPoints() const
{
    size_t points = 0;
    if (m_state.clip) {
        for (const ClipStep& step : *m_state.clip)
            points += step.points.size();
    }
    return points;
}

// Figures past the corner bounds are not combined: an intersection or a copy is clipped to
// their bounds instead, which draws more than the picture asked but never hangs; the other
// modes are left out. Either way the play is marked as left incomplete.
void MetafileDevice::CombineDeviceClip(std::vector<Point> points, std::vector<int> counts, bool winding, int mode)
{
    // Modes outside these five do nothing at all.
    ClipCombine combine = ClipCombine::Intersect;
    switch (mode) {
    case rgnAnd: break;
    case rgnOr: combine = ClipCombine::Unite; break;
    case rgnXor: combine = ClipCombine::Xor; break;
    case rgnDiff: combine = ClipCombine::Subtract; break;
    case rgnCopy: break;
    default: return;
    }
    // A copy replaces every step, so the points already kept do not count towards kMaxClipPoints.
    const size_t kept = mode == rgnCopy ? 0 : ClipPoints();
    if (points.size() > kMaxClipStepPoints || kept + points.size() > kMaxClipPoints) {
        LeaveOut();
        if (points.empty() || (mode != rgnAnd && mode != rgnCopy))
            return;
        // For example, the points (5,2), (1,9) and (7,4) give bounds {1,2,7,9}.
        Rect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Point& p : points)
            bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x),
                      std::max(bounds.bottom, p.y)};
        if (mode == rgnCopy)
            SetDeviceClip(bounds);
        else
            IntersectDeviceClip(bounds);
        return;
    }
    ClipStep step{combine, std::nullopt, std::move(points), std::move(counts), winding};
    if (mode == rgnCopy) {
        // A copy starts a new one-step list. The list it replaces gives back its bytes once no
        // saved state holds it.
        std::shared_ptr<const ClipSteps> steps = ShareClip(ClipSteps{std::move(step)});
        if (!steps)
            return;
        m_state.clip = std::move(steps);
        ApplyClip();
        return;
    }
    if (m_state.clip && m_state.clip->size() >= kMaxClipSteps)
        return;
    ClipSteps* steps = MutableClip();
    if (!steps || !TakeMemory(StepBytes(step)))
        return;
    steps->push_back(std::move(step));
    // Combining the step onto the current canvas clip matches a rebuild with the step appended, so
    // only the new step is applied.
    ApplyClipStep(steps->back());
}

void MetafileDevice::IntersectClip(double left, double top, double right, double bottom)
{
    IntersectDeviceClip(ToDeviceRect(left, top, right, bottom));
}

void MetafileDevice::OffsetClip(double dx, double dy)
{
    const XForm& t = Transform();
    // Only the linear part is used, because the offset is a distance rather than a point. For
    // example, a scale of 2 takes the offset (3,-1) to (6,-2) on the device.
    const int x = SaturateRounded(dx * t.m11 + dy * t.m21, kMetafileRange);
    const int y = SaturateRounded(dx * t.m12 + dy * t.m22, kMetafileRange);
    // With no clip there is nothing to move. MutableClip copies a shared list, so saved states
    // keep their clip where it was.
    ClipSteps* steps = m_state.clip ? MutableClip() : nullptr;
    if (!steps)
        return;
    for (ClipStep& step : *steps) {
        if (step.rect)
            *step.rect = {step.rect->left + x, step.rect->top + y, step.rect->right + x, step.rect->bottom + y};
        for (Point& p : step.points)
            p = {p.x + x, p.y + y};
    }
    ApplyClip();
}

// The rectangle's corners pass through the transform, so a rotated exclusion stays rotated; an
// axis-aligned one covers the pixels a rectangle fill of it would.
void MetafileDevice::ExcludeClip(double left, double top, double right, double bottom)
{
    // The figure is subtracted from the clip.
    const Figure figure = ToFigure({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true);
    CombineDeviceClip(figure.points, {4}, false, rgnDiff);
}

// ---- Paths

void MetafileDevice::ClearPath()
{
    // Gives back the bytes of every point charged through TakePathPoints.
    m_memory.Give(m_pathPoints * sizeof(Point));
    m_path.clear();
    m_pathPoints = 0;
}

bool MetafileDevice::TakePathPoints(size_t count)
{
    // Both the point cap and the memory budget must allow the points. For example, with 10 points
    // short of the cap, a figure of 11 points is refused and nothing is charged.
    if (m_pathPoints + count > kMaxMetafilePathPoints || !TakeMemory(count * sizeof(Point)))
        return false;
    m_pathPoints += count;
    return true;
}

void MetafileDevice::BeginPath()
{
    ClearPath();
    m_inPath = true;
}

void MetafileDevice::AbortPath()
{
    ClearPath();
    m_inPath = false;
}

void MetafileDevice::CloseFigure()
{
    if (!m_path.empty())
        m_path.back().closed = true;
}

void MetafileDevice::FillPath(bool stroke, bool fill)
{
    // The figures are moved out first, so AbortPath can clear the path and give back its bytes
    // while the figures are still drawn.
    std::vector<Figure> figures = std::move(m_path);
    AbortPath();
    if (!Draws())
        return;
    if (fill) {
        // Filling closes every figure, so DrawFigures fills them all instead of stroking the open
        // ones as polylines.
        for (Figure& figure : figures)
            figure.closed = true;
    }
    ApplyPen();
    ApplyBrush();
    // These overrides come after ApplyPen and ApplyBrush, so stroke-only or fill-only draws just
    // one part.
    if (!stroke)
        m_canvas.SetPen(Pen{0, 1, PenStyle::Null});
    if (!fill)
        m_canvas.SetBrush(kColorNone);
    DrawFigures(figures);
}

void MetafileDevice::ClipToPath(int mode)
{
    std::vector<Point> points;
    std::vector<int> counts;
    for (const Figure& figure : m_path) {
        // A figure of fewer than three points encloses nothing and is dropped. The path is cleared
        // whether or not the clip changes.
        if (figure.points.size() < 3)
            continue;
        points.insert(points.end(), figure.points.begin(), figure.points.end());
        counts.push_back(int(figure.points.size()));
    }
    AbortPath();
    CombineDeviceClip(std::move(points), std::move(counts), m_state.winding, mode);
}

// ---- Pens, brushes, figures

int MetafileDevice::PenPixels()
{
    const GdiPen& pen = m_state.pen;
    // For example, a width of 10 logical units with scales 0.5 and 1.5 averages 1 and gives 10
    // pixels.
    if (pen.cosmetic || pen.width <= 0)
        return 1;
    const double scale = (DeviceScaleX() + DeviceScaleY()) / 2;
    return ClampedPixels(pen.width * scale, 1, 4096);
}

bool MetafileDevice::WidePen()
{
    return m_state.pen.style != PenStyle::Null && PenPixels() > 1;
}

void MetafileDevice::UseMix(int mix)
{
    // Tracks the last mix set, so repeated calls do not reach the canvas again.
    if (mix != m_mix)
        m_canvas.SetMix(mix);
    m_mix = mix;
}

bool MixReadsPage(int rop2)
{
    // ApplyPen passes these codes and 4 to the canvas as mixes. Every other code, including 1, 16
    // and any code out of range, draws with copy.
    return rop2 >= 2 && rop2 <= 15 && rop2 != 4 && rop2 != 11 && rop2 != 13;
}

// Black and white lines are drawn in that colour; not-copy and the mixes that read the pixels
// below go to the canvas.
void MetafileDevice::ApplyPen()
{
    const GdiPen& pen = m_state.pen;
    const int width = PenPixels();
    Color color = pen.color;
    const int rop2 = m_state.rop2;
    // For example, rop2 1 draws a red pen in black with the copy mix.
    if (rop2 == 1)
        color = Rgb(0, 0, 0);
    else if (rop2 == 16)
        color = Rgb(255, 255, 255);
    UseMix(MixReadsPage(rop2) || rop2 == 4 ? rop2 : Canvas::kMixCopy);
    // A null style here keeps anything that reaches this point while not drawing from stroking.
    Pen canvasPen{color, width, Draws() ? pen.style : PenStyle::Null};
    // Caps and joins are passed on only for wide pens; one-pixel pens keep the canvas Pen's own.
    if (width > 1) {
        canvasPen.cap = pen.cap;
        canvasPen.join = pen.join;
    }
    m_canvas.SetPen(canvasPen);
}

void MetafileDevice::ApplyBrush()
{
    const GdiBrush& brush = m_state.brush;
    // A hollow brush, or a play that is not drawing, fills nothing.
    m_canvas.SetBrush(brush.hollow || !Draws() ? kColorNone : brush.color);
}

Figure MetafileDevice::ToFigure(const std::vector<DPoint>& points, bool closed)
{
    Figure figure;
    figure.closed = closed;
    figure.points.reserve(points.size());
    for (const DPoint& p : points)
        figure.points.push_back(ToDevice(p));
    return figure;
}

void MetafileDevice::Emit(std::vector<Figure> figures)
{
    // In a path, the figures are stored in device coordinates and each one is charged. The first
    // refusal drops that figure and every figure after it.
    if (m_inPath) {
        for (Figure& figure : figures) {
            if (!TakePathPoints(figure.points.size()))
                return;
            m_path.push_back(std::move(figure));
        }
        return;
    }
    if (!Draws())
        return;
    ApplyPen();
    ApplyBrush();
    DrawFigures(figures);
}

// Closed figures are filled together, so that figures inside others make holes; open ones are
// stroked.
void MetafileDevice::DrawFigures(const std::vector<Figure>& figures)
{
    std::vector<Point> points;
    std::vector<int> counts;
    for (const Figure& figure : figures) {
        if (!figure.closed) {
            // An open figure of one point draws nothing.
            if (figure.points.size() >= 2)
                m_canvas.Polyline(figure.points);
            continue;
        }
        points.insert(points.end(), figure.points.begin(), figure.points.end());
        counts.push_back(int(figure.points.size()));
    }
    // All closed figures go to the canvas in one PolyPolygon under one AffordFill check. A refused
    // check drops every fill, although the open polylines have already been drawn.
    if (counts.empty() || !AffordFill(points, counts))
        return;
    PolyFill fill;
    fill.winding = m_state.winding;
    // A hatch index of 0 or more hatches the fill. The gaps take the back colour only when the
    // background is opaque.
    if (!m_state.brush.hollow && m_state.brush.hatch >= 0) {
        fill.hatch = m_state.brush.hatch;
        fill.hatchBack = m_state.opaqueBackground ? m_state.backColor : kColorNone;
    }
    if (!m_state.brush.hollow && m_state.brush.pattern) {
        fill.pattern = m_state.brush.pattern.get();
        // The pattern tiles from the picture's top-left corner, not the figure's, so neighbouring
        // fills line up.
        fill.patternOrigin = {m_target.left, m_target.top};
    }
    m_canvas.PolyPolygon(points, counts, fill);
    OutOfTime();
}

// ---- Shapes

void MetafileDevice::MoveTo(DPoint point)
{
    m_state.position = point;
    // In a path, a move starts a new open figure of one point; outside a path it only moves the
    // position.
    if (m_inPath && TakePathPoints(1))
        m_path.push_back(Figure{{ToDevice(point)}, false});
}

void MetafileDevice::LineTo(DPoint point)
{
    if (m_inPath) {
        // A line starts a new figure when the path is empty or its last figure is closed, taking
        // two points: the current position and the end.
        const bool startsFigure = m_path.empty() || m_path.back().closed;
        if (TakePathPoints(startsFigure ? 2 : 1)) {
            if (startsFigure)
                m_path.push_back(Figure{{ToDevice(m_state.position)}, false});
            m_path.back().points.push_back(ToDevice(point));
        }
        m_state.position = point;
        return;
    }
    const DPoint from = m_state.position;
    m_state.position = point;
    Emit({ToFigure({from, point}, false)});
}

void MetafileDevice::Polyline(const std::vector<DPoint>& points, bool fromCurrent)
{
    if (points.empty())
        return;
    // In a path, each point goes through LineTo so that it extends the current figure instead of
    // starting a new one.
    if (m_inPath && fromCurrent) {
        for (const DPoint& p : points)
            LineTo(p);
        return;
    }
    std::vector<DPoint> all;
    // Only the "to" form starts at the current position and moves the position to the last point.
    if (fromCurrent)
        all.push_back(m_state.position);
    all.insert(all.end(), points.begin(), points.end());
    if (fromCurrent)
        m_state.position = points.back();
    Emit({ToFigure(all, false)});
}

// Bezier runs are a start point and three points per curve; the "to" form starts at the
// current position.
void MetafileDevice::PolyBezier(const std::vector<DPoint>& points, bool fromCurrent)
{
    std::vector<DPoint> all;
    if (fromCurrent)
        all.push_back(m_state.position);
    all.insert(all.end(), points.begin(), points.end());
    // A start point and one full curve are needed, and trailing points that make no full curve are
    // ignored. For example, 7 or 8 points make 2 curves and 1 + 32 = 33 flattened points.
    if (all.size() < 4)
        return;
    std::vector<DPoint> flat{all[0]};
    for (size_t i = 0; i + 3 < all.size(); i += 3) {
        const std::vector<DPoint> curve = Bezier(all[i], all[i + 1], all[i + 2], all[i + 3]);
        flat.insert(flat.end(), curve.begin(), curve.end());
    }
    if (fromCurrent)
        m_state.position = flat.back();
    if (m_inPath && fromCurrent) {
        for (size_t i = 1; i < flat.size(); ++i)
            LineTo(flat[i]);
        return;
    }
    Emit({ToFigure(flat, false)});
}

void MetafileDevice::PolyPolygon(const std::vector<DPoint>& points, const std::vector<uint32_t>& counts)
{
    std::vector<Figure> figures;
    size_t at = 0;
    for (uint32_t count : counts) {
        // A count longer than the remaining points ends the run, and the earlier figures are still
        // drawn.
        if (count > points.size() - at)
            break;
        figures.push_back(ToFigure({points.begin() + at, points.begin() + at + count}, true));
        at += count;
    }
    Emit(std::move(figures));
}

void MetafileDevice::PolyDraw(const std::vector<DPoint>& points, const std::vector<uint8_t>& types)
{
    // In the type bits masked with 6, the value 6 starts a figure, 2 adds a line, and 4 takes
    // three points as a curve; bit 1 closes the figure. For example, the types {6,2,3} move, draw
    // a line, draw a second line and close the figure.
    std::vector<std::vector<DPoint>> figures{{m_state.position}};
    DPoint figureStart = m_state.position;
    for (size_t i = 0; i < points.size() && i < types.size(); ++i) {
        const uint8_t type = types[i] & 6;
        if (type == 6) {
            figures.push_back({points[i]});
            figureStart = points[i];
        } else if (type == 2) {
            figures.back().push_back(points[i]);
        } else if (type == 4 && i + 2 < points.size() && i + 2 < types.size()) {
            const std::vector<DPoint> curve = Bezier(figures.back().back(), points[i], points[i + 1], points[i + 2]);
            figures.back().insert(figures.back().end(), curve.begin(), curve.end());
            i += 2;
        } else {
            break;
        }
        // Closing draws back to the figure's start and begins a new figure there, so the points
        // after it continue from that start.
        if (types[i] & 1) {
            figures.back().push_back(figureStart);
            figures.push_back({figureStart});
        }
    }
    // The position ends at the last point of the last figure, which after a close is the figure's
    // start.
    m_state.position = figures.back().back();
    std::vector<Figure> out;
    for (const std::vector<DPoint>& figure : figures) {
        // Figures of one point are dropped, and all figures stay open, so PolyDraw only strokes.
        if (figure.size() >= 2)
            out.push_back(ToFigure(figure, false));
    }
    if (m_inPath) {
        for (Figure& figure : out) {
            if (!TakePathPoints(figure.points.size()))
                return;
            m_path.push_back(std::move(figure));
        }
        return;
    }
    if (Draws()) {
        ApplyPen();
        m_canvas.SetBrush(kColorNone);
        DrawFigures(out);
    }
}

void MetafileDevice::AngleArc(DPoint centre, double radius, double startDegrees, double sweepDegrees)
{
    // Non-finite input draws nothing and leaves the position as it was.
    if (!std::isfinite(radius) || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees))
        return;
    sweepDegrees = std::clamp(sweepDegrees, -360.0, 360.0);
    const double a0 = startDegrees * kPi / 180, sweep = sweepDegrees * kPi / 180;
    // Uses about one step per 3 pixels of arc, kept within 8 to 256. For example, a radius of 100
    // pixels through 90° is 157 pixels, which gives 52 steps.
    const double pixels = radius * (DeviceScaleX() + DeviceScaleY()) / 2 * std::abs(sweep);
    const int steps = ClampedPixels(std::floor(pixels / 3), 8, 256);
    std::vector<DPoint> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        points.push_back({centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)});
    }
    // Drawing from the current position adds a line from there to the start of the arc.
    Polyline(points, true);
}

void MetafileDevice::Rectangle(double left, double top, double right, double bottom)
{
    // Paths, turned mappings and figure fills all go through Emit as four-corner figures.
    if (m_inPath || !Transform().IsAxisAligned() || FillsAsFigures()) {
        Emit({ToFigure({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true)});
        return;
    }
    if (WidePen()) {
        // The outline runs through the edge pixels a one-pixel pen would draw, the right and
        // bottom ones inside the rectangle, and the wide pen is centred on it; an inside-frame
        // pen's outline is moved in by half its width, so that the pen ends at the bounds.
        const Rect r = ToDeviceRect(left, top, right, bottom);
        const int w = PenPixels();
        // For example, a box from 10 to 20 with a 4-pixel pen runs from x0 10 to x1 19. With an
        // inside-frame pen it runs from 12 to 18, so the pen spans about 10 to 20.
        int x0 = r.left, y0 = r.top, x1 = r.right - 1, y1 = r.bottom - 1;
        if (m_state.pen.insideFrame) {
            x0 += w / 2;
            y0 += w / 2;
            x1 = r.right - (w + 1) / 2;
            y1 = r.bottom - (w + 1) / 2;
        }
        // A pen wider than the box would invert the corners, so they are held together instead.
        x1 = std::max(x0, x1);
        y1 = std::max(y0, y1);
        if (Draws()) {
            ApplyPen();
            ApplyBrush();
            DrawFigures({Figure{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true}});
        }
        return;
    }
    if (!Draws())
        return;
    ApplyPen();
    ApplyBrush();
    // A thin pen on an unturned device lets the canvas draw the rectangle itself.
    m_canvas.Rectangle(ToDeviceRect(left, top, right, bottom));
}

void MetafileDevice::Ellipse(double left, double top, double right, double bottom)
{
    if (!m_inPath && WidePen() && m_state.pen.insideFrame && Transform().IsAxisAligned()) {
        // Moved in by half the pen's width, in logical units each way.
        const double insetX = PenPixels() / 2.0 / std::max(DeviceScaleX(), 1e-9);
        const double insetY = PenPixels() / 2.0 / std::max(DeviceScaleY(), 1e-9);
        const double l = std::min(left, right) + insetX, r = std::max(left, right) - insetX;
        const double t = std::min(top, bottom) + insetY, b = std::max(top, bottom) - insetY;
        Emit({ToFigure(EllipsePoints(l, t, std::max(l, r), std::max(t, b)), true)});
        return;
    }
    // These cases need the ellipse as a polygon; the rest go straight to the canvas.
    if (m_inPath || !Transform().IsAxisAligned() || FillsAsFigures() || WidePen()) {
        Emit({ToFigure(EllipsePoints(left, top, right, bottom), true)});
        return;
    }
    if (!Draws())
        return;
    ApplyPen();
    ApplyBrush();
    m_canvas.Ellipse(ToDeviceRect(left, top, right, bottom));
}

// Enough segments that no chord strays a pixel from the curve at the device size.
std::vector<DPoint> MetafileDevice::EllipsePoints(double left, double top, double right, double bottom) const
{
    // Start and end are the same point, so ArcPoints sweeps a full turn.
    return ArcPoints(left, top, right, bottom, {right, (top + bottom) / 2}, {right, (top + bottom) / 2});
}

std::vector<DPoint> MetafileDevice::ArcPoints(double left, double top, double right, double bottom, DPoint start,
                                              DPoint end) const
{
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
    // A flat or non-finite ellipse gives no points, and callers then draw nothing.
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry))
        return {};
    // Angles measured counter-clockwise as the picture shows it (y grows downwards).
    const auto angle = [&](DPoint p) { return std::atan2(-(p.y - cy) / ry, (p.x - cx) / rx); };
    const double a0 = angle(start);
    double sweep = angle(end) - a0;
    // Clockwise arcs get a negative sweep; equal angles give a full turn either way. For example,
    // from 0 to π/2 sweeps π/2 counter-clockwise, or -3π/2 clockwise.
    if (m_state.clockwiseArcs) {
        if (sweep >= 0)
            sweep -= 2 * kPi;
    } else if (sweep <= 0) {
        sweep += 2 * kPi;
    }
    // Being const, this reads the cached m_transform rather than calling Transform(), so the cache
    // must already be current.
    const XForm& t = m_transform;
    const double pixels = (rx * t.ScaleX() + ry * t.ScaleY()) * std::abs(sweep);
    const int steps = ClampedPixels(std::floor(pixels / 3), 8, 256);
    std::vector<DPoint> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return points;
}

void MetafileDevice::RoundRect(double left, double top, double right, double bottom, double width, double height)
{
    Transform();
    // Corner radii are half the given size, capped at half each side. For example, a width of 30
    // on a rectangle 20 wide gives w = 10.
    const double w = std::min(std::abs(width), std::abs(right - left)) / 2;
    const double h = std::min(std::abs(height), std::abs(bottom - top)) / 2;
    const double l = std::min(left, right), r = std::max(left, right);
    const double t = std::min(top, bottom), b = std::max(top, bottom);
    if (w <= 0 || h <= 0) {
        // A corner with no size is a plain rectangle.
        Rectangle(left, top, right, bottom);
        return;
    }
    std::vector<DPoint> points;
    const auto corner = [&](double cx, double cy, double from) {
        for (int i = 0; i <= 8; ++i) {
            const double a = from + kPi / 2 * i / 8;
            points.push_back({cx + w * std::cos(a), cy - h * std::sin(a)});
        }
    };
    // Four quarter turns of 9 points each, counter-clockwise from the top right, make a closed
    // figure of 36 points.
    corner(r - w, t + h, 0);
    corner(l + w, t + h, kPi / 2);
    corner(l + w, b - h, kPi);
    corner(r - w, b - h, 3 * kPi / 2);
    Emit({ToFigure(points, true)});
}

// Arcs on an unturned device are worked out in device pixels, as the direction is a direction
// on the device (a mapping that flips an axis does not turn it round) and the ellipse, as a
// one-pixel ellipse does, fits in its rectangle less the right and bottom edges.
std::optional<Figure> MetafileDevice::DeviceArc(ArcKind kind, double left, double top, double right, double bottom,
                                                DPoint start, DPoint end)
{
    const XForm& t = Transform();
    const auto device = [&](DPoint p) {
        return DPoint{p.x * t.m11 + p.y * t.m21 + t.dx, p.x * t.m12 + p.y * t.m22 + t.dy};
    };
    const Rect box = ToDeviceRect(left, top, right, bottom);
    // For example, a box from 0 to 10 gives l 0 and r 9, so cx is 4.5 and rx is 4.5.
    const double l = box.left, r = std::max(box.left, box.right - 1);
    const double tp = box.top, b = std::max(box.top, box.bottom - 1);
    const double cx = (l + r) / 2, cy = (tp + b) / 2, rx = (r - l) / 2, ry = (b - tp) / 2;
    if (rx <= 0 || ry <= 0)
        return std::nullopt;
    const auto angle = [&](DPoint p) {
        const DPoint d = device(p);
        return std::atan2(-(d.y - cy) / ry, (d.x - cx) / rx);
    };
    const double a0 = angle(start);
    double sweep = angle(end) - a0;
    if (m_state.clockwiseArcs) {
        if (sweep >= 0)
            sweep -= 2 * kPi;
    } else if (sweep <= 0) {
        sweep += 2 * kPi;
    }
    // The step count comes from the device radii, about one step per 3 pixels.
    const int steps = ClampedPixels(std::floor((rx + ry) * std::abs(sweep) / 3), 8, 256);
    Figure figure;
    figure.closed = kind != ArcKind::Arc;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        figure.points.push_back({SaturateRounded(cx + rx * std::cos(a), kMetafileRange),
                                 SaturateRounded(cy - ry * std::sin(a), kMetafileRange)});
    }
    if (kind == ArcKind::Pie)
        figure.points.push_back({SaturateRounded(cx, kMetafileRange), SaturateRounded(cy, kMetafileRange)});
    return figure;
}

void MetafileDevice::Arc(ArcKind kind, double left, double top, double right, double bottom, DPoint start, DPoint end)
{
    // An unturned device works in pixels through DeviceArc; otherwise the logical arc is mapped
    // point by point.
    if (Transform().IsAxisAligned()) {
        if (std::optional<Figure> figure = DeviceArc(kind, left, top, right, bottom, start, end))
            Emit({std::move(*figure)});
        return;
    }
    std::vector<DPoint> points = ArcPoints(left, top, right, bottom, start, end);
    if (points.empty())
        return;
    if (kind == ArcKind::Pie)
        points.push_back({(left + right) / 2, (top + bottom) / 2});
    Emit({ToFigure(points, kind != ArcKind::Arc)});
}

void MetafileDevice::FillDeviceRect(const Rect& rect, Color color)
{
    if (!Draws())
        return;
    // Fills always use the copy mix, whatever the pen's mix.
    UseMix(Canvas::kMixCopy);
    m_canvas.FillRect(rect, color);
}

// Raster operations that need no source: the brush, black, white, or the inverted destination.
void MetafileDevice::PatBlt(double left, double top, double width, double height, uint32_t rop)
{
    const Rect rect = ToDeviceRect(left, top, left + width, top + height);
    UseMix(Canvas::kMixCopy);
    switch (rop) {
    case 0x00000042: FillDeviceRect(rect, Rgb(0, 0, 0)); break;
    case 0x00FF0062: FillDeviceRect(rect, Rgb(255, 255, 255)); break;
    case 0x00550009: m_canvas.InvertRect(rect); break;
    case 0x00AA0029: break; // leaves the destination
    default:
        // Any other operation paints the brush: a pattern through DrawFigures, so it tiles, and a
        // solid colour through FillDeviceRect.
        if (m_state.brush.hollow || !Draws())
            break;
        if (m_state.brush.pattern) {
            ApplyBrush();
            // A null pen leaves only the brush, since ApplyPen is not called on this path.
            m_canvas.SetPen(Pen{0, 1, PenStyle::Null});
            const int x1 = rect.right, y1 = rect.bottom;
            DrawFigures({Figure{{{rect.left, rect.top}, {x1, rect.top}, {x1, y1}, {rect.left, y1}}, true}});
            break;
        }
        FillDeviceRect(rect, m_state.brush.color);
        break;
    }
}

// ---- Text

FontSpec MetafileDevice::DeviceFont()
{
    const GdiFont& font = m_state.font;
    FontSpec fontSpec;
    // An empty face becomes Arial.
    fontSpec.face = font.face.empty() ? u"Arial" : font.face;
    const double sy = DeviceScaleY(), sx = DeviceScaleX();
    const int height =
        font.height == 0 ? kDefaultFontPixels : ClampedPixels(std::abs(double(font.height)) * sy, 1, kMaxFontPixels);
    // The sign of the height is kept. For example, -12 at a scale of 2 gives -24, and a height of
    // 0 gives -16.
    fontSpec.height = font.height > 0 ? height : -height;
    fontSpec.width = font.width == 0 ? 0 : ClampedPixels(std::abs(double(font.width)) * sx, 1, kMaxFontPixels);
    // A weight of 600 or more draws bold.
    fontSpec.style = (font.weight >= 600 ? uint32_t(fsBold) : 0u) | (font.italic ? uint32_t(fsItalic) : 0u) |
                 (font.underline ? uint32_t(fsUnderline) : 0u) | (font.strikeOut ? uint32_t(fsStrikeOut) : 0u);
    fontSpec.charset = font.charset;
    // Escapement is in tenths of a degree, and C++ % keeps a negative value negative.
    fontSpec.escapement = font.escapement % 3600;
    return fontSpec;
}

int MetafileDevice::CharExtra()
{
    // The size is clamped to 0 to 64 pixels and the sign is kept. For example, -3 at a scale of 2
    // gives -6.
    return ClampedPixels(std::abs(m_state.charExtra * DeviceScaleX()), 0, 64) * (m_state.charExtra < 0 ? -1 : 1);
}

// 1. The font is scaled to the device and its advances follow the logical spacing array, each
//    character landing where its cumulative logical position falls, so rounding never drifts.
// 2. The alignment flags place the run around its reference point.
// 3. The opaque rectangle is filled and the clipped one clips before the text is drawn.
void MetafileDevice::DrawText(const TextRun& run)
{
    const bool wide = !run.wide.empty();
    // Longer runs than the platform draws in one call are cut there.
    const size_t units = std::min(wide ? run.wide.size() : run.bytes.size(), kMaxTextUnits);
    if (units == 0 && !run.rect)
        return;
    m_canvas.SetFont(DeviceFont());
    m_canvas.SetTextColor(m_state.textColor);
    std::vector<int> advances;
    int width = 0;
    // Advances come from rounding cumulative positions. For example, dx {10,10,10} at a scale of
    // 0.45 puts characters at 5, 9 and 14, giving advances 5, 4 and 5 that add up to the rounded
    // total.
    if (run.dx.size() >= units && units > 0) {
        const double sx = DeviceScaleX();
        double logical = 0;
        int previous = 0;
        for (size_t i = 0; i < units; ++i) {
            logical += run.dx[i];
            const int next = SaturateRounded(logical * sx, kMetafileRange);
            advances.push_back(next - previous);
            previous = next;
        }
        width = previous;
    } else if (units > 0) {
        const Size extent = wide ? m_canvas.TextExtentW(std::u16string_view(run.wide).substr(0, units))
                                 : m_canvas.TextExtent(std::string_view(run.bytes).substr(0, units));
        // Without spacing, the run is measured and the extra spacing is added once per unit.
        width = extent.cx + CharExtra() * int(units);
    }
    const bool updateCp = (m_state.textAlign & taUpdateCp) != 0;
    Point origin = ToDevice(updateCp ? m_state.position : run.reference);
    const FontMetrics metrics = m_canvas.GetFontMetrics();
    const int horizontal = m_state.textAlign & taCenter;
    const int vertical = m_state.textAlign & taBaseline;
    // The cell's top-left corner from the reference point, along the text and down across it.
    const int along = horizontal == taCenter ? -width / 2 : horizontal == taRight ? -width : 0;
    const int across = vertical == taBaseline ? -metrics.ascent : vertical == taBottom ? -metrics.height : 0;
    const int escapement = m_state.font.escapement % 3600;
    if (escapement == 0) {
        origin.x += along;
        origin.y += across;
    } else {
        // A turned run: the text's x axis is (cos, -sin) on the device, its y axis (sin, cos).
        const double angle = escapement * kPi / 1800, c = std::cos(angle), s = std::sin(angle);
        origin.x += int(std::lround(along * c + across * s));
        origin.y += int(std::lround(-along * s + across * c));
    }
    // Updating mode advances the logical position by the run's width. A centred run, or a scale of
    // 0, leaves the x position as it was.
    if (updateCp && horizontal != taCenter) {
        const double sx = DeviceScaleX();
        const double step = sx == 0 ? 0 : width / sx;
        m_state.position.x += horizontal == taRight ? -step : step;
    }
    if (!Draws())
        return;
    std::optional<Rect> box;
    if (run.rect)
        box = ToDeviceRect(run.rect->left, run.rect->top, run.rect->right, run.rect->bottom);
    UseMix(Canvas::kMixCopy);
    // Option bit 2 fills the box with the back colour, and bit 4 clips the text to it. With no
    // text, only the fill is drawn.
    if (box && (run.options & 2))
        m_canvas.FillRect(*box, m_state.backColor);
    if (units == 0)
        return;
    const bool clipped = box && (run.options & 4);
    if (clipped) {
        m_canvas.PushClip();
        m_canvas.IntersectClip(*box);
    }
    // The glyph background is painted only in opaque mode, and only when the box has not been
    // filled already.
    m_canvas.SetTextBackground(m_state.opaqueBackground && !(run.options & 2) ? m_state.backColor : kColorNone);
    // Character spacing applies only without explicit advances, and it is reset after the text is
    // drawn.
    m_canvas.SetCharSpacing(advances.empty() ? CharExtra() : 0);
    if (wide)
        m_canvas.TextOutW(origin.x, origin.y, std::u16string_view(run.wide).substr(0, units), advances);
    else
        m_canvas.TextOut(origin.x, origin.y, std::string_view(run.bytes).substr(0, units), advances);
    m_canvas.SetCharSpacing(0);
    if (clipped)
        m_canvas.PopClip();
}

// ---- Bitmaps

namespace {

std::unique_ptr<Picture> Cropped(const Picture& picture, const Rect& source)
{
    const Rect whole{0, 0, picture.Width(), picture.Height()};
    const Rect part = IntersectRects(source, whole);
    // Returns null when the source is empty, covers the whole picture, or the picture has no
    // pixels; callers then draw the original.
    if (part.IsEmpty() || part == whole || picture.Pixels().empty())
        return nullptr;
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(part.Width()) * size_t(part.Height()));
    for (int y = part.top; y < part.bottom; ++y) {
        // Pixels are row-major with a stride of one picture width.
        const auto row = picture.Pixels().begin() + ptrdiff_t(y) * picture.Width();
        pixels.insert(pixels.end(), row + part.left, row + part.right);
    }
    return std::make_unique<Picture>(PictureFormat::Bitmap, part.Width(), part.Height(), std::move(pixels),
                                     std::string());
}

std::unique_ptr<Picture> Mirrored(const Picture& picture, bool across, bool upDown)
{
    const int w = picture.Width(), h = picture.Height();
    // A pixel count that does not match the size gives null, and the caller draws the picture
    // unmirrored.
    if (picture.Pixels().size() != size_t(w) * size_t(h))
        return nullptr;
    std::vector<uint32_t> pixels(picture.Pixels().size());
    for (int y = 0; y < h; ++y) {
        const auto row = picture.Pixels().begin() + ptrdiff_t(upDown ? h - 1 - y : y) * w;
        const auto out = pixels.begin() + ptrdiff_t(y) * w;
        if (across)
            std::reverse_copy(row, row + w, out);
        else
            std::copy(row, row + w, out);
    }
    return std::make_unique<Picture>(PictureFormat::Bitmap, w, h, std::move(pixels), std::string());
}

// Width and height from the info header (40 bytes or more) or the old core header (12 bytes).
std::optional<uint64_t> DibPixels(std::string_view dib)
{
    ByteCursor c(dib);
    // The core header stores 16-bit sizes. Other headers store signed 32-bit sizes, taken as
    // absolute values because a negative height marks a top-down bitmap; for example, 100 by -50
    // gives 5000 pixels.
    const uint32_t headerSize = c.ReadU32LE();
    uint64_t width = 0, height = 0;
    if (headerSize == 12) {
        width = c.ReadU16LE();
        height = c.ReadU16LE();
    } else {
        const int32_t w = c.ReadI32LE(), h = c.ReadI32LE();
        width = uint64_t(std::abs(int64_t(w)));
        height = uint64_t(std::abs(int64_t(h)));
    }
    // A header too short to read gives no count, and nothing is decoded.
    if (!c.Ok())
        return std::nullopt;
    return width * height;
}

} // namespace

std::unique_ptr<Picture> MetafileDevice::DecodeWithinBudget(std::string_view dib, uint64_t& held)
{
    // held is set first, so a caller can always give it back.
    held = 0;
    if (!m_options.decodeDib || OutOfTime())
        return nullptr;
    const std::optional<uint64_t> pixels = DibPixels(dib);
    // A bitmap must fit both its own cap and the pixels left for the whole play. The pixel budget
    // is never given back.
    if (!pixels || *pixels > m_options.maxBitmapPixels || *pixels > m_pixelsLeft)
        return nullptr;
    // Memory is charged from the header before decoding. For example, 1000 by 1000 pixels charges
    // 4,000,000 bytes.
    if (!TakeMemory(*pixels * sizeof(uint32_t)))
        return nullptr;
    held = *pixels * sizeof(uint32_t);
    m_pixelsLeft -= *pixels;
    std::unique_ptr<Picture> picture = m_options.decodeDib(dib);
    OutOfTime();
    return picture;
}

void MetafileDevice::DrawDib(std::string_view dib, double left, double top, double width, double height,
                             const Rect& source, uint32_t rop)
{
    if (!m_options.decodeDib || !Draws())
        return;
    // Destination-only operations draw no bitmap.
    if (rop == 0x00AA0029 || rop == 0x00550009) {
        PatBlt(left, top, width, height, rop);
        return;
    }
    // The charge is given back even when decoding fails, because held was set once the memory was
    // taken.
    uint64_t held = 0;
    const std::unique_ptr<Picture> picture = DecodeWithinBudget(dib, held);
    if (picture)
        DrawPicture(*picture, left, top, width, height, source);
    // The bitmap goes once it is drawn.
    m_memory.Give(held);
}

void MetafileDevice::DrawPicture(const Picture& picture, double left, double top, double width, double height,
                                 const Rect& source)
{
    const Rect rect = ToDeviceRect(left, top, left + width, top + height);
    if (rect.IsEmpty())
        return;
    std::unique_ptr<Picture> part = Cropped(picture, source);
    // A destination whose extent runs right to left or bottom to top on the device mirrors the
    // bitmap that way.
    const Point from = ToDevice(left, top), to = ToDevice(left + width, top + height);
    // Mirroring only applies without rotation. A negative width, or a mapping that turns y
    // upwards, gives to before from and flips the bitmap.
    if (Transform().IsAxisAligned() && (to.x < from.x || to.y < from.y))
        part = Mirrored(part ? *part : picture, to.x < from.x, to.y < from.y);
    UseMix(Canvas::kMixCopy);
    m_canvas.StretchPicture(part ? *part : picture, rect);
    OutOfTime();
}

GdiBrush MetafileDevice::PatternBrush(std::string_view dib)
{
    GdiBrush brush;
    // Grey is the colour when the pattern cannot be decoded.
    brush.color = Rgb(128, 128, 128);
    // A pattern is kept with its brush, and its bytes counted for the rest of the play.
    uint64_t held = 0;
    std::unique_ptr<Picture> picture = DecodeWithinBudget(dib, held);
    if (!picture || picture->Pixels().empty())
        return brush;
    uint64_t r = 0, g = 0, b = 0;
    // The mean of each channel becomes the brush's solid colour, the one ApplyBrush gives the
    // canvas. For example, channel values 255 and 0 average to 127 under integer division.
    for (uint32_t pixel : picture->Pixels()) {
        r += (pixel >> 16) & 0xFF;
        g += (pixel >> 8) & 0xFF;
        b += pixel & 0xFF;
    }
    const uint64_t n = picture->Pixels().size();
    brush.color = Rgb(int(r / n), int(g / n), int(b / n));
    brush.pattern = std::move(picture);
    return brush;
}

} // namespace platform::metafile
