// Enhanced metafiles: 32-bit records, each a type, a size in bytes and its fields. Logical
// coordinates pass through the world transform and the mapping mode into the pixels of the
// device the picture was made on; the picture's frame on that device is stretched onto the
// rectangle it is drawn into. Comments, EMF+ records among them, are passed over: the GDI
// records that follow them draw the same picture.
#include "platform/picture/metafile_device.h"

#include "platform/byte_cursor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace platform::metafile {
namespace {

constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrSetRop2 = 20;
// The header's signature field is compared with this, and a header without it is rejected.
constexpr uint32_t kSignature = 0x464D4520;

// Each handler is passed the device state, a cursor over only this record, and its type, which
// lets one handler serve several record types.
struct Record {
    MetafileDevice& device;
    ByteCursor& cursor; // over the whole record, positioned after its type and size
    uint32_t type;
};

using Handler = void (*)(Record&);

// A point is two little-endian signed 32-bit integers, x first. ReadPoint16 reads the 16-bit form
// used by the small polygon records.
DPoint ReadPoint(ByteCursor& c)
{
    const int32_t x = c.ReadI32LE();
    return {double(x), double(c.ReadI32LE())};
}

DPoint ReadPoint16(ByteCursor& c)
{
    const int16_t x = c.ReadI16LE();
    return {double(x), double(c.ReadI16LE())};
}

struct Box {
    double left, top, right, bottom;
};

Box ReadBox(ByteCursor& c)
{
    const int32_t left = c.ReadI32LE(), top = c.ReadI32LE(), right = c.ReadI32LE(), bottom = c.ReadI32LE();
    return {double(left), double(top), double(right), double(bottom)};
}

// Reinterprets the little-endian 32-bit value bit for bit as a float, with no numeric conversion.
float ReadFloat(ByteCursor& c)
{
    return std::bit_cast<float>(c.ReadU32LE());
}

// Fields are read in their stored order. A short record leaves the cursor failed, and callers
// check that before using the result.
XForm ReadXForm(ByteCursor& c)
{
    XForm x;
    x.m11 = ReadFloat(c);
    x.m12 = ReadFloat(c);
    x.m21 = ReadFloat(c);
    x.m22 = ReadFloat(c);
    x.dx = ReadFloat(c);
    x.dy = ReadFloat(c);
    return x;
}

// COUNT points of 8 (or, SMALL, 4) bytes each; false when the record holds fewer.
bool ReadPoints(ByteCursor& c, size_t count, bool small, std::vector<DPoint>& points)
{
    // The check comes before reserve, so a count the record cannot hold never triggers a large
    // allocation. Points are appended after any already in the vector.
    if (!c.Has(count * (small ? 4 : 8)))
        return false;
    points.reserve(points.size() + count);
    for (size_t i = 0; i < count; ++i)
        points.push_back(small ? ReadPoint16(c) : ReadPoint(c));
    return true;
}

// Bytes [offset, offset + size) of the record, or empty when they lie outside it.
std::string_view Part(const ByteCursor& c, uint32_t offset, uint32_t size)
{
    const std::string_view record = c.Bytes();
    // Written as size > record.size() - offset so that offset + size cannot wrap. For example, a
    // 100-byte record with offset 90 and size 20 gives 20 > 10 and an empty view.
    if (offset > record.size() || size > record.size() - offset)
        return {};
    return record.substr(offset, size);
}

// A bitmap's info header and bits may lie apart in the record; the decoder wants them together.
std::string Dib(const ByteCursor& c, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits)
{
    const std::string_view info = Part(c, offBmi, cbBmi), bits = Part(c, offBits, cbBits);
    // A missing or zero-length part on either side gives an empty string, which callers hand on to
    // the device unchanged.
    if (info.empty() || bits.empty())
        return {};
    std::string dib(info);
    dib.append(bits);
    return dib;
}

// ---- State

void SetMapMode(Record& r)
{
    const uint32_t mode = r.cursor.ReadU32LE();
    // Modes outside the known range leave the mapping mode as it was, but the cached mapping is
    // still invalidated.
    if (mode >= mmText && mode <= mmAnisotropic)
        r.device.State().mapMode = int(mode);
    r.device.Invalidate();
}

void SetPair(Record& r)
{
    const DPoint p = ReadPoint(r.cursor);
    if (!r.cursor.Ok())
        return;
    DcState& s = r.device.State();
    switch (r.type) {
    // Types 9 and 10 set the window extent and origin, and types 11 and 12 set the viewport ones.
    // An extent with a zero coordinate is ignored and the previous extent kept, while origins
    // accept any value.
    case 9: if (p.x != 0 && p.y != 0) s.windowExt = p; break;
    case 10: s.windowOrg = p; break;
    case 11: if (p.x != 0 && p.y != 0) s.viewportExt = p; break;
    case 12: s.viewportOrg = p; break;
    default: break;
    }
    r.device.Invalidate();
}

void ScaleExt(Record& r)
{
    const int32_t xNum = r.cursor.ReadI32LE(), xDenom = r.cursor.ReadI32LE(), yNum = r.cursor.ReadI32LE(),
                  yDenom = r.cursor.ReadI32LE();
    if (!r.cursor.Ok() || xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0)
        return;
    DPoint& ext = r.type == 31 ? r.device.State().viewportExt : r.device.State().windowExt;
    // Example: extent (1000, 500) scaled by 2/1 and 1/2 becomes (2000, 250). Type 31 scales the
    // viewport extent and type 32 the window extent. Zero terms were rejected above, so there is
    // no division by zero and the extent never becomes zero.
    ext = {ext.x * xNum / xDenom, ext.y * yNum / yDenom};
    r.device.Invalidate();
}

void SetValue(Record& r)
{
    const uint32_t value = r.cursor.ReadU32LE();
    if (!r.cursor.Ok())
        return;
    DcState& s = r.device.State();
    switch (r.type) {
    // For types 18, 19 and 57, only the value 2 turns the flag on; any other value turns it off.
    case 18: s.opaqueBackground = value == 2; break;
    case 19: s.winding = value == 2; break;
    case 20: s.rop2 = int(value); break;
    case 22: s.textAlign = int(value); break;
    case 24: s.textColor = r.device.ColorOf(value); break;
    case 25: s.backColor = r.device.ColorOf(value); break;
    case 57: s.clockwiseArcs = value == 2; break;
    default: break;
    }
}

void SetWorldTransform(Record& r)
{
    const XForm x = ReadXForm(r.cursor);
    // A matrix with non-finite terms is dropped, and the current transform stays in force.
    if (!r.cursor.Ok() || !x.IsFinite())
        return;
    r.device.State().world = x;
    r.device.Invalidate();
}

void ModifyWorldTransform(Record& r)
{
    const XForm x = ReadXForm(r.cursor);
    const uint32_t mode = r.cursor.ReadU32LE();
    if (!r.cursor.Ok() || !x.IsFinite())
        return;
    XForm& world = r.device.State().world;
    // Mode 1 resets to a default XForm and mode 4 replaces the transform with X. Modes 2 and 3
    // combine X with the current transform in opposite orders. Any other mode changes nothing and
    // skips the invalidation.
    switch (mode) {
    case 1: world = XForm{}; break;
    case 2: world = x.Then(world); break;
    case 3: world = world.Then(x); break;
    case 4: world = x; break;
    default: return;
    }
    // Combining two finite matrices can still overflow. When it does, the default transform is
    // used instead of drawing with infinities.
    if (!world.IsFinite())
        world = XForm{};
    r.device.Invalidate();
}

void SaveDc(Record& r) { r.device.SaveDc(); }
void RestoreDc(Record& r) { r.device.RestoreDc(r.cursor.ReadI32LE()); }

void IntersectClipRect(Record& r)
{
    const Box b = ReadBox(r.cursor);
    if (r.cursor.Ok())
        r.device.IntersectClip(b.left, b.top, b.right, b.bottom);
}

void OffsetClipRgn(Record& r)
{
    const DPoint offset = ReadPoint(r.cursor);
    if (r.cursor.Ok())
        r.device.OffsetClip(offset.x, offset.y);
}

void ExcludeClipRect(Record& r)
{
    const Box b = ReadBox(r.cursor);
    if (r.cursor.Ok())
        r.device.ExcludeClip(b.left, b.top, b.right, b.bottom);
}

// The region's rectangles are in pixels of the reference device. A copy of no region removes
// the clip.
void ExtSelectClipRgn(Record& r)
{
    const uint32_t size = r.cursor.ReadU32LE(), mode = r.cursor.ReadU32LE();
    if (!r.cursor.Ok())
        return;
    // With no 32-byte region header present, only a copy acts, and then it removes the device
    // clip; other modes leave the clip alone.
    if (size < 32 || !r.cursor.Has(32)) {
        if (mode == rgnCopy)
            r.device.SetDeviceClip(std::nullopt);
        return;
    }
    r.cursor.Skip(8); // header size, type
    const uint32_t count = r.cursor.ReadU32LE();
    r.cursor.Skip(20); // size of the rectangles, bounds
    // The stated size caps the count at 32 header bytes plus 16 bytes per rectangle, so a size of
    // 48 allows exactly one. The record must also really hold all of them.
    if (!r.cursor.Ok() || count > (size - 32) / 16 || !r.cursor.Has(size_t(count) * 16))
        return;
    const XForm& t = r.device.PageToDevice();
    // Only the scale and offset terms of the page-to-device transform are used, so the rectangles
    // stay axis-aligned. Coordinates are rounded and saturated to the metafile range.
    const auto x = [&](double v) { return SaturateRounded(v * t.m11 + t.dx, kMetafileRange); };
    const auto y = [&](double v) { return SaturateRounded(v * t.m22 + t.dy, kMetafileRange); };
    std::vector<Point> points;
    std::vector<int> counts;
    std::optional<Rect> only;
    for (uint32_t i = 0; i < count; ++i) {
        const Box b = ReadBox(r.cursor);
        // min and max keep each rectangle ordered when a negative scale flips its edges.
        const Rect rect{std::min(x(b.left), x(b.right)), std::min(y(b.top), y(b.bottom)),
                        std::max(x(b.left), x(b.right)), std::max(y(b.top), y(b.bottom))};
        only = rect;
        // Each rectangle becomes a four-point figure so that the whole region can be combined as
        // one polygon set. The variable only keeps the last rectangle for the single-rectangle
        // cases below.
        points.insert(points.end(), {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                                     {rect.left, rect.bottom}});
        counts.push_back(4);
    }
    // One rectangle intersected or copied is clipped to as a rectangle.
    if (count == 1 && mode == rgnAnd)
        r.device.IntersectDeviceClip(*only);
    else if (count == 1 && mode == rgnCopy)
        r.device.SetDeviceClip(only);
    else
        r.device.CombineDeviceClip(std::move(points), std::move(counts), false, int(mode));
}

// ---- Objects

void SelectObject(Record& r)
{
    const uint32_t index = r.cursor.ReadU32LE();
    if (!r.cursor.Ok())
        return;
    // When the high bit is set, the low 31 bits name a stock object. Otherwise the value indexes
    // the metafile's object table.
    if (index & 0x80000000u)
        r.device.SelectStockObject(index & 0x7FFFFFFFu);
    else
        r.device.SelectObject(index);
}

void DeleteObject(Record& r) { r.device.DeleteObject(r.cursor.ReadU32LE()); }

void CreatePen(Record& r)
{
    const uint32_t index = r.cursor.ReadU32LE();
    GdiObject object{ObjectKind::Pen};
    SetPenStyle(object.pen, r.cursor.ReadU32LE());
    object.pen.width = r.cursor.ReadI32LE();
    r.cursor.Skip(4);
    object.pen.color = r.device.ColorOf(r.cursor.ReadU32LE());
    if (r.cursor.Ok())
        r.device.PutObject(index, object);
}

// Cosmetic pens are one pixel whatever their width; geometric ones scale with the picture.
void ExtCreatePen(Record& r)
{
    const uint32_t index = r.cursor.ReadU32LE();
    r.cursor.Skip(16); // bitmap offsets and sizes
    const uint32_t style = r.cursor.ReadU32LE(), width = r.cursor.ReadU32LE();
    const uint32_t brushStyle = r.cursor.ReadU32LE();
    GdiObject object{ObjectKind::Pen};
    SetPenStyle(object.pen, style);
    // A brush style of 1 in the pen's brush makes the pen draw nothing, whatever its line style.
    if (brushStyle == 1)
        object.pen.style = PenStyle::Null;
    // Bit 0x00010000 of the style makes the pen geometric; when that bit is clear the pen is
    // cosmetic.
    object.pen.cosmetic = (style & 0x00010000u) == 0;
    // Caps the width at 1 << 24, that is 16,777,216, so an enormous value never reaches the
    // device.
    object.pen.width = std::min<uint32_t>(width, 1u << 24);
    object.pen.color = r.device.ColorOf(r.cursor.ReadU32LE());
    if (r.cursor.Ok())
        r.device.PutObject(index, object);
}

void CreateBrush(Record& r)
{
    const uint32_t index = r.cursor.ReadU32LE(), style = r.cursor.ReadU32LE();
    GdiObject object{ObjectKind::Brush};
    object.brush.color = r.device.ColorOf(r.cursor.ReadU32LE());
    const uint32_t hatch = r.cursor.ReadU32LE();
    // Style 1 makes the brush hollow. Style 2 takes the hatch only when it is between 0 and 5, and
    // leaves the default hatch otherwise.
    object.brush.hollow = style == 1;
    if (style == 2 && hatch <= 5)
        object.brush.hatch = int(hatch);
    if (r.cursor.Ok())
        r.device.PutObject(index, object);
}

void CreatePatternBrush(Record& r)
{
    const uint32_t index = r.cursor.ReadU32LE();
    r.cursor.Skip(4); // colour usage
    const uint32_t offBmi = r.cursor.ReadU32LE(), cbBmi = r.cursor.ReadU32LE(), offBits = r.cursor.ReadU32LE(),
                   cbBits = r.cursor.ReadU32LE();
    if (!r.cursor.Ok())
        return;
    GdiObject object{ObjectKind::Brush};
    // An empty Dib, from offsets outside the record, is still handed to PatternBrush, and the
    // object is stored whatever PatternBrush returns.
    object.brush = r.device.PatternBrush(Dib(r.cursor, offBmi, cbBmi, offBits, cbBits));
    r.device.PutObject(index, object);
}

void CreateFont(Record& r)
{
    const uint32_t index = r.cursor.ReadU32LE();
    GdiObject object{ObjectKind::Font};
    GdiFont& font = object.font;
    font.height = r.cursor.ReadI32LE();
    font.width = r.cursor.ReadI32LE();
    // The C++ % operator keeps the sign, so -3700 becomes -100 and 3700 becomes 100; the magnitude
    // always stays below 3600.
    font.escapement = int(r.cursor.ReadI32LE() % 3600);
    r.cursor.Skip(4); // orientation: the escapement turns each character as well
    font.weight = r.cursor.ReadI32LE();
    font.italic = r.cursor.ReadByte() != 0;
    font.underline = r.cursor.ReadByte() != 0;
    font.strikeOut = r.cursor.ReadByte() != 0;
    font.charset = r.cursor.ReadByte();
    r.cursor.Skip(4);
    font.face.clear();
    // Reads at most 32 UTF-16 units and stops at the first zero or at the end of the record.
    for (int i = 0; i < 32 && r.cursor.Has(2); ++i) {
        const char16_t c = r.cursor.ReadU16LE();
        if (c == 0)
            break;
        font.face.push_back(c);
    }
    // A field read past the record's end fails the cursor, and then the font is not stored.
    if (r.cursor.Ok())
        r.device.PutObject(index, object);
}

// A logical palette: its version, entry count and entries.
void CreatePalette(Record& r)
{
    const uint32_t index = r.cursor.ReadU32LE();
    r.cursor.Skip(2);
    const uint16_t count = r.cursor.ReadU16LE();
    if (!r.cursor.Ok())
        return;
    GdiObject object{ObjectKind::Palette};
    // The entries are read from everything after the count; ReadPaletteEntries decides how many of
    // them are used.
    object.palette = ReadPaletteEntries(r.cursor.TakeRest(), count);
    r.device.PutObject(index, object);
}

void SelectPalette(Record& r)
{
    const uint32_t index = r.cursor.ReadU32LE();
    if (r.cursor.Ok())
        r.device.SelectPalette(index & 0x7FFFFFFFu, (index & 0x80000000u) != 0);
}

// ---- Drawing

void MoveTo(Record& r)
{
    const DPoint p = ReadPoint(r.cursor);
    if (r.cursor.Ok())
        r.device.MoveTo(p);
}

void LineTo(Record& r)
{
    const DPoint p = ReadPoint(r.cursor);
    if (r.cursor.Ok())
        r.device.LineTo(p);
}

// Polygon, polyline and bezier records, in both point sizes: bounds, a count, the points.
void Poly(Record& r)
{
    // Types 2 to 6 use 32-bit points and types 85 to 89 are their 16-bit forms, so subtracting 83
    // maps, for example, 87 to 4, a polyline. Kind 3 draws one polygon whose single figure holds
    // every point.
    const bool small = r.type >= 85;
    const uint32_t kind = small ? r.type - 83 : r.type; // the 16-bit forms follow the same order
    // Skips the record's 16-byte bounds.
    r.cursor.Skip(16);
    const uint32_t count = r.cursor.ReadU32LE();
    std::vector<DPoint> points;
    if (!r.cursor.Ok() || !ReadPoints(r.cursor, count, small, points))
        return;
    switch (kind) {
    case 2: r.device.PolyBezier(points); break;
    case 3: r.device.PolyPolygon(points, {uint32_t(points.size())}); break;
    case 4: r.device.Polyline(points); break;
    case 5: r.device.PolyBezier(points, true); break;
    case 6: r.device.Polyline(points, true); break;
    default: break;
    }
}

void PolyPoly(Record& r)
{
    // Types 7 and 90 are polylines and types 8 and 91 are polygons; types 90 and above use 16-bit
    // points.
    const bool small = r.type >= 90;
    const bool polygon = r.type == 8 || r.type == 91;
    r.cursor.Skip(16);
    const uint32_t figures = r.cursor.ReadU32LE(), total = r.cursor.ReadU32LE();
    // The per-figure counts are checked to fit before they are read, so a huge figure count reads
    // nothing.
    if (!r.cursor.Ok() || !r.cursor.Has(size_t(figures) * 4))
        return;
    std::vector<uint32_t> counts;
    for (uint32_t i = 0; i < figures; ++i)
        counts.push_back(r.cursor.ReadU32LE());
    std::vector<DPoint> points;
    if (!ReadPoints(r.cursor, total, small, points))
        return;
    if (polygon) {
        r.device.PolyPolygon(points, counts);
        return;
    }
    size_t at = 0;
    for (uint32_t count : counts) {
        // Counts that outrun the points stop drawing: counts {3, 4} over 5 points draw one
        // three-point line. Counts that sum to fewer than the points leave the remaining points
        // unused.
        if (count > points.size() - at)
            break;
        r.device.Polyline({points.begin() + at, points.begin() + at + count});
        at += count;
    }
}

void PolyDraw(Record& r)
{
    const bool small = r.type == 92;
    r.cursor.Skip(16);
    const uint32_t count = r.cursor.ReadU32LE();
    std::vector<DPoint> points;
    // After the points come COUNT type bytes, one for each point; a record too short to hold them
    // draws nothing.
    if (!r.cursor.Ok() || !ReadPoints(r.cursor, count, small, points) || !r.cursor.Has(count))
        return;
    const std::string_view types = r.cursor.Take(count);
    r.device.PolyDraw(points, std::vector<uint8_t>(types.begin(), types.end()));
}

void AngleArc(Record& r)
{
    const DPoint centre = ReadPoint(r.cursor);
    const uint32_t radius = r.cursor.ReadU32LE();
    const float start = ReadFloat(r.cursor), sweep = ReadFloat(r.cursor);
    if (r.cursor.Ok())
        r.device.AngleArc(centre, radius, start, sweep);
}

void BoxShape(Record& r)
{
    const Box b = ReadBox(r.cursor);
    if (!r.cursor.Ok())
        return;
    // Type 42 draws an ellipse and type 43 a rectangle.
    if (r.type == 42)
        r.device.Ellipse(b.left, b.top, b.right, b.bottom);
    else
        r.device.Rectangle(b.left, b.top, b.right, b.bottom);
}

// The corner size is the whole ellipse that rounds the corners, as the drawing call takes it.
void RoundRect(Record& r)
{
    const Box b = ReadBox(r.cursor);
    const int32_t width = r.cursor.ReadI32LE(), height = r.cursor.ReadI32LE();
    if (r.cursor.Ok())
        r.device.RoundRect(b.left, b.top, b.right, b.bottom, width, height);
}

void ArcShape(Record& r)
{
    const Box b = ReadBox(r.cursor);
    const DPoint start = ReadPoint(r.cursor), end = ReadPoint(r.cursor);
    if (!r.cursor.Ok())
        return;
    // Types 45 and 55 draw an open arc, type 46 a chord and type 47 a pie.
    const auto kind = r.type == 46   ? MetafileDevice::ArcKind::Chord
                      : r.type == 47 ? MetafileDevice::ArcKind::Pie
                                     : MetafileDevice::ArcKind::Arc;
    if (r.type == 55) {
        // ArcTo draws a line from the current position to the arc's start as well.
        r.device.Arc(kind, b.left, b.top, b.right, b.bottom, start, end);
        r.device.MoveTo(end);
        return;
    }
    r.device.Arc(kind, b.left, b.top, b.right, b.bottom, start, end);
}

void SetPixel(Record& r)
{
    const DPoint p = ReadPoint(r.cursor);
    const Color color = r.device.ColorOf(r.cursor.ReadU32LE());
    if (!r.cursor.Ok())
        return;
    // The point is mapped to one device pixel and filled there, so a set pixel stays a single
    // pixel however far the picture is scaled.
    const Point d = r.device.ToDevice(p);
    r.device.FillDeviceRect({d.x, d.y, d.x + 1, d.y + 1}, color);
}

void PathRecord(Record& r)
{
    MetafileDevice& d = r.device;
    // Types 62, 63 and 64 pass different flag pairs to FillPath. Types 65 and 66 reach the default
    // case and do nothing.
    switch (r.type) {
    case 59: d.BeginPath(); break;
    case 60: d.EndPath(); break;
    case 61: d.CloseFigure(); break;
    case 62: d.FillPath(false, true); break;
    case 63: d.FillPath(true, true); break;
    case 64: d.FillPath(true, false); break;
    case 68: d.AbortPath(); break;
    default: break; // flattening and widening change nothing we draw
    }
}

void SelectClipPath(Record& r)
{
    const uint32_t mode = r.cursor.ReadU32LE();
    if (r.cursor.Ok())
        r.device.ClipToPath(int(mode));
}

// ---- Text

void ExtTextOut(Record& r)
{
    // Skips the bounds (16 bytes), the graphics mode (4 bytes) and the two scales (8 bytes).
    r.cursor.Skip(28); // bounds, graphics mode, scales
    MetafileDevice::TextRun run;
    run.reference = ReadPoint(r.cursor);
    const uint32_t count = r.cursor.ReadU32LE(), offString = r.cursor.ReadU32LE();
    run.options = r.cursor.ReadU32LE();
    // When option bit 0x100 is clear, a rectangle follows the options. It is kept for drawing only
    // when bit 0x2 or 0x4 is set.
    if (!(run.options & 0x100)) {
        const Box b = ReadBox(r.cursor);
        if (run.options & 6)
            run.rect = Rect{int(b.left), int(b.top), int(b.right), int(b.bottom)};
    }
    const uint32_t offDx = r.cursor.ReadU32LE();
    // Bounding the count by the record size keeps count * 2 and count * stride from wrapping, and
    // rejects counts that no record of this size could hold.
    if (!r.cursor.Ok() || count > r.cursor.Size())
        return;
    const bool wide = r.type == 84;
    const std::string_view text = Part(r.cursor, offString, count * (wide ? 2 : 1));
    // A string that lies even partly outside the record draws nothing.
    if (text.size() != count * (wide ? 2u : 1u))
        return;
    if (wide) {
        ByteCursor chars(text);
        for (uint32_t i = 0; i < count; ++i)
            run.wide.push_back(char16_t(chars.ReadU16LE()));
    } else {
        run.bytes = std::string(text);
    }
    // With the vertical-spacing option every character has an x and a y advance.
    const uint32_t stride = (run.options & 0x2000) ? 8 : 4;
    // An offset of 0, or an advance array not wholly inside the record, leaves dx empty rather
    // than taking only some of the advances.
    ByteCursor dx(offDx == 0 ? std::string_view() : Part(r.cursor, offDx, count * stride));
    if (count > 0 && dx.Size() == size_t(count) * stride) {
        for (uint32_t i = 0; i < count; ++i) {
            // Only the x advance is kept; with a stride of 8 the y advance is skipped.
            run.dx.push_back(dx.ReadI32LE());
            dx.Skip(stride - 4);
        }
    }
    r.device.DrawText(run);
}

// ---- Bitmaps

void StretchDibits(Record& r)
{
    r.cursor.Skip(16);
    const int32_t x = r.cursor.ReadI32LE(), y = r.cursor.ReadI32LE(), xSrc = r.cursor.ReadI32LE(),
                  ySrc = r.cursor.ReadI32LE(), cxSrc = r.cursor.ReadI32LE(), cySrc = r.cursor.ReadI32LE();
    const uint32_t offBmi = r.cursor.ReadU32LE(), cbBmi = r.cursor.ReadU32LE(), offBits = r.cursor.ReadU32LE(),
                   cbBits = r.cursor.ReadU32LE();
    r.cursor.Skip(4); // colour usage
    const uint32_t rop = r.cursor.ReadU32LE();
    // Type 81 stores its own destination size, while type 80 draws at the source size.
    const int32_t cx = r.type == 81 ? r.cursor.ReadI32LE() : cxSrc;
    const int32_t cy = r.type == 81 ? r.cursor.ReadI32LE() : cySrc;
    if (!r.cursor.Ok())
        return;
    // The sum is computed in 64 bits before narrowing, so xSrc + cxSrc cannot overflow int during
    // the addition.
    const Rect part{xSrc, ySrc, int(int64_t(xSrc) + cxSrc), int(int64_t(ySrc) + cySrc)};
    r.device.DrawDib(Dib(r.cursor, offBmi, cbBmi, offBits, cbBits), x, y, cx, cy, part, rop);
}

// BitBlt and StretchBlt: without a source bitmap they fill with the brush.
void Blt(Record& r)
{
    r.cursor.Skip(16);
    const int32_t x = r.cursor.ReadI32LE(), y = r.cursor.ReadI32LE(), cx = r.cursor.ReadI32LE(),
                  cy = r.cursor.ReadI32LE();
    const uint32_t rop = r.cursor.ReadU32LE();
    const int32_t xSrc = r.cursor.ReadI32LE(), ySrc = r.cursor.ReadI32LE();
    // Skips the source transform (24 bytes), then the background colour and the colour usage (4
    // bytes each).
    r.cursor.Skip(24 + 8); // source transform, background colour, colour usage
    const uint32_t offBmi = r.cursor.ReadU32LE(), cbBmi = r.cursor.ReadU32LE(), offBits = r.cursor.ReadU32LE(),
                   cbBits = r.cursor.ReadU32LE();
    // Type 77 stores a separate source size, while type 76 copies at the destination size.
    const int32_t cxSrc = r.type == 77 ? r.cursor.ReadI32LE() : cx;
    const int32_t cySrc = r.type == 77 ? r.cursor.ReadI32LE() : cy;
    if (!r.cursor.Ok())
        return;
    // Without bitmap info there is no source, so the raster operation is applied with the brush
    // alone.
    if (cbBmi == 0) {
        r.device.PatBlt(x, y, cx, cy, rop);
        return;
    }
    const Rect part{xSrc, ySrc, int(int64_t(xSrc) + cxSrc), int(int64_t(ySrc) + cySrc)};
    r.device.DrawDib(Dib(r.cursor, offBmi, cbBmi, offBits, cbBits), x, y, cx, cy, part, rop);
}

struct Entry {
    uint32_t type;
    Handler handler;
};

// Indexed by record type. Types not listed are passed over: comments (EMF+ among them),
// palettes, colour management, flood fills, region painting.
constexpr auto kHandlers = std::to_array<Entry>({
    {2, Poly}, {3, Poly}, {4, Poly}, {5, Poly}, {6, Poly}, {7, PolyPoly}, {8, PolyPoly},
    {9, SetPair}, {10, SetPair}, {11, SetPair}, {12, SetPair}, {15, SetPixel}, {17, SetMapMode},
    {18, SetValue}, {19, SetValue}, {20, SetValue}, {22, SetValue}, {24, SetValue}, {25, SetValue},
    {26, OffsetClipRgn}, {27, MoveTo}, {29, ExcludeClipRect}, {30, IntersectClipRect}, {31, ScaleExt}, {32, ScaleExt}, {33, SaveDc},
    {34, RestoreDc}, {35, SetWorldTransform}, {36, ModifyWorldTransform}, {37, SelectObject},
    {38, CreatePen}, {39, CreateBrush}, {40, DeleteObject}, {42, BoxShape}, {43, BoxShape},
    {41, AngleArc}, {44, RoundRect}, {45, ArcShape}, {46, ArcShape}, {47, ArcShape}, {48, SelectPalette}, {49, CreatePalette},
    {54, LineTo}, {55, ArcShape}, {56, PolyDraw}, {57, SetValue}, {59, PathRecord}, {60, PathRecord},
    {61, PathRecord}, {62, PathRecord}, {63, PathRecord}, {64, PathRecord}, {65, PathRecord},
    {66, PathRecord}, {67, SelectClipPath}, {68, PathRecord}, {75, ExtSelectClipRgn}, {76, Blt},
    {77, Blt}, {80, StretchDibits}, {81, StretchDibits}, {82, CreateFont}, {83, ExtTextOut},
    {84, ExtTextOut}, {85, Poly}, {86, Poly}, {87, Poly}, {88, Poly}, {89, Poly}, {90, PolyPoly},
    {91, PolyPoly}, {92, PolyDraw}, {93, CreatePatternBrush}, {94, CreatePatternBrush}, {95, ExtCreatePen},
});

// Built at compile time as 96 slots indexed by record type, with every unlisted type left null, so
// a lookup is one bounds check and one load. Every listed type is below 96.
constexpr std::array<Handler, 96> BuildTable()
{
    std::array<Handler, 96> table{};
    for (const Entry& e : kHandlers)
        table[e.type] = e.handler;
    return table;
}

constexpr std::array<Handler, 96> kTable = BuildTable();

// Keeps the header fields that playback needs: the inclusive bounds, the frame in 0.01 mm, the
// header size, the total size, and the reference device's size in pixels and in millimetres.
struct Header {
    int32_t bounds[4] = {};
    int32_t frame[4] = {};
    uint32_t size = 0;
    uint32_t totalBytes = 0;
    int32_t pixels[2] = {};
    int32_t millimetres[2] = {};
};

bool ReadHeader(std::string_view bytes, Header& h)
{
    // Reads fields at fixed offsets: bounds at 8, frame at 24, signature at 40, total bytes at 48,
    // reference pixels at 72 and millimetres at 80.
    ByteCursor c(bytes);
    const uint32_t type = c.ReadU32LE();
    h.size = c.ReadU32LE();
    for (int32_t& v : h.bounds)
        v = c.ReadI32LE();
    for (int32_t& v : h.frame)
        v = c.ReadI32LE();
    const uint32_t signature = c.ReadU32LE();
    c.Skip(4);
    h.totalBytes = c.ReadU32LE();
    c.Skip(4);
    c.Skip(2); // the handle count: the object table grows as records fill it
    c.Skip(14);
    for (int32_t& v : h.pixels)
        v = c.ReadI32LE();
    for (int32_t& v : h.millimetres)
        v = c.ReadI32LE();
    // The header size must be at least 80 and within the bytes, because playback starts right
    // after the header.
    return c.Ok() && type == kEmrHeader && signature == kSignature && h.size >= 80 && h.size <= bytes.size();
}

// The frame (0.01 mm) in reference-device pixels, stretched onto TARGET; a header without a
// usable reference device maps its bounds instead.
bool PageToTarget(const Header& h, const Rect& target, XForm& xform)
{
    double left = 0, top = 0, width = 0, height = 0;
    // A frame that is empty in either direction falls back to the bounds.
    if (h.frame[2] != h.frame[0] && h.frame[3] != h.frame[1]) {
        // Without a usable reference device the frame is taken at 96 pixels an inch.
        const bool device = h.pixels[0] > 0 && h.pixels[1] > 0 && h.millimetres[0] > 0 && h.millimetres[1] > 0;
        // Gives pixels per 0.01 mm. For example, 1920 pixels over 508 mm is 1920 / 50800, so a
        // frame 2540 wide (one inch) is 96 pixels; without a device, 96 / 2540 gives the same 96.
        const double px = device ? double(h.pixels[0]) / (h.millimetres[0] * 100.0) : 96.0 / 2540;
        const double py = device ? double(h.pixels[1]) / (h.millimetres[1] * 100.0) : 96.0 / 2540;
        left = h.frame[0] * px;
        top = h.frame[1] * py;
        width = (double(h.frame[2]) - h.frame[0]) * px;
        height = (double(h.frame[3]) - h.frame[1]) * py;
    } else {
        left = h.bounds[0];
        top = h.bounds[1];
        // Bounds are inclusive, so 0 to 99 is 100 pixels wide.
        width = double(h.bounds[2]) - h.bounds[0] + 1;
        height = double(h.bounds[3]) - h.bounds[1] + 1;
    }
    if (width == 0 || height == 0)
        return false;
    const double sx = target.Width() / width, sy = target.Height() / height;
    // Scales the page rectangle onto TARGET and moves its corner there. For example, a 96-pixel
    // frame at 0 drawn into a target 192 wide starting at x 10 gives sx 2 and dx 10.
    xform = {sx, 0, 0, sy, target.left - left * sx, target.top - top * sy};
    // A transform with infinite or NaN terms, from extreme sizes, counts as an unusable frame.
    return xform.IsFinite();
}

} // namespace

MetafilePlayResult PlayEmf(std::string_view bytes, Canvas& canvas, const Rect& target,
                           const MetafilePlayOptions& options)
{
    MetafilePlayResult result;
    Header header;
    XForm toTarget;
    // A bad header or an unusable frame ends playback before anything is drawn.
    if (!ReadHeader(bytes, header) || !PageToTarget(header, target, toTarget)) {
        result.reason = "enhanced metafile header or frame is invalid";
        return result;
    }
    MetafileDevice device(canvas, target, options);
    // Every page coordinate from the records goes through this transform onto TARGET.
    device.SetPageToDevice(toTarget);

    PlayBudget budget(device, result);
    // Records start right after the header, at the offset given by the header's own size.
    ByteCursor cursor(bytes, header.size);
    while (true) {
        const size_t start = cursor.Position();
        const uint32_t type = cursor.ReadU32LE(), size = cursor.ReadU32LE();
        // Each record must hold at least its type and size, have a size that is a multiple of 4,
        // and end within the bytes. Anything else stops playback and keeps what was already drawn.
        if (!cursor.Ok() || size < 8 || size % 4 != 0 || size > cursor.Size() - start) {
            budget.Stop(MetafilePlayStatus::Stopped, "record is truncated or too small");
            break;
        }
        // Only the end-of-file record marks playback as complete.
        if (type == kEmrEof) {
            result.status = MetafilePlayStatus::Complete;
            break;
        }
        // The budget is checked after the end-of-file test, so the end record never uses it up;
        // when Next refuses another record the loop ends.
        if (!budget.Next())
            break;
        if (type < kTable.size() && kTable[type]) {
            // Each handler sees only its own record, positioned after the type and size, so a
            // short or overlong read cannot spill into the next record.
            ByteCursor fields(bytes.substr(start, size), 8);
            Record record{device, fields, type};
            kTable[type](record);
        }
        // Seeking by the stated size passes over fields the handler did not read and over types
        // that have no handler.
        cursor.Seek(start + size);
    }
    result.leftOut = device.LeftOut();
    return result;
}

// Scans at most kMaxMetafileRecords records for a raster-mix record whose value MixReadsPage
// accepts. A malformed record, the end record or running out of the limit answers false.
bool EmfReadsPage(std::string_view bytes)
{
    Header header;
    if (!ReadHeader(bytes, header))
        return false;
    ByteCursor cursor(bytes, header.size);
    for (uint32_t count = 0; count < kMaxMetafileRecords; ++count) {
        const size_t start = cursor.Position();
        const uint32_t type = cursor.ReadU32LE(), size = cursor.ReadU32LE();
        if (!cursor.Ok() || size < 8 || size % 4 != 0 || size > cursor.Size() - start || type == kEmrEof)
            return false;
        // A size of at least 12 ensures the mix value lies inside the record; the read starts
        // right after the type and size.
        if (type == kEmrSetRop2 && size >= 12 && MixReadsPage(int(cursor.ReadU32LE())))
            return true;
        cursor.Seek(start + size);
    }
    return false;
}

} // namespace platform::metafile
