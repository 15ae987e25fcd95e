// Small filled shapes drawn again and again (a chart's markers, a drawing's repeated symbols)
// are drawn once into an image of their own and from then on copied: the raster engine spends
// several microseconds setting up each little ellipse or polygon, a copy of its pixels a fraction
// of that. A stamp holds exactly the pixels the painter drew for the shape at the origin, fully
// opaque where drawn and fully transparent elsewhere, so a copy at a whole-pixel offset lands
// the same pixels as drawing the shape there.
#pragma once

#include <QImage>
#include <QPen>
#include <QPoint>

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace platform {

class ShapeStamps {
public:
    // What a stamp shows, in an image of WIDTH x HEIGHT with a pixel of margin all round: an
    // ellipse filling the image less its margin, or a polygon of points relative to the image's
    // top-left corner; outlined by a cosmetic pen (or none) and filled (or not) in one colour.
    struct Shape {
        bool ellipse = false;
        int width = 0;
        int height = 0;
        std::vector<QPoint> points;
        bool winding = false;
        QRgb pen = 0;
        bool hasPen = false;
        QRgb brush = 0;
        bool hasBrush = false;
        friend bool operator==(const Shape&, const Shape&) = default;
    };

    // Shapes larger than this either way are drawn directly: a stamp pays off on small shapes.
    static constexpr int kMaxSide = 96;
    static constexpr size_t kMaxPoints = 64;
    // Shapes remembered, drawn or seen once; the least recently used goes first.
    static constexpr size_t kMaxShapes = 128;

    // The stamp of SHAPE, made the second time the shape is asked for (a shape seen once is
    // drawn directly, so pictures without repeats pay nothing for stamps); null otherwise.
    const QImage* Find(const Shape& shape);

private:
    struct Hash {
        size_t operator()(const Shape& shape) const;
    };
    struct Entry {
        QImage image; // null until the shape repeats
        std::list<Shape>::iterator age;
    };
    static QImage Draw(const Shape& shape);
    void Forget();

    std::unordered_map<Shape, Entry, Hash> m_entries;
    std::list<Shape> m_ages; // least recently used first
};

} // namespace platform
