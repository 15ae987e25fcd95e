// The drawing state both metafile kinds play into: the device context a metafile's records set
// up (mapping, transforms, selected objects, colours, clip, current position, path) and the
// shapes and text they draw, turned into canvas calls in device pixels.
#pragma once

#include "platform/canvas.h"
#include "platform/checked_math.h"
#include "platform/picture/metafile_player.h"

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::metafile {

// The canvas pen style of a stored pen style (its low four bits).
PenStyle PenStyleOf(uint32_t style);

// Device coordinates are scaled ones rounded and pulled in to kMetafileCoordinateLimit.
constexpr SaturationRange kMetafileRange{-kMetafileCoordinateLimit, kMetafileCoordinateLimit};

// Text runs are cut at this many code units, as the platform's text output cuts them.
constexpr size_t kMaxTextUnits = 8192;

// x' = x * m11 + y * m21 + dx; y' = x * m12 + y * m22 + dy.
struct XForm {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    // This transform followed by NEXT.
    XForm Then(const XForm& next) const;
    bool IsAxisAligned() const { return m12 == 0 && m21 == 0; }
    bool IsFinite() const;
    double ScaleX() const; // length of the unit x vector
    double ScaleY() const;
};

struct DPoint {
    double x = 0;
    double y = 0;
};

struct GdiPen {
    PenStyle style = PenStyle::Solid;
    double width = 0; // logical units; 0 is one device pixel
    bool cosmetic = false;
    bool insideFrame = false; // a wide outline lies inside the shape's bounds, not across them
    PenCap cap = PenCap::Round;
    PenJoin join = PenJoin::Round;
    Color color = 0;
};

// A pen of stored STYLE: its dash style, frame placement, end cap and join bits.
void SetPenStyle(GdiPen& pen, uint32_t style);

struct GdiBrush {
    bool hollow = false;
    int hatch = -1; // hatch style 0..5, or -1 for a solid brush
    Color color = Rgb(255, 255, 255); // a pattern's average colour where it cannot be tiled
    std::shared_ptr<const Picture> pattern; // tiled over what the brush fills
};

struct GdiFont {
    std::u16string face = u"System";
    int height = 0; // logical units; negative: em height
    int width = 0;
    int escapement = 0; // tenths of a degree counter-clockwise on the device
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 1;
};

enum class ObjectKind { Pen, Brush, Font, Palette, Region, Other };

struct GdiObject {
    GdiObject() = default;
    explicit GdiObject(ObjectKind objectKind) : kind(objectKind) {}
    ObjectKind kind = ObjectKind::Other;
    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
    std::vector<Color> palette; // a palette's entries
    std::optional<Rect> region; // a region's bounds in logical units
    std::vector<Rect> regionRects; // and its rectangles, when it has more than its bounds
};

// Mapping modes.
enum MapMode {
    mmText = 1,
    mmLoMetric = 2,
    mmHiMetric = 3,
    mmLoEnglish = 4,
    mmHiEnglish = 5,
    mmTwips = 6,
    mmIsotropic = 7,
    mmAnisotropic = 8,
};

// Text alignment flags.
enum TextAlign {
    taUpdateCp = 1,
    taRight = 2,
    taCenter = 6,
    taBottom = 8,
    taBaseline = 24,
};

// One step of the clip, in device pixels: an intersected rectangle (kept as one, which the
// canvas clips to fastest) or closed figures combined with the clip so far.
struct ClipStep {
    ClipCombine combine = ClipCombine::Intersect;
    std::optional<Rect> rect;
    std::vector<Point> points;
    std::vector<int> counts;
    bool winding = false;
};

// A clip built by more steps than this keeps its first ones; later combinations are left out.
constexpr size_t kMaxClipSteps = 64;
// A clip keeps the corners of its figures for as long as a saved state may need them again. A
// step of more corners than this is not combined, and neither is one that would take the
// corners of all the clip's steps past kMaxClipPoints.
constexpr size_t kMaxClipStepPoints = size_t(1) << 16;
constexpr size_t kMaxClipPoints = size_t(1) << 18;

// The clip's steps are shared between the current state and the states saved from it, so that
// saving a state under a clip of many figures copies one pointer, not the figures.
using ClipSteps = std::vector<ClipStep>;

// The bytes a play's memory budget counts for clip steps.
uint64_t ClipBytes(const ClipSteps& steps);

// The bytes a play holds, counted against its limit: each big allocation is taken before it is
// made and given back when it goes, so that only what is held at once counts.
class MemoryBudget {
public:
    explicit MemoryBudget(uint64_t limit) : m_left(limit) {}
    // False, with nothing taken and the budget spent for the rest of the play, when fewer than
    // BYTES are left.
    bool Take(uint64_t bytes)
    {
        m_spent = m_spent || bytes > m_left;
        if (m_spent)
            return false;
        m_left -= bytes;
        return true;
    }
    void Give(uint64_t bytes) { m_left += bytes; }
    bool Spent() const { return m_spent; }

private:
    uint64_t m_left;
    bool m_spent = false;
};

// Region combination modes as records store them.
enum RegionMode { rgnAnd = 1, rgnOr = 2, rgnXor = 3, rgnDiff = 4, rgnCopy = 5 };

struct DcState {
    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
    int penObject = -1; // table index of the selected object, -1 for a stock one
    int brushObject = -1;
    int fontObject = -1;
    Color textColor = 0;
    Color backColor = Rgb(255, 255, 255);
    bool opaqueBackground = true;
    int textAlign = 0;
    bool winding = false;
    int rop2 = 13; // copy pen
    int charExtra = 0;
    bool clockwiseArcs = false;
    int mapMode = mmText;
    DPoint windowOrg;
    DPoint windowExt{1, 1};
    DPoint viewportOrg;
    DPoint viewportExt{1, 1};
    XForm world;
    // The selected palette's entries; null for the default palette.
    std::shared_ptr<const std::vector<Color>> palette;
    std::shared_ptr<const ClipSteps> clip; // applied in order; null or none: the whole target
    DPoint position;          // current position, logical
};

// One figure of a shape or a path, in device pixels.
struct Figure {
    std::vector<Point> points;
    bool closed = false;
};

class MetafileDevice {
public:
    MetafileDevice(Canvas& canvas, const Rect& target, const MetafilePlayOptions& options);
    ~MetafileDevice();
    MetafileDevice(const MetafileDevice&) = delete;
    MetafileDevice& operator=(const MetafileDevice&) = delete;

    DcState& State() { return m_state; }
    const MetafilePlayOptions& Options() const { return m_options; }
    Canvas& Target() { return m_canvas; }

    // Where page space lands on the canvas: page x -> pageToDevice applied. The players set it
    // once from the picture's frame.
    void SetPageToDevice(const XForm& xform) { m_pageToDevice = xform; Invalidate(); }
    const XForm& PageToDevice() const { return m_pageToDevice; }
    // Whether SetViewport* records move the viewport (EMF) or are left out (WMF, whose
    // viewport is the rectangle it is drawn into).
    void Invalidate() { m_transformValid = false; }
    const XForm& Transform();
    Point ToDevice(DPoint logical);
    Point ToDevice(double x, double y) { return ToDevice(DPoint{x, y}); }
    // A logical rectangle's device bounds, normalised.
    Rect ToDeviceRect(double left, double top, double right, double bottom);
    // A logical distance along x (or y) in device pixels.
    double DeviceScaleX() { return Transform().ScaleX(); }
    double DeviceScaleY() { return Transform().ScaleY(); }

    // --- Object table. Slots are made as records fill them, up to kMaxMetafileObjects, whatever
    // size the header declares.
    // Index of the lowest free slot after storing OBJECT there; -1 when the table is full.
    int AddObject(GdiObject object);
    bool PutObject(uint32_t index, GdiObject object);
    void SelectObject(uint32_t index);
    void SelectStockObject(uint32_t stock);
    // Makes the palette at INDEX (or the default one, for a stock index) the selected one.
    void SelectPalette(uint32_t index, bool stock);
    // A stored colour reference: an explicit colour, or an entry of the selected palette.
    Color ColorOf(uint32_t colorRef) const;
    void DeleteObject(uint32_t index);
    const GdiObject* ObjectAt(uint32_t index) const;

    // --- Device context stack
    void SaveDc();
    void RestoreDc(int relative);
    void IntersectClip(double left, double top, double right, double bottom);
    // Replaces the clip with a device rectangle (none: no clip beyond the target).
    void SetDeviceClip(std::optional<Rect> clip);
    void IntersectDeviceClip(const Rect& rect);
    // Combines the clip with device figures in a region mode (rgnAnd .. rgnCopy).
    void CombineDeviceClip(std::vector<Point> points, std::vector<int> counts, bool winding, int mode);
    // Moves the clip by a logical distance.
    void OffsetClip(double dx, double dy);
    // Takes a logical rectangle out of the clip.
    void ExcludeClip(double left, double top, double right, double bottom);

    // --- Paths
    void BeginPath();
    void EndPath() { m_inPath = false; }
    void AbortPath();
    void CloseFigure();
    bool InPath() const { return m_inPath; }
    void FillPath(bool stroke, bool fill);
    // The path's figures combined with the clip in a region mode; the path is used up.
    void ClipToPath(int mode);

    // --- Drawing, in logical units
    void MoveTo(DPoint point);
    void LineTo(DPoint point);
    void Polyline(const std::vector<DPoint>& points, bool fromCurrent = false);
    void PolyBezier(const std::vector<DPoint>& points, bool fromCurrent = false);
    void PolyPolygon(const std::vector<DPoint>& points, const std::vector<uint32_t>& counts);
    // Lines and curves by point types (move 6, line 2, curve 4, each line or curve possibly
    // closing its figure with 1), from the current position; stroked, never filled.
    void PolyDraw(const std::vector<DPoint>& points, const std::vector<uint8_t>& types);
    // A line from the current position to the start of an arc of a circle, then the arc;
    // angles in degrees counter-clockwise, a negative sweep clockwise.
    void AngleArc(DPoint centre, double radius, double startDegrees, double sweepDegrees);
    void Rectangle(double left, double top, double right, double bottom);
    void RoundRect(double left, double top, double right, double bottom, double width, double height);
    void Ellipse(double left, double top, double right, double bottom);
    enum class ArcKind { Arc, Chord, Pie };
    void Arc(ArcKind kind, double left, double top, double right, double bottom, DPoint start, DPoint end);
    // A device-pixel fill in the selected brush (PatBlt) or in a fixed colour.
    void FillDeviceRect(const Rect& rect, Color color);
    void PatBlt(double left, double top, double width, double height, uint32_t rop);

    // Text at a logical reference point. BYTES is 8-bit text in the font's charset when WIDE is
    // empty. DX holds logical advances, one per code unit, or is empty.
    struct TextRun {
        DPoint reference;
        std::string bytes;
        std::u16string wide;
        std::vector<int32_t> dx;
        uint32_t options = 0;
        std::optional<Rect> rect; // logical, for the opaque and clipped options
    };
    void DrawText(const TextRun& run);

    // An embedded bitmap's DIB bytes drawn into a logical rectangle; the source rectangle in
    // bitmap pixels (from its top-left corner) picks the part shown.
    void DrawDib(std::string_view dib, double left, double top, double width, double height,
                 const Rect& source, uint32_t rop);
    // A brush tiling the DIB; a grey one when it cannot be decoded.
    GdiBrush PatternBrush(std::string_view dib);

    // True once the time budget is spent; read every few records and around every bitmap, whose
    // decoding is the one step that can take long.
    bool OutOfTime();
    bool TimeSpent() const { return m_timeSpent; }
    // True once a step needed more memory than the play had left; the step was left out.
    bool MemorySpent() const { return m_memory.Spent(); }
    // Counts a drawing or clip step left out or simplified because it would cost more than a
    // picture may; the play reports how many.
    void LeaveOut() { ++m_leftOut; }
    uint32_t LeftOut() const { return m_leftOut; }
    // Takes what filling the closed figures among POINTS (COUNTS corners each) costs from the
    // play's edge-row budget; false, with nothing taken and the step counted as left out, when
    // too little is left.
    bool AffordFill(std::span<const Point> points, std::span<const int> counts);

private:
    void ApplyPen();
    // Makes MIX the canvas's mix when it is not already: the selected one for pen and brush
    // drawing, copy for text, bitmaps and pixel fills, which it leaves alone.
    void UseMix(int mix);
    int PenPixels(); // the selected pen's width on the device
    // Whether shapes outline with a pen wider than a pixel, drawn as figures the canvas strokes
    // centred (moved in first for an inside-frame pen) rather than as its plain shapes.
    bool WidePen();
    void ApplyBrush();
    // Whether the brush fills through figures (hatches and patterns) rather than plain shapes.
    bool FillsAsFigures() const { return m_state.brush.hatch >= 0 || m_state.brush.pattern; }
    bool Draws() const { return m_state.rop2 != 11; } // R2_NOP leaves every pixel
    void Emit(std::vector<Figure> figures);
    void DrawFigures(const std::vector<Figure>& figures);
    // Rebuilds the canvas's clip from the current steps.
    void ApplyClip();
    // Applies one more step on top of the canvas's clip.
    void ApplyClipStep(const ClipStep& step);
    // The current steps, copied first when a saved state shares them; null when the memory
    // budget cannot hold the copy.
    ClipSteps* MutableClip();
    // STEPS as a state holds them, their bytes taken from the memory budget until the last state
    // holding them goes; null when the budget cannot hold them.
    std::shared_ptr<const ClipSteps> ShareClip(ClipSteps steps);
    // Takes BYTES from the memory budget; when it cannot, the step asking is counted as left out.
    bool TakeMemory(uint64_t bytes);
    // Counts COUNT more corners into the path; false when the path or the memory budget is full.
    bool TakePathPoints(size_t count);
    void ClearPath();
    size_t ClipPoints() const; // corners of the current steps' figures
    XForm PageTransform() const;
    FontSpec DeviceFont();
    int CharExtra(); // extra spacing after each character, in device pixels
    std::vector<DPoint> EllipsePoints(double left, double top, double right, double bottom) const;
    std::vector<DPoint> ArcPoints(double left, double top, double right, double bottom, DPoint start,
                                  DPoint end) const;
    Figure ToFigure(const std::vector<DPoint>& points, bool closed);
    std::optional<Figure> DeviceArc(ArcKind kind, double left, double top, double right, double bottom, DPoint start,
                                    DPoint end);
    void ResetObjectSelection(int index);
    // Decodes a DIB when its header's pixel count fits this bitmap's and this play's budget and
    // time is left, with its pixels' bytes taken from the memory budget (in HELD); null otherwise.
    std::unique_ptr<Picture> DecodeWithinBudget(std::string_view dib, uint64_t& held);
    // Draws a decoded bitmap's SOURCE part into a logical rectangle.
    void DrawPicture(const Picture& picture, double left, double top, double width, double height,
                     const Rect& source);

    Canvas& m_canvas;
    Rect m_target;
    MetafilePlayOptions m_options;
    // Declared before the states, whose clips give their bytes back to it as they go.
    MemoryBudget m_memory;
    DcState m_state;
    std::vector<DcState> m_saved;
    std::vector<std::optional<GdiObject>> m_objects;
    size_t m_firstFree = 0;
    XForm m_pageToDevice;
    XForm m_transform;
    bool m_transformValid = false;
    bool m_inPath = false;
    std::vector<Figure> m_path;
    size_t m_pathPoints = 0;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_timeSpent = false;
    uint32_t m_leftOut = 0;
    uint64_t m_edgeRowsLeft = 0;
    uint64_t m_pixelsLeft = 0; // of the play's bitmap budget
    int m_mix = Canvas::kMixCopy; // the canvas's mix
    // What the canvas held before playback, restored afterwards.
    Pen m_oldPen;
    Color m_oldBrush;
    FontSpec m_oldFont;
    Color m_oldTextColor;
    Point m_oldPenPosition;
};

} // namespace platform::metafile

namespace platform::metafile {

// The record players behind PlayMetafile; BYTES is already known to be of their kind and
// within the size limit.
MetafilePlayResult PlayWmf(std::string_view bytes, Canvas& canvas, const Rect& target,
                           const MetafilePlayOptions& options);
MetafilePlayResult PlayEmf(std::string_view bytes, Canvas& canvas, const Rect& target,
                           const MetafilePlayOptions& options);

// Whether BYTES, already known to be of their kind, select a mix that reads the pixels below.
bool WmfReadsPage(std::string_view bytes);
bool EmfReadsPage(std::string_view bytes);

// Whether drawing with ROP2 depends on the pixels below: every mix but black, not-copy, no-op,
// copy and white. The canvas is handed exactly these; the rest draw as copy in some colour.
bool MixReadsPage(int rop2);

// Palette entries stored as red, green, blue and flags bytes, COUNT of them; fewer when the
// bytes end first.
std::vector<Color> ReadPaletteEntries(std::string_view bytes, size_t count);

} // namespace platform::metafile

namespace platform::metafile {

// Counts played records against the record limit, the memory budget and the time budget; Next()
// is false when playback must end, with the result's status and reason set.
class PlayBudget {
public:
    PlayBudget(MetafileDevice& device, MetafilePlayResult& result) : m_device(device), m_result(result) {}
    bool Next()
    {
        if (m_result.records >= m_device.Options().maxRecords)
            return Stop(MetafilePlayStatus::RecordLimit, "record limit reached");
        if (m_device.MemorySpent())
            return Stop(MetafilePlayStatus::MemoryLimit, "memory budget spent");
        // The clock is read every few records (a record draws little), and after every bitmap,
        // fill and clip combination, whose one record can take long.
        if (m_device.TimeSpent() || (m_result.records % 64 == 0 && m_device.OutOfTime()))
            return Stop(MetafilePlayStatus::TimedOut, "time budget spent");
        ++m_result.records;
        return true;
    }
    bool Stop(MetafilePlayStatus status, const char* reason)
    {
        m_result.status = status;
        m_result.reason = reason;
        return false;
    }

private:
    MetafileDevice& m_device;
    MetafilePlayResult& m_result;
};

} // namespace platform::metafile
