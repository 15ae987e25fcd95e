// Pictures ready for drawing on Qt surfaces, kept between paints: each picture converted once
// (RGB32 when opaque, premultiplied ARGB32 otherwise) and its scaled and blended copies per
// display size, scaled once and smoothly. Entries are keyed by the picture's serial number, so
// a new picture at a freed one's address never shows old pixels, and the cache holds at most a
// bound of bytes, dropping the least recently used entries first.
#pragma once

#include "platform/color.h"
#include "platform/picture.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

class QThreadPool;

namespace platform {

struct MetafilePlayOptions;

// How pictures play their metafiles on screen: embedded bitmaps through our decoder, within
// the usual time budget.
MetafilePlayOptions QtMetafileOptions();

class PictureCache {
public:
    static constexpr int64_t kDefaultByteLimit = int64_t(64) << 20;
    // Display sizes above this many pixels get no scaled copy: they are drawn from the
    // converted picture through the painter's transform.
    static constexpr int64_t kMaxScaledPixels = int64_t(4096) * 4096;

    explicit PictureCache(int64_t byteLimit = kDefaultByteLimit) : m_limit(byteLimit) {}
    // The cache every Qt canvas of this process shares.
    static PictureCache& Shared();

    // PICTURE at its own size, blended 50 % with BLEND unless that is the none colour; a null
    // image for metafiles and pictures without pixels.
    QImage Ready(const Picture& picture, Color blend);
    // The same scaled to WIDTH x HEIGHT; a null image when that size is above kMaxScaledPixels.
    QImage Scaled(const Picture& picture, int width, int height, Color blend);
    // A metafile played at WIDTH x HEIGHT, once per size and page colour: onto a transparent
    // image, or onto PAGE when its mixes read the pixels below (an exclusive-or over blank paper
    // inverts the paper). A null image when the player refuses the file or the size is above
    // kMaxScaledPixels.
    // A picture whose play ran out of its budget keeps what was drawn, with a mark in its
    // top-right corner that it is incomplete.
    QImage Played(const Picture& picture, int width, int height, Color page = Rgb(255, 255, 255));

    enum class PlayState { Ready, Pending, Refused };
    // As Played, but once PlayInBackground has been called a picture not yet played at this
    // size is handed to the worker and Pending returned with IMAGE null: the caller shows a
    // placeholder and paints again when the worker says it has played.
    PlayState PlayedOrQueued(const Picture& picture, int width, int height, Color page, QImage& image);
    // From now on misses of PlayedOrQueued are played on one worker thread, one at a time;
    // ON_PLAYED runs on that thread after each picture is kept, and hands over to the window's
    // thread itself. Pictures queued are copied, so the document may go meanwhile. An empty
    // ON_PLAYED plays misses at once again.
    void PlayInBackground(std::function<void()> onPlayed);
    // Waits until the worker has played every picture queued (tests and benchmarks).
    void WaitForPlays();
    // Pictures queued and not yet kept.
    size_t QueuedPlays();

    struct Counters {
        int64_t conversions = 0; // pictures converted (and blended) for the device
        int64_t scalings = 0;    // scaled copies made
        int64_t plays = 0;       // metafiles played into an image
        int64_t onPage = 0;      // of those, played onto the page colour
        int64_t evictions = 0;
    };
    Counters Stats()
    {
        std::lock_guard lock(m_mutex);
        return m_counters;
    }
    int64_t Bytes() const { return m_bytes; }
    int64_t ByteLimit() const { return m_limit; }
    // Drops entries until the new bound holds.
    void SetByteLimit(int64_t bytes);
    // Drops every entry and zeroes the counters.
    void Clear();

private:
    struct Key {
        uint64_t serial = 0;
        int width = 0; // 0: the picture's own size
        int height = 0;
        Color blend = kColorNone; // for a played metafile: the page colour
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        QImage image;
    };

    // The ones below expect m_mutex held.
    QImage ReadyLocked(const Picture& picture, Color blend);
    const QImage* Find(const Key& key);
    QImage Keep(const Key& key, QImage image);
    void EvictTo(int64_t bytes);
    void Queue(const Key& key, const Picture& picture);

    struct Play {
        QImage image; // null when refused
        bool onPage = false;
    };
    // Plays BYTES at KEY's size and page colour; touches nothing of the cache.
    static Play PlayBytes(const std::string& bytes, const Key& key);
    void KeepPlayed(const Key& key, Play play);

    std::mutex m_mutex; // every worker's result reaches the cache under it
    std::set<std::tuple<uint64_t, int, int, Color>> m_queued;
    std::function<void()> m_onPlayed;
    QThreadPool* m_pool = nullptr; // kept for the process's life once made
    bool m_background = false;

    int64_t m_limit;
    int64_t m_bytes = 0;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
    Counters m_counters;
};

} // namespace platform
