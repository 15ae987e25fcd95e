// Windows metafiles: 16-bit records, each a size in words, a function number and its
// parameters, which are stored last parameter first. The picture's viewport is the rectangle it
// is drawn into, so the records' own viewport settings are left out; the window they set maps
// onto it.
#include "platform/picture/metafile_device.h"

#include "platform/byte_cursor.h"
#include "platform/codepage.h"

#include <algorithm>
#include <array>

namespace platform::metafile {
namespace {

// The 32-bit value a placeable metafile starts with; when present, the frame comes from its
// rectangle and the standard header begins kPlaceableSize bytes in.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
// The standard header's length in bytes; the first record starts right after it, and ReadFrame
// refuses bytes too short to hold it.
constexpr size_t kHeaderSize = 18;
// Function number of the end record: PlayWmf stops there as Complete, and WmfReadsPage stops there
// with false.
constexpr uint16_t kEof = 0x0000;
// Named because WmfReadsPage looks for it directly, not only through the handler table.
constexpr uint16_t kSetRop2 = 0x0104;
// A plain metafile that sets no window shows 96 logical units across.
constexpr int kDefaultWindow = 96;

// What each handler gets: the device it changes, a cursor over this record's parameters only
// (PlayWmf strips the 6-byte record header), and the function number, so one handler can serve
// several functions. Because the cursor covers just this record's substring, a short record can
// never read into the next one; handlers test Ok() before acting on what they read.
struct Record {
    MetafileDevice& device;
    ByteCursor& cursor;
    uint16_t function;
};

using Handler = void (*)(Record&);

// Parameters are stored last first, so y comes before x: words 10 then 20 give the point (20, 10).
DPoint ReadPoint(ByteCursor& c) // y, then x
{
    const int16_t y = c.ReadI16LE();
    return {double(c.ReadI16LE()), double(y)};
}

struct Box {
    double left, top, right, bottom;
};

// The same reversed order, so the four words come back as a Box in the usual left, top, right,
// bottom order.
Box ReadBox(ByteCursor& c) // bottom, right, top, left
{
    const int16_t bottom = c.ReadI16LE(), right = c.ReadI16LE(), top = c.ReadI16LE(), left = c.ReadI16LE();
    return {double(left), double(top), double(right), double(bottom)};
}

// Points stored x, y in order, COUNT of them, refused when the record holds fewer.
bool ReadPoints(ByteCursor& c, size_t count, std::vector<DPoint>& points)
{
    // The whole run is checked before reserving, so a large count in a short record neither
    // reserves memory nor yields partial points.
    if (!c.Has(count * 4))
        return false;
    points.reserve(points.size() + count);
    for (size_t i = 0; i < count; ++i) {
        const int16_t x = c.ReadI16LE();
        points.push_back({double(x), double(c.ReadI16LE())});
    }
    return true;
}

std::u16string FaceName(std::string_view raw, int charset)
{
    // Cuts at the first NUL; with none, find gives npos and the whole field is kept. The bytes are
    // then decoded with the code page of the font's charset.
    raw = raw.substr(0, raw.find('\0'));
    return ToUtf16(raw, CodePageOfCharset(charset));
}

GdiFont ReadFont(ByteCursor& c)
{
    GdiFont font;
    font.height = c.ReadI16LE();
    font.width = c.ReadI16LE();
    font.escapement = c.ReadI16LE();
    // Only the escapement is kept; the orientation word is read past.
    c.Skip(2); // orientation: the escapement turns each character as well
    font.weight = c.ReadI16LE();
    font.italic = c.ReadByte() != 0;
    font.underline = c.ReadByte() != 0;
    font.strikeOut = c.ReadByte() != 0;
    font.charset = c.ReadByte();
    c.Skip(4); // precisions, quality, pitch and family
    // Takes up to 32 bytes, or whatever is left, so a record shorter than the full face field
    // still gives the name it holds.
    font.face = FaceName(c.Take(std::min<size_t>(32, c.Remaining())), font.charset);
    return font;
}

// Each create handler ends here exactly once, even when its parameters were short. SelectObject
// and DeleteObject later name objects by a 16-bit number, and those numbers depend on every create
// record having added one object.
void AddObject(Record& r, GdiObject object)
{
    r.device.AddObject(std::move(object));
}

// ---- State records

void SetBkColor(Record& r) { r.device.State().backColor = r.device.ColorOf(r.cursor.ReadU32LE()); }
// Only mode 2 makes the background opaque; any other value leaves it transparent.
void SetBkMode(Record& r) { r.device.State().opaqueBackground = r.cursor.ReadU16LE() == 2; }
void SetTextColor(Record& r) { r.device.State().textColor = r.device.ColorOf(r.cursor.ReadU32LE()); }
void SetTextAlign(Record& r) { r.device.State().textAlign = r.cursor.ReadU16LE(); }
void SetTextCharExtra(Record& r) { r.device.State().charExtra = r.cursor.ReadI16LE(); }
// Value 2 selects winding fill; any other value gives non-winding fill.
void SetPolyFillMode(Record& r) { r.device.State().winding = r.cursor.ReadU16LE() == 2; }
void SetRop2(Record& r) { r.device.State().rop2 = r.cursor.ReadU16LE(); }

// Only the isotropic mode changes how the window reaches the viewport here; every other mode
// stretches the window onto the picture's rectangle.
void SetMapMode(Record& r)
{
    // Every window or mapping change calls Invalidate, so the device rebuilds its
    // window-to-viewport mapping before the next drawing record.
    r.device.State().mapMode = r.cursor.ReadU16LE() == mmIsotropic ? mmIsotropic : mmAnisotropic;
    r.device.Invalidate();
}

void SetWindowOrg(Record& r)
{
    r.device.State().windowOrg = ReadPoint(r.cursor);
    r.device.Invalidate();
}

void SetWindowExt(Record& r)
{
    const DPoint ext = ReadPoint(r.cursor);
    // A zero extent on either axis is ignored and the last usable extent is kept, since the window
    // could not be mapped onto the viewport.
    if (ext.x == 0 || ext.y == 0)
        return;
    r.device.State().windowExt = ext;
    r.device.Invalidate();
}

void OffsetWindowOrg(Record& r)
{
    const DPoint offset = ReadPoint(r.cursor);
    r.device.State().windowOrg.x += offset.x;
    r.device.State().windowOrg.y += offset.y;
    r.device.Invalidate();
}

// Stored last first: y denominator, y numerator, x denominator, x numerator. Example: extent 1000
// by 500 with x scaled 1/2 and y scaled 3/1 becomes 500 by 1500.
void ScaleWindowExt(Record& r)
{
    const int16_t yDenom = r.cursor.ReadI16LE(), yNum = r.cursor.ReadI16LE(), xDenom = r.cursor.ReadI16LE(),
                  xNum = r.cursor.ReadI16LE();
    // A zero numerator would give a zero extent and a zero denominator cannot divide, so either
    // one leaves the extent unchanged.
    if (xDenom == 0 || yDenom == 0 || xNum == 0 || yNum == 0)
        return;
    DPoint& ext = r.device.State().windowExt;
    ext = {ext.x * xNum / xDenom, ext.y * yNum / yDenom};
    r.device.Invalidate();
}

void SaveDc(Record& r) { r.device.SaveDc(); }
void RestoreDc(Record& r) { r.device.RestoreDc(r.cursor.ReadI16LE()); }

void IntersectClipRect(Record& r)
{
    const Box b = ReadBox(r.cursor);
    // Clips only when all four coordinates were read, so a short record does not clip with partial
    // values.
    if (r.cursor.Ok())
        r.device.IntersectClip(b.left, b.top, b.right, b.bottom);
}

void ExcludeClipRect(Record& r)
{
    const Box b = ReadBox(r.cursor);
    if (r.cursor.Ok())
        r.device.ExcludeClip(b.left, b.top, b.right, b.bottom);
}

// ---- Objects

void SelectObject(Record& r) { r.device.SelectObject(r.cursor.ReadU16LE()); }
void DeleteObject(Record& r) { r.device.DeleteObject(r.cursor.ReadU16LE()); }
// Object kinds the player never draws with still take a slot, so later object numbers stay in
// step.
void CreateOther(Record& r) { AddObject(r, GdiObject{}); }
// A logical palette: its start word, entry count and entries.
void CreatePalette(Record& r)
{
    r.cursor.Skip(2);
    const uint16_t count = r.cursor.ReadU16LE();
    GdiObject object{ObjectKind::Palette};
    // A record cut off before its count still adds a Palette object, only without entries.
    if (r.cursor.Ok())
        object.palette = ReadPaletteEntries(r.cursor.TakeRest(), count);
    AddObject(r, std::move(object));
}

void SelectPalette(Record& r) { r.device.SelectPalette(r.cursor.ReadU16LE(), false); }

void CreatePen(Record& r)
{
    GdiObject object{ObjectKind::Pen};
    const uint16_t style = r.cursor.ReadU16LE();
    SetPenStyle(object.pen, style);
    object.pen.width = r.cursor.ReadI16LE();
    // Passes over the second half of the stored pen width, which is not used.
    r.cursor.Skip(2);
    object.pen.color = r.device.ColorOf(r.cursor.ReadU32LE());
    AddObject(r, object); // a short record still takes its slot, as the writer counted on it
}

void CreateBrush(Record& r)
{
    GdiObject object{ObjectKind::Brush};
    const uint16_t style = r.cursor.ReadU16LE();
    object.brush.color = r.device.ColorOf(r.cursor.ReadU32LE());
    const uint16_t hatch = r.cursor.ReadU16LE();
    // Style 1 gives a hollow brush; style 2 is hatched, and a hatch index above 5 is ignored.
    object.brush.hollow = style == 1;
    if (style == 2 && hatch <= 5)
        object.brush.hatch = hatch;
    AddObject(r, object);
}

void CreateDibPatternBrush(Record& r)
{
    GdiObject object{ObjectKind::Brush};
    r.cursor.Skip(4); // style, colour usage
    // The device builds the brush from the DIB that fills the rest of the record.
    object.brush = r.device.PatternBrush(r.cursor.TakeRest());
    AddObject(r, object);
}

void CreatePatternBrush(Record& r)
{
    GdiObject object{ObjectKind::Brush};
    object.brush.color = Rgb(128, 128, 128); // a device-dependent bitmap: no colours to read
    AddObject(r, object);
}

void CreateFont(Record& r)
{
    GdiObject object{ObjectKind::Font};
    object.font = ReadFont(r.cursor);
    AddObject(r, object);
}

// Bounds, then scans: each a count of x coordinates, its top and bottom, that many coordinates
// in left-right pairs and the count again.
void CreateRegion(Record& r)
{
    GdiObject object{ObjectKind::Region};
    r.cursor.Skip(10); // chain, type, count, size
    const uint16_t scans = r.cursor.ReadU16LE();
    r.cursor.Skip(2); // largest scan
    const int16_t left = r.cursor.ReadI16LE(), top = r.cursor.ReadI16LE(), right = r.cursor.ReadI16LE(),
                  bottom = r.cursor.ReadI16LE();
    if (r.cursor.Ok())
        object.region = Rect{left, top, right, bottom};
    // Stops after the stated number of scans or once fewer than 6 bytes remain for a scan's count,
    // top and bottom.
    for (uint16_t i = 0; i < scans && r.cursor.Has(6); ++i) {
        const uint16_t count = r.cursor.ReadU16LE();
        const int16_t scanTop = r.cursor.ReadI16LE(), scanBottom = r.cursor.ReadI16LE();
        // Needs the coordinates and the trailing count; a scan cut short ends the loop, keeping
        // the rectangles already read.
        if (!r.cursor.Has(size_t(count) * 2 + 2))
            break;
        // Coordinates pair up into one rectangle each; with count 4 there are two rectangles, with
        // count 3 only one.
        for (uint16_t k = 0; k + 1 < count; k += 2) {
            const int16_t x0 = r.cursor.ReadI16LE(), x1 = r.cursor.ReadI16LE();
            object.regionRects.push_back({x0, scanTop, x1, scanBottom});
        }
        // Skips any unpaired last coordinate and the repeated count: 2 bytes for count 4, 4 bytes
        // for count 3.
        r.cursor.Skip(size_t(count % 2) * 2 + 2);
    }
    AddObject(r, object);
}

void OffsetClipRgn(Record& r)
{
    const DPoint offset = ReadPoint(r.cursor);
    if (r.cursor.Ok())
        r.device.OffsetClip(offset.x, offset.y);
}

// ---- Drawing

void MoveTo(Record& r) { r.device.MoveTo(ReadPoint(r.cursor)); }

void LineTo(Record& r)
{
    const DPoint p = ReadPoint(r.cursor);
    // A short record draws nothing, and the current position stays where it was.
    if (r.cursor.Ok())
        r.device.LineTo(p);
}

void PolyPoints(Record& r)
{
    const uint16_t count = r.cursor.ReadU16LE();
    std::vector<DPoint> points;
    if (!ReadPoints(r.cursor, count, points))
        return;
    // 0x0325 draws an open line; 0x0324, which shares this handler, fills one closed polygon,
    // passed as a single part that holds every point.
    if (r.function == 0x0325)
        r.device.Polyline(points);
    else
        r.device.PolyPolygon(points, {uint32_t(points.size())});
}

void PolyPolygon(Record& r)
{
    const uint16_t polygons = r.cursor.ReadU16LE();
    // The per-polygon counts come first; if they or the points they add up to are not all present,
    // the whole record draws nothing.
    if (!r.cursor.Has(size_t(polygons) * 2))
        return;
    std::vector<uint32_t> counts;
    size_t total = 0;
    for (uint16_t i = 0; i < polygons; ++i) {
        counts.push_back(r.cursor.ReadU16LE());
        total += counts.back();
    }
    std::vector<DPoint> points;
    if (ReadPoints(r.cursor, total, points))
        r.device.PolyPolygon(points, counts);
}

void Rectangle(Record& r)
{
    const Box b = ReadBox(r.cursor);
    if (r.cursor.Ok())
        r.device.Rectangle(b.left, b.top, b.right, b.bottom);
}

void Ellipse(Record& r)
{
    const Box b = ReadBox(r.cursor);
    if (r.cursor.Ok())
        r.device.Ellipse(b.left, b.top, b.right, b.bottom);
}

void RoundRect(Record& r)
{
    // The corner's height and width come first, since parameters are stored last first, and the
    // box follows.
    const int16_t height = r.cursor.ReadI16LE(), width = r.cursor.ReadI16LE();
    const Box b = ReadBox(r.cursor);
    if (r.cursor.Ok())
        r.device.RoundRect(b.left, b.top, b.right, b.bottom, width, height);
}

void ArcShape(Record& r)
{
    // End point before start point, then the bounding box, all reversed as stored.
    const DPoint end = ReadPoint(r.cursor), start = ReadPoint(r.cursor);
    const Box b = ReadBox(r.cursor);
    if (!r.cursor.Ok())
        return;
    // 0x0817 is an arc and 0x081A a pie; the remaining function sharing this handler, 0x0830, is a
    // chord.
    const auto kind = r.function == 0x0817   ? MetafileDevice::ArcKind::Arc
                      : r.function == 0x081A ? MetafileDevice::ArcKind::Pie
                                             : MetafileDevice::ArcKind::Chord;
    r.device.Arc(kind, b.left, b.top, b.right, b.bottom, start, end);
}

void SetPixel(Record& r)
{
    const Color color = r.device.ColorOf(r.cursor.ReadU32LE());
    const DPoint p = ReadPoint(r.cursor);
    if (!r.cursor.Ok())
        return;
    // The point is mapped to device space and exactly one device pixel is filled, whatever the
    // mapping's scale.
    const Point d = r.device.ToDevice(p);
    r.device.FillDeviceRect({d.x, d.y, d.x + 1, d.y + 1}, color);
}

void PatBlt(Record& r)
{
    const uint32_t rop = r.cursor.ReadU32LE();
    const int16_t height = r.cursor.ReadI16LE(), width = r.cursor.ReadI16LE();
    const DPoint p = ReadPoint(r.cursor);
    if (r.cursor.Ok())
        r.device.PatBlt(p.x, p.y, width, height, rop);
}

// ---- Text

std::string_view PaddedString(ByteCursor& c, size_t count)
{
    // Strings are padded to a whole number of words: a count of 5 takes 5 bytes and skips 1, so
    // the next field starts on a word boundary.
    const std::string_view text = c.Take(count);
    if (count % 2)
        c.Skip(1);
    return text;
}

void TextOut(Record& r)
{
    const uint16_t count = r.cursor.ReadU16LE();
    MetafileDevice::TextRun run;
    run.bytes = std::string(PaddedString(r.cursor, count));
    run.reference = ReadPoint(r.cursor);
    if (r.cursor.Ok())
        r.device.DrawText(run);
}

void ExtTextOut(Record& r)
{
    MetafileDevice::TextRun run;
    run.reference = ReadPoint(r.cursor);
    const uint16_t count = r.cursor.ReadU16LE();
    run.options = r.cursor.ReadU16LE();
    // When either bit of 6 is set, a rectangle follows in plain left, top, right, bottom order,
    // unlike the reversed boxes ReadBox reads.
    if (run.options & 6) {
        const int16_t left = r.cursor.ReadI16LE(), top = r.cursor.ReadI16LE(), right = r.cursor.ReadI16LE(),
                      bottom = r.cursor.ReadI16LE();
        run.rect = Rect{left, top, right, bottom};
    }
    run.bytes = std::string(PaddedString(r.cursor, count));
    if (!r.cursor.Ok())
        return;
    // The spacing array is optional: one entry per byte when present.
    if (r.cursor.Has(size_t(count) * 2)) {
        for (uint16_t i = 0; i < count; ++i)
            run.dx.push_back(r.cursor.ReadI16LE());
    }
    r.device.DrawText(run);
}

// ---- Bitmaps

// The parameter words a record has when it carries no bitmap: the high byte of its function.
bool HasBitmap(const Record& r)
{
    // Size is the whole parameter length, wherever the cursor is. For 0x0940 the high byte is 9,
    // so 18 bytes mean no bitmap and anything longer carries one.
    return r.cursor.Size() > size_t(r.function >> 8) * 2;
}

// A blit record without a bitmap fills its destination with the brush; SKIP bytes of source
// fields come before the destination's size and origin.
void PatternBlit(Record& r, uint32_t rop, size_t skip)
{
    r.cursor.Skip(skip);
    const int16_t height = r.cursor.ReadI16LE(), width = r.cursor.ReadI16LE();
    const DPoint p = ReadPoint(r.cursor);
    if (r.cursor.Ok())
        r.device.PatBlt(p.x, p.y, width, height, rop);
}

void DibBitBlt(Record& r)
{
    const uint32_t rop = r.cursor.ReadU32LE();
    if (!HasBitmap(r)) {
        // With no bitmap, PatternBlit skips the source fields and fills the destination with the
        // brush, using the record's raster operation.
        PatternBlit(r, rop, 6); // reserved, source y and x
        return;
    }
    const DPoint source = ReadPoint(r.cursor);
    const int16_t height = r.cursor.ReadI16LE(), width = r.cursor.ReadI16LE();
    const DPoint p = ReadPoint(r.cursor);
    const std::string_view dib = r.cursor.TakeRest();
    if (!r.cursor.Ok())
        return;
    // A plain blit copies without scaling, so the source part takes the destination's width and
    // height.
    const Rect part{int(source.x), int(source.y), int(source.x) + width, int(source.y) + height};
    r.device.DrawDib(dib, p.x, p.y, width, height, part, rop);
}

// DIBStretchBlt and StretchDIB differ only in StretchDIB's colour-usage word.
void DibStretch(Record& r)
{
    const uint32_t rop = r.cursor.ReadU32LE();
    // Only 0x0B41 may come without a bitmap; 0x0F43 always carries one and first skips its
    // colour-usage word.
    if (r.function == 0x0B41 && !HasBitmap(r)) {
        PatternBlit(r, rop, 10); // reserved, source size and origin
        return;
    }
    if (r.function == 0x0F43)
        r.cursor.Skip(2);
    const int16_t sourceHeight = r.cursor.ReadI16LE(), sourceWidth = r.cursor.ReadI16LE();
    const DPoint source = ReadPoint(r.cursor);
    const int16_t height = r.cursor.ReadI16LE(), width = r.cursor.ReadI16LE();
    const DPoint p = ReadPoint(r.cursor);
    const std::string_view dib = r.cursor.TakeRest();
    if (!r.cursor.Ok())
        return;
    const Rect part{int(source.x), int(source.y), int(source.x) + sourceWidth, int(source.y) + sourceHeight};
    r.device.DrawDib(dib, p.x, p.y, width, height, part, rop);
}

void SetDibitsToDevice(Record& r)
{
    r.cursor.Skip(6); // colour usage, scan count, start scan
    const DPoint source = ReadPoint(r.cursor);
    const int16_t height = r.cursor.ReadI16LE(), width = r.cursor.ReadI16LE();
    const DPoint p = ReadPoint(r.cursor);
    const std::string_view dib = r.cursor.TakeRest();
    if (!r.cursor.Ok())
        return;
    const Rect part{int(source.x), int(source.y), int(source.x) + width, int(source.y) + height};
    // The record has no raster operation, so a fixed one is passed to DrawDib.
    r.device.DrawDib(dib, p.x, p.y, width, height, part, 0x00CC0020);
}

// A device-dependent bitmap (type, width, height, bytes a row, planes, bits a pixel, then its
// rows from the top, each padded to a word) as a DIB the decoder reads: a one-bit bitmap takes
// the text colour for its 0 bits and the background colour for its 1 bits, as a blit onto a
// colour device gives them; 24 and 32 bits a pixel are stored as they are. Other depths
// depend on the device's palette and give an empty string.
std::string DeviceBitmapAsDib(ByteCursor& c, const DcState& state)
{
    c.Skip(2); // type
    const int16_t width = c.ReadI16LE(), height = c.ReadI16LE();
    const uint16_t rowBytes = c.ReadU16LE();
    const uint8_t planes = c.ReadByte(), bits = c.ReadByte();
    // Bitmaps without positive sizes, with more than one plane, or of another depth give an empty
    // string, which OldBlt treats as nothing to draw.
    if (!c.Ok() || width <= 0 || height <= 0 || planes != 1 || (bits != 1 && bits != 24 && bits != 32))
        return {};
    // Bytes each row uses, then that count rounded up to 4: width 10 at 1 bit uses 2 bytes and
    // gets a stride of 4; width 3 at 24 bits uses 9 and gets 12.
    const size_t used = (size_t(width) * bits + 7) / 8;
    // Every stored row must be at least as long as the pixels it holds, and all rows must be
    // present before any output is built.
    if (rowBytes < used || !c.Has(size_t(rowBytes) * size_t(height)))
        return {};
    const size_t stride = (used + 3) / 4 * 4;
    std::string dib;
    const auto u32 = [&dib](uint32_t v) { for (int i = 0; i < 4; ++i) dib.push_back(char((v >> (8 * i)) & 0xFF)); };
    const auto u16 = [&dib](uint16_t v) { dib.push_back(char(v & 0xFF)); dib.push_back(char(v >> 8)); };
    // A 40-byte info header: size, width, negative height, one plane, the depth, no compression,
    // image size, two zero resolutions, colours used, and a last zero field.
    u32(40);
    u32(uint32_t(width));
    u32(uint32_t(-int32_t(height))); // rows from the top, as the device bitmap has them
    u16(1);
    u16(bits);
    u32(0);
    u32(uint32_t(stride * size_t(height)));
    u32(0);
    u32(0);
    // A one-bit bitmap states two colours, which the two palette entries below supply.
    u32(bits == 1 ? 2 : 0);
    u32(0);
    if (bits == 1) {
        // Entry 0 is the text colour and entry 1 the background colour, each with its top byte
        // cleared.
        for (const Color colour : {state.textColor, state.backColor})
            u32(uint32_t(ColorToArgb(colour) & 0xFFFFFFu));
    }
    // Each row keeps only its used bytes and is then zero-padded to the DIB stride, dropping
    // whatever padding the device rows carried.
    for (int16_t y = 0; y < height; ++y) {
        const std::string_view row = c.Take(rowBytes);
        dib.append(row.substr(0, used));
        dib.append(stride - used, '\0');
    }
    return dib;
}

// Old-style blits carry a device-dependent bitmap; without one they fill with the brush.
void OldBlt(Record& r)
{
    const uint32_t rop = r.cursor.ReadU32LE();
    if (HasBitmap(r)) {
        // 0x0B23 is the stretching form, with a source size of its own; the plain form copies the
        // destination's size as the source size.
        const bool stretch = r.function == 0x0B23;
        int16_t sourceHeight = 0, sourceWidth = 0;
        if (stretch) {
            sourceHeight = r.cursor.ReadI16LE();
            sourceWidth = r.cursor.ReadI16LE();
        }
        const DPoint source = ReadPoint(r.cursor);
        const int16_t height = r.cursor.ReadI16LE(), width = r.cursor.ReadI16LE();
        const DPoint p = ReadPoint(r.cursor);
        if (!stretch) {
            sourceHeight = height;
            sourceWidth = width;
        }
        const std::string dib = DeviceBitmapAsDib(r.cursor, r.device.State());
        if (!r.cursor.Ok() || dib.empty())
            return;
        const Rect part{int(source.x), int(source.y), int(source.x) + sourceWidth, int(source.y) + sourceHeight};
        r.device.DrawDib(dib, p.x, p.y, width, height, part, rop);
        return;
    }
    // Without a bitmap, the source fields are skipped, four bytes more for the stretching form's
    // source size, and the brush fills the destination.
    r.cursor.Skip(r.function == 0x0B23 ? 10 : 6);
    const int16_t height = r.cursor.ReadI16LE(), width = r.cursor.ReadI16LE();
    const DPoint p = ReadPoint(r.cursor);
    if (r.cursor.Ok())
        r.device.PatBlt(p.x, p.y, width, height, rop);
}

struct Entry {
    uint16_t function;
    Handler handler;
};

// Sorted by function. Records not listed (escapes, palettes, flood fills, region painting) are
// passed over.
constexpr auto kHandlers = std::to_array<Entry>({
    {0x001E, SaveDc},
    {0x00F7, CreatePalette},
    {0x00F8, CreateOther},
    {0x0102, SetBkMode},
    {0x0103, SetMapMode},
    {kSetRop2, SetRop2},
    {0x0106, SetPolyFillMode},
    {0x0108, SetTextCharExtra},
    {0x0127, RestoreDc},
    {0x012C, SelectObject},
    {0x012D, SelectObject},
    {0x012E, SetTextAlign},
    {0x0142, CreateDibPatternBrush},
    {0x01F0, DeleteObject},
    {0x01F9, CreatePatternBrush},
    {0x0201, SetBkColor},
    {0x0209, SetTextColor},
    {0x020B, SetWindowOrg},
    {0x020C, SetWindowExt},
    {0x020F, OffsetWindowOrg},
    {0x0213, LineTo},
    {0x0214, MoveTo},
    {0x0220, OffsetClipRgn},
    {0x0234, SelectPalette},
    {0x02FA, CreatePen},
    {0x02FB, CreateFont},
    {0x02FC, CreateBrush},
    {0x02FD, CreateOther},
    {0x0324, PolyPoints},
    {0x0325, PolyPoints},
    {0x0410, ScaleWindowExt},
    {0x0415, ExcludeClipRect},
    {0x0416, IntersectClipRect},
    {0x0418, Ellipse},
    {0x041B, Rectangle},
    {0x041F, SetPixel},
    {0x0521, TextOut},
    {0x0538, PolyPolygon},
    {0x061C, RoundRect},
    {0x061D, PatBlt},
    {0x06FE, CreateOther},
    {0x06FF, CreateRegion},
    {0x0817, ArcShape},
    {0x081A, ArcShape},
    {0x0830, ArcShape},
    {0x0922, OldBlt},
    {0x0940, DibBitBlt},
    {0x0A32, ExtTextOut},
    {0x0B23, OldBlt},
    {0x0B41, DibStretch},
    {0x0D33, SetDibitsToDevice},
    {0x0F43, DibStretch},
});

// An entry added out of order fails to compile instead of being missed by FindHandler's binary
// search.
static_assert(std::is_sorted(kHandlers.begin(), kHandlers.end(),
                             [](const Entry& a, const Entry& b) { return a.function < b.function; }),
              "the handlers are looked up by binary search");

// Finds a function's handler by binary search over the sorted table, or returns null, and PlayWmf
// skips such records.
Handler FindHandler(uint16_t function)
{
    const auto it = std::lower_bound(kHandlers.begin(), kHandlers.end(), function,
                                     [](const Entry& e, uint16_t f) { return e.function < f; });
    return it != kHandlers.end() && it->function == function ? it->handler : nullptr;
}

// A plain metafile keeps this frame, a 96-unit square at the origin, until its records set a
// window.
struct Frame {
    DPoint origin;
    DPoint extent{kDefaultWindow, kDefaultWindow};
};

// With a placeable header, the frame is its rectangle and the standard header follows at byte 22;
// a zero-width or zero-height rectangle is refused. Either way, the standard header must have a
// known type and 9 header words, and the bytes must hold all 18 of its bytes. Bytes too short for
// the first 32-bit read fail through cursor.Ok().
bool ReadFrame(std::string_view bytes, Frame& frame, size_t& headerAt)
{
    ByteCursor cursor(bytes);
    headerAt = 0;
    if (cursor.ReadU32LE() == kPlaceableKey) {
        cursor.Skip(2);
        const int16_t left = cursor.ReadI16LE(), top = cursor.ReadI16LE(), right = cursor.ReadI16LE(),
                      bottom = cursor.ReadI16LE();
        frame = {{double(left), double(top)}, {double(right) - left, double(bottom) - top}};
        headerAt = kPlaceableSize;
        if (frame.extent.x == 0 || frame.extent.y == 0)
            return false;
    }
    ByteCursor header(bytes, headerAt);
    const uint16_t type = header.ReadU16LE(), headerWords = header.ReadU16LE();
    return cursor.Ok() && header.Ok() && (type == 1 || type == 2) && headerWords == 9 &&
           bytes.size() >= headerAt + kHeaderSize;
}

} // namespace

// The frame maps onto the target rectangle through an anisotropic window and viewport; records may
// move or resize the window later, but the viewport stays the target.
MetafilePlayResult PlayWmf(std::string_view bytes, Canvas& canvas, const Rect& target,
                           const MetafilePlayOptions& options)
{
    MetafilePlayResult result;
    Frame frame;
    size_t headerAt = 0;
    if (!ReadFrame(bytes, frame, headerAt)) {
        result.reason = "metafile frame is empty or truncated";
        return result;
    }
    MetafileDevice device(canvas, target, options);
    DcState& state = device.State();
    state.mapMode = mmAnisotropic;
    state.windowOrg = frame.origin;
    state.windowExt = frame.extent;
    state.viewportOrg = {double(target.left), double(target.top)};
    state.viewportExt = {double(target.Width()), double(target.Height())};
    device.Invalidate();

    // Each record is counted against the budget before it runs; once Next refuses, playing stops
    // and the budget records the result.
    PlayBudget budget(device, result);
    ByteCursor cursor(bytes, headerAt + kHeaderSize);
    while (true) {
        const size_t start = cursor.Position();
        const uint32_t words = cursor.ReadU32LE();
        const uint16_t function = cursor.ReadU16LE();
        // A record must cover its own 6-byte header and fit in what remains; the 64-bit product
        // keeps a huge word count from overflowing before the comparison.
        if (!cursor.Ok() || words < 3 || uint64_t(words) * 2 > cursor.Size() - start) {
            budget.Stop(MetafilePlayStatus::Stopped, "record is truncated or too small");
            break;
        }
        if (function == kEof) {
            result.status = MetafilePlayStatus::Complete;
            break;
        }
        if (!budget.Next())
            break;
        // Handlers see only the parameters after the size and function fields.
        ByteCursor parameters(bytes.substr(start + 6, size_t(words) * 2 - 6));
        if (const Handler handler = FindHandler(function)) {
            Record record{device, parameters, function};
            handler(record);
        }
        // Moves on by the stated size, not by what the handler read, so short reads or unknown
        // records never shift where the next record starts.
        cursor.Seek(start + size_t(words) * 2);
    }
    // Reports what the device could not render, whether playing completed or stopped.
    result.leftOut = device.LeftOut();
    return result;
}

// The records are only walked, not played: a picture's first paint pays one pass over its
// headers.
bool WmfReadsPage(std::string_view bytes)
{
    Frame frame;
    size_t headerAt = 0;
    if (!ReadFrame(bytes, frame, headerAt))
        return false;
    ByteCursor cursor(bytes, headerAt + kHeaderSize);
    // Gives up with false after kMaxMetafileRecords records, at the end record, or at a malformed
    // record, whichever comes first.
    for (uint32_t count = 0; count < kMaxMetafileRecords; ++count) {
        const size_t start = cursor.Position();
        const uint32_t words = cursor.ReadU32LE();
        const uint16_t function = cursor.ReadU16LE();
        if (!cursor.Ok() || words < 3 || uint64_t(words) * 2 > cursor.Size() - start || function == kEof)
            return false;
        // Only SetRop2 records are checked; words of at least 4 guarantees the mix word exists,
        // and the first mix that MixReadsPage accepts settles the answer.
        if (function == kSetRop2 && words >= 4 && MixReadsPage(cursor.ReadU16LE()))
            return true;
        cursor.Seek(start + size_t(words) * 2);
    }
    return false;
}

} // namespace platform::metafile
