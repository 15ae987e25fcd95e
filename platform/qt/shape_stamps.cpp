/*
 * Caches stamp images keyed by the whole shape. On its first sighting Find stores a shape with a
 * null image and returns null. On a repeat it moves the shape to the back of the age list and
 * draws its image the first time it is needed. Map and list hold each shape once; when the map is
 * full, Forget evicts the list's front, the least recently used.
 */
#include "platform/qt/shape_stamps.h"

#include <QPainter>

#include <functional>

namespace platform {

size_t ShapeStamps::Hash::operator()(const Shape& shape) const
{
    // Every field compared by operator== is mixed in, so equal shapes hash alike.
    size_t h = std::hash<int>()(shape.width * 131 + shape.height) ^ (shape.ellipse ? 0x9E3779B9u : 0u);
    const auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(uint64_t(shape.pen) << 32 | shape.brush);
    mix(uint64_t(shape.hasPen) | uint64_t(shape.hasBrush) << 1 | uint64_t(shape.winding) << 2);
    for (const QPoint& p : shape.points)
        mix(uint64_t(uint32_t(p.x())) << 32 | uint32_t(p.y()));
    return h;
}

// Drawn as the canvas draws the shape on the surface: aliased, a cosmetic pen, the shape's own
// fill rule; one pixel of margin keeps the outline's last pixels inside the image.
QImage ShapeStamps::Draw(const Shape& shape)
{
    QImage image(shape.width, shape.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(shape.hasPen ? QPen(QColor::fromRgb(shape.pen), 0) : QPen(Qt::NoPen));
    painter.setBrush(shape.hasBrush ? QBrush(QColor::fromRgb(shape.brush)) : QBrush(Qt::NoBrush));
    if (shape.ellipse)
        painter.drawEllipse(QRect(1, 1, shape.width - 3, shape.height - 3));
    else
        painter.drawPolygon(shape.points.data(), int(shape.points.size()),
                            shape.winding ? Qt::WindingFill : Qt::OddEvenFill);
    return image;
}

const QImage* ShapeStamps::Find(const Shape& shape)
{
    if (shape.width <= 0 || shape.height <= 0 || shape.width > kMaxSide || shape.height > kMaxSide ||
        shape.points.size() > kMaxPoints)
        return nullptr;
    const auto found = m_entries.find(shape);
    if (found == m_entries.end()) {
        // Evicting before inserting keeps the map at kMaxShapes entries at most.
        if (m_entries.size() >= kMaxShapes)
            Forget();
        m_ages.push_back(shape);
        // The entry keeps an iterator to its own list node, so promotion and eviction need no
        // search.
        m_entries.emplace(shape, Entry{QImage(), std::prev(m_ages.end())});
        return nullptr;
    }
    Entry& entry = found->second;
    // splice moves the node without invalidating entry.age.
    m_ages.splice(m_ages.end(), m_ages, entry.age);
    if (entry.image.isNull())
        entry.image = Draw(shape);
    return &entry.image;
}

void ShapeStamps::Forget()
{
    // The map entry goes first: its key is passed by reference into the list node that pop_front
    // destroys.
    m_entries.erase(m_ages.front());
    m_ages.pop_front();
}

} // namespace platform
