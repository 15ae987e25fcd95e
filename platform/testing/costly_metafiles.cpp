#include "platform/testing/costly_metafiles.h"

#include <cstdint>
#include <initializer_list>

namespace platform::testing {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Enhanced-metafile records, little-endian, each a type, a size and its fields.
class EmfWriter {
public:
    EmfWriter& Record(uint32_t type, std::initializer_list<int64_t> fields)
    {
        Put(type);
        Put(uint32_t(8 + 4 * fields.size()));
        for (int64_t field : fields)
            Put(uint32_t(field));
        return *this;
    }
    // A record of TYPE with a bounds box, a count and COUNT points of 32 bits a coordinate.
    EmfWriter& Points(uint32_t type, const std::vector<int32_t>& xy)
    {
        Put(type);
        Put(uint32_t(8 + 16 + 4 + 4 * xy.size()));
        for (int i = 0; i < 4; ++i)
            Put(0);
        Put(uint32_t(xy.size() / 2));
        for (int32_t v : xy)
            Put(uint32_t(v));
        return *this;
    }
    // An ExtSelectClipRgn record of RECTS (left, top, right, bottom each) in region MODE.
    EmfWriter& ClipRegion(const std::vector<int32_t>& rects, uint32_t mode)
    {
        const uint32_t count = uint32_t(rects.size() / 4);
        const uint32_t regionBytes = 32 + 16 * count;
        Put(75);
        Put(8 + 8 + regionBytes);
        Put(regionBytes);
        Put(mode);
        Put(32);
        Put(1);
        Put(count);
        Put(16 * count);
        for (int32_t v : {0, 0, kWidth, kHeight})
            Put(uint32_t(v));
        for (int32_t v : rects)
            Put(uint32_t(v));
        return *this;
    }
    std::string Bytes() const
    {
        EmfWriter whole;
        const std::string body = m_bytes + EmfWriter().Record(14, {0, 16, 20}).m_bytes;
        const int frameRight = kWidth * 254 / 10, frameBottom = kHeight * 254 / 10;
        for (int64_t v : {1, 88, 0, 0, kWidth - 1, kHeight - 1, 0, 0, frameRight, frameBottom})
            whole.Put(uint32_t(v));
        whole.Put(0x464D4520);
        whole.Put(0x10000);
        whole.Put(uint32_t(88 + body.size()));
        whole.Put(1000);
        whole.Put(8); // handles (16 bits) and the reserved half
        for (int64_t v : {0, 0, 0, 1000, 1000, 254, 254})
            whole.Put(uint32_t(v));
        return whole.m_bytes + body;
    }

private:
    void Put(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(char((v >> (8 * i)) & 0xFF));
    }
    std::string m_bytes;
};

// Record types.
enum : uint32_t {
    kPolygon = 3,
    kPolyline = 4,
    kSetPolyFillMode = 19,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kIntersectClipRect = 30,
    kRectangle = 43,
    kBeginPath = 59,
    kEndPath = 60,
    kSelectClipPath = 67,
};

enum : int64_t { kRgnAnd = 1, kRgnXor = 3, kRgnCopy = 5 };

// A zigzag of COUNT points between two bands of the frame, every edge crossing the ones a few
// steps before it: PHASE shifts it so that two zigzags cross each other too.
std::vector<int32_t> Zigzag(int count, int phase)
{
    std::vector<int32_t> xy;
    for (int i = 0; i < count; ++i) {
        xy.push_back((i * 37 + phase * 11) % kWidth);
        xy.push_back(i % 2 == 0 ? (i * 7 + phase) % (kHeight / 3) : kHeight - 1 - (i * 5 + phase) % (kHeight / 3));
    }
    return xy;
}

// A grid of SIDE x SIDE small rectangles with gaps between them, over the frame.
std::vector<int32_t> RectGrid(int side)
{
    std::vector<int32_t> rects;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int left = column * kWidth / side, top = row * kHeight / side;
            rects.insert(rects.end(), {left, top, left + kWidth / side / 2 + 1, top + kHeight / side / 2 + 1});
        }
    }
    return rects;
}

void SolidFill(EmfWriter& emf)
{
    emf.Record(kCreateBrush, {1, 0, 0x3366CC, 0}).Record(kSelectObject, {1});
}

std::string CrossingClipPaths()
{
    EmfWriter emf;
    SolidFill(emf);
    emf.Record(kSetPolyFillMode, {1});
    emf.Record(kBeginPath, {}).Points(kPolygon, Zigzag(120, 0)).Record(kEndPath, {});
    emf.Record(kSelectClipPath, {kRgnCopy});
    for (int i = 1; i <= 24; ++i) {
        emf.Record(kBeginPath, {}).Points(kPolygon, Zigzag(120, i)).Record(kEndPath, {});
        emf.Record(kSelectClipPath, {i % 3 == 0 ? kRgnAnd : kRgnXor});
        emf.Record(kRectangle, {0, 0, kWidth, kHeight});
    }
    return emf.Bytes();
}

std::string CrossingPolygon()
{
    EmfWriter emf;
    SolidFill(emf);
    emf.Record(kSetPolyFillMode, {1}).Points(kPolygon, Zigzag(15000, 0));
    emf.Record(kSetPolyFillMode, {2}).Points(kPolygon, Zigzag(15000, 3));
    return emf.Bytes();
}

// Each segment runs four million pixels and more past the frame and back.
std::vector<int32_t> FarLines(int count)
{
    std::vector<int32_t> xy;
    for (int i = 0; i < count; ++i) {
        const int32_t far = (i % 2 == 0 ? 1 : -1) * (int32_t(1) << 28);
        xy.insert(xy.end(), {far, (i * 13) % kHeight, -far, (i * 29) % kHeight});
    }
    return xy;
}

std::string LongDashedLines()
{
    EmfWriter emf;
    // A one-pixel dashed pen, then a dash-dot pen of 12 pixels with flat ends.
    emf.Record(kCreatePen, {1, 1, 0, 0, 0xCC0000}).Record(kSelectObject, {1});
    emf.Points(kPolyline, FarLines(400));
    emf.Record(kCreatePen, {2, 0x10203, 12, 0, 0x00AA00}).Record(kSelectObject, {2});
    emf.Points(kPolyline, FarLines(400));
    return emf.Bytes();
}

std::string ManyRectClip()
{
    EmfWriter emf;
    SolidFill(emf);
    const std::vector<int32_t> grid = RectGrid(32);
    for (int i = 0; i < 60; ++i) {
        emf.ClipRegion(grid, i % 2 == 0 ? kRgnCopy : kRgnXor);
        emf.Record(kRectangle, {i, i, kWidth - i, kHeight - i});
    }
    return emf.Bytes();
}

std::string SavesUnderClip()
{
    EmfWriter emf;
    SolidFill(emf);
    emf.ClipRegion(RectGrid(32), kRgnCopy);
    for (int i = 0; i < 65535; ++i)
        emf.Record(kSaveDc, {});
    emf.Record(kRectangle, {0, 0, kWidth, kHeight});
    for (int i = 0; i < 2000; ++i)
        emf.Record(kRestoreDc, {-1});
    emf.Record(kRectangle, {10, 10, kWidth - 10, kHeight - 10});
    return emf.Bytes();
}

// Every narrowing after a save copies the clip's 96 KB of corners, which the saved state keeps:
// about 300 MB held for 200 KB of records.
std::string ClipCopiesUnderSaves()
{
    EmfWriter emf;
    SolidFill(emf);
    std::vector<int32_t> band;
    for (int i = 0; i < 12288; ++i)
        band.insert(band.end(), {(i * 7) % kWidth, 10 + (i % 2) * 3});
    emf.Record(kBeginPath, {}).Points(kPolygon, band).Record(kEndPath, {});
    emf.Record(kSelectClipPath, {kRgnCopy});
    for (int i = 0; i < 3200; ++i)
        emf.Record(kSaveDc, {}).Record(kIntersectClipRect, {0, 0, kWidth - i % 2, kHeight});
    emf.Record(kRectangle, {0, 0, kWidth, kHeight});
    return emf.Bytes();
}

} // namespace

const std::vector<CostlyMetafileKind>& CostlyMetafileKinds()
{
    static const std::vector<CostlyMetafileKind> kinds{
        {CostlyMetafile::CrossingClipPaths, "costly_crossing_clip_paths_emf"},
        {CostlyMetafile::CrossingPolygon, "costly_crossing_polygon_emf"},
        {CostlyMetafile::LongDashedLines, "costly_long_dashed_lines_emf"},
        {CostlyMetafile::ManyRectClip, "costly_many_rect_clip_emf"},
        {CostlyMetafile::SavesUnderClip, "costly_saves_under_clip_emf"},
        {CostlyMetafile::ClipCopiesUnderSaves, "costly_clip_copies_under_saves_emf"},
    };
    return kinds;
}

std::string MakeCostlyMetafile(CostlyMetafile kind)
{
    switch (kind) {
    case CostlyMetafile::CrossingClipPaths: return CrossingClipPaths();
    case CostlyMetafile::CrossingPolygon: return CrossingPolygon();
    case CostlyMetafile::LongDashedLines: return LongDashedLines();
    case CostlyMetafile::ManyRectClip: return ManyRectClip();
    case CostlyMetafile::SavesUnderClip: return SavesUnderClip();
    case CostlyMetafile::ClipCopiesUnderSaves: return ClipCopiesUnderSaves();
    }
    return {};
}

} // namespace platform::testing
