#include "platform/qt/picture_cache.h"

#include "platform/picture/metafile_player.h"
#include "platform/picture/picture_decode.h"
#include "platform/qt/qt_canvas.h"

#include <QThreadPool>

namespace platform {
namespace {

// The picture's own pixels, not copied; null for metafiles and malformed pictures.
QImage PixelsOf(const Picture& picture)
{
    const auto& pixels = picture.Pixels();
    const int64_t count = int64_t(picture.Width()) * picture.Height();
    if (picture.IsMetafile() || count <= 0 || int64_t(pixels.size()) != count)
        return {};
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), picture.Width(), picture.Height(),
                  qsizetype(picture.Width()) * 4, picture.Opaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

// Every pixel mixed half and half with WITH, alpha kept.
QImage Blended(const QImage& source, Color with)
{
    QImage mixed = source.convertToFormat(QImage::Format_ARGB32);
    const uint32_t c = ColorToArgb(with);
    for (int y = 0; y < mixed.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(mixed.scanLine(y));
        for (int x = 0; x < mixed.width(); ++x) {
            const uint32_t p = line[x];
            const uint32_t rb = (((p & 0xFF00FFu) + (c & 0xFF00FFu)) >> 1) & 0xFF00FFu;
            const uint32_t g = (((p & 0xFF00u) + (c & 0xFF00u)) >> 1) & 0xFF00u;
            line[x] = (p & 0xFF000000u) | rb | g;
        }
    }
    return mixed;
}

// What the device draws fastest: RGB32 when opaque, premultiplied ARGB32 otherwise. Always a
// copy, so that the result does not depend on the picture's life.
QImage ForDevice(const QImage& image, bool opaque)
{
    return image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

// The mark of a picture drawn only in part: a small amber corner at its top right, where it
// covers the least of a picture's content.
void MarkIncomplete(QImage& image)
{
    const int side = std::min({16, image.width() / 3, image.height() / 3});
    if (side < 3)
        return;
    QPainter painter(&image);
    const QPoint corner[] = {QPoint(image.width() - side, 0), QPoint(image.width(), 0), QPoint(image.width(), side)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0x9A, 0x00));
    painter.drawPolygon(corner, 3);
}

} // namespace

MetafilePlayOptions QtMetafileOptions()
{
    MetafilePlayOptions options;
    options.decodeDib = &DecodeDibPicture;
    return options;
}

size_t PictureCache::KeyHash::operator()(const Key& k) const
{
    uint64_t h = k.serial * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height)) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= uint64_t(uint32_t(k.blend)) + (h << 6) + (h >> 2);
    return size_t(h);
}

PictureCache& PictureCache::Shared()
{
    static PictureCache* cache = new PictureCache(); // never destroyed: canvases may paint at exit
    return *cache;
}

const QImage* PictureCache::Find(const Key& key)
{
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return &found->second->image;
}

QImage PictureCache::Keep(const Key& key, QImage image)
{
    const int64_t size = int64_t(image.sizeInBytes());
    if (image.isNull() || size > m_limit)
        return image; // too large to keep: drawn once from the copy just made
    EvictTo(m_limit - size);
    m_entries.push_front({key, image});
    m_index[key] = m_entries.begin();
    m_bytes += size;
    return image;
}

void PictureCache::EvictTo(int64_t bytes)
{
    while (m_bytes > bytes && !m_entries.empty()) {
        const Entry& last = m_entries.back();
        m_bytes -= int64_t(last.image.sizeInBytes());
        m_index.erase(last.key);
        m_entries.pop_back();
        ++m_counters.evictions;
    }
}

QImage PictureCache::Ready(const Picture& picture, Color blend)
{
    std::lock_guard lock(m_mutex);
    return ReadyLocked(picture, blend);
}

QImage PictureCache::ReadyLocked(const Picture& picture, Color blend)
{
    const QImage pixels = PixelsOf(picture);
    if (pixels.isNull())
        return {};
    const bool blended = !IsNoneColor(blend);
    // An opaque picture drawn as it is needs no copy at all: its pixels already are RGB32.
    if (picture.Opaque() && !blended)
        return pixels;
    const Key key{picture.Serial(), 0, 0, blended ? blend : kColorNone};
    if (const QImage* kept = Find(key))
        return *kept;
    ++m_counters.conversions;
    return Keep(key, ForDevice(blended ? Blended(pixels, blend) : pixels, picture.Opaque()));
}

QImage PictureCache::Scaled(const Picture& picture, int width, int height, Color blend)
{
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxScaledPixels)
        return {};
    std::lock_guard lock(m_mutex);
    if (width == picture.Width() && height == picture.Height())
        return ReadyLocked(picture, blend);
    const Key key{picture.Serial(), width, height, IsNoneColor(blend) ? kColorNone : blend};
    if (const QImage* kept = Find(key))
        return *kept;
    const QImage ready = ReadyLocked(picture, blend);
    if (ready.isNull())
        return {};
    ++m_counters.scalings;
    return Keep(key, ready.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

PictureCache::Play PictureCache::PlayBytes(const std::string& bytes, const Key& key)
{
    Play play;
    QImage image(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
    play.onPage = MetafileReadsPage(bytes);
    image.fill(play.onPage ? QColor::fromRgb(ColorToArgb(key.blend)) : QColor(Qt::transparent));
    MetafilePlayResult result;
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, {key.width, key.height}, 96, 96);
        result = PlayMetafile(bytes, canvas, {0, 0, key.width, key.height}, QtMetafileOptions());
        canvas.Flush();
    }
    if (result.status == MetafilePlayStatus::Refused)
        return play;
    if (result.Incomplete())
        MarkIncomplete(image);
    play.image = std::move(image);
    return play;
}

void PictureCache::KeepPlayed(const Key& key, Play play)
{
    ++m_counters.plays;
    if (play.onPage)
        ++m_counters.onPage;
    // A refused picture is kept as an empty image, so that it is not played again.
    Keep(key, play.image.isNull() ? QImage(1, 1, QImage::Format_Mono) : play.image);
}

QImage PictureCache::Played(const Picture& picture, int width, int height, Color page)
{
    QImage image;
    if (PlayedOrQueued(picture, width, height, page, image) != PlayState::Pending)
        return image;
    WaitForPlays();
    if (PlayedOrQueued(picture, width, height, page, image) != PlayState::Pending)
        return image;
    // Played but above the cache's bound: played again here, for this one use.
    return PlayBytes(picture.Bytes(), {picture.Serial(), width, height, page}).image;
}

PictureCache::PlayState PictureCache::PlayedOrQueued(const Picture& picture, int width, int height, Color page,
                                                     QImage& image)
{
    image = {};
    if (!picture.IsMetafile() || width <= 0 || height <= 0 || int64_t(width) * height > kMaxScaledPixels)
        return PlayState::Refused;
    const Key key{picture.Serial(), width, height, page};
    std::unique_lock lock(m_mutex);
    if (const QImage* kept = Find(key)) {
        if (kept->format() == QImage::Format_Mono)
            return PlayState::Refused;
        image = *kept;
        return PlayState::Ready;
    }
    if (m_background) {
        Queue(key, picture);
        return PlayState::Pending;
    }
    lock.unlock();
    Play play = PlayBytes(picture.Bytes(), key);
    lock.lock();
    KeepPlayed(key, play);
    if (play.image.isNull())
        return PlayState::Refused;
    image = std::move(play.image);
    return PlayState::Ready;
}

void PictureCache::Queue(const Key& key, const Picture& picture)
{
    if (!m_queued.insert({key.serial, key.width, key.height, key.blend}).second)
        return;
    m_pool->start([this, key, bytes = picture.Bytes()] {
        Play play = PlayBytes(bytes, key);
        std::function<void()> onPlayed;
        {
            std::lock_guard lock(m_mutex);
            KeepPlayed(key, std::move(play));
            m_queued.erase({key.serial, key.width, key.height, key.blend});
            // An image above the cache's bound is not kept: painting again would only queue it
            // again, so the views are not told.
            if (m_index.count(key))
                onPlayed = m_onPlayed;
        }
        if (onPlayed)
            onPlayed();
    });
}

void PictureCache::PlayInBackground(std::function<void()> onPlayed)
{
    std::lock_guard lock(m_mutex);
    m_background = bool(onPlayed);
    m_onPlayed = std::move(onPlayed);
    if (m_background && !m_pool) {
        m_pool = new QThreadPool(); // never destroyed, as the shared cache is not
        m_pool->setMaxThreadCount(1);
    }
}

size_t PictureCache::QueuedPlays()
{
    std::lock_guard lock(m_mutex);
    return m_queued.size();
}

void PictureCache::WaitForPlays()
{
    QThreadPool* pool = nullptr;
    {
        std::lock_guard lock(m_mutex);
        pool = m_pool;
    }
    if (pool)
        pool->waitForDone();
}

void PictureCache::SetByteLimit(int64_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_limit = std::max<int64_t>(0, bytes);
    EvictTo(m_limit);
}

void PictureCache::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
    m_counters = {};
}

} // namespace platform
