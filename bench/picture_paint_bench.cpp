// Pictures on screen: 40 JPEG photos of 320 x 240 (fixed seed) in 8 lines of 5, shown at
// 150 x 113 and at their own size, painted into an 800 x 1000 off-screen image; beside them, in
// the same run, QTextDocument::drawContents of the same area with the same images as resources
// (QTextImageFormat 150 x 113, margin 0). Also: the first paint after opening (every scaled copy
// made again), a 20-pixel strip, and scrolling past 1,000 thumbnails with the cache's bytes as
// a counter.
#include "core/snapshot_document.h"
#include "bench/workloads.h"
#include "platform/qt/picture_cache.h"
#include "platform/qt/qt_canvas.h"
#include "vellum/paint/paint_document.h"
#include "vellum/rvf/rvf_reader.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace vellum;
namespace wb = wenlocke::bench;

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 1000;
// 40 photos at 5 per line make 8 lines.
constexpr int kPhotos = 40;
constexpr int kPerLine = 5;
constexpr int kShownWidth = 150;
// A 320 x 240 photo scaled to 150 across is 112.5 down, rounded to 113.
constexpr int kShownHeight = 113;

// A photo-like picture: smooth colour fields with noise, from SEED.
QImage Photo(int width, int height, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> channel(0, 255), noise(-12, 12);
    // The seed fixes the three base colours and every noise value, so each seed gives the same
    // photo each time it is made.
    const int r = channel(random), g = channel(random), b = channel(random);
    QImage image(width, height, QImage::Format_RGB32);
    // Each channel is a ramp offset by its base colour and wrapped at 256, plus noise in -12..12,
    // clamped into 0..255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(std::clamp((r + x) % 256 + noise(random), 0, 255),
                                      std::clamp((g + y) % 256 + noise(random), 0, 255),
                                      std::clamp((b + x + y) % 256 + noise(random), 0, 255)));
    return image;
}

std::string Jpeg(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // 85 is the JPEG quality.
    image.save(&buffer, "JPEG", 85);
    return data.toStdString();
}

// Two uppercase digits per byte, high nibble first: byte 0xA5 becomes "A5".
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The photos in lines of kPerLine, each shown WIDTH x HEIGHT (0: own size), as RVF.
std::string PhotoDocument(const std::vector<std::string>& jpegs, int width, int height)
{
    std::string rvf = "-8 1 3\r\n";
    for (size_t i = 0; i < jpegs.size(); ++i) {
        std::string extras;
        // Each item has three lines (its name, its class and its hex data), plus two more for
        // width and height when a size is given.
        int lines = 3;
        if (width > 0) {
            extras = "width=" + std::to_string(width) + "\r\nheight=" + std::to_string(height) + "\r\n";
            lines += 2;
        }
        // Every fifth photo gets 0 and the rest get -1; this is what breaks the photos into lines
        // of kPerLine.
        const char* para = i % kPerLine == 0 ? "0" : "-1";
        rvf += "-3 " + std::to_string(lines) + " " + para + " 0 0 0\r\nphoto\r\nTJPEGImage\r\n" + extras +
               Hex(jpegs[i]) + "\r\n";
    }
    return rvf;
}

const std::vector<std::string>& Jpegs(int count, int width, int height)
{
    // Keyed by count and size, so each set of photos is made and encoded once per process. Map
    // entries keep their place, so a returned reference stays valid as other sets are added.
    static std::map<std::tuple<int, int, int>, std::vector<std::string>> made;
    auto& jpegs = made[{count, width, height}];
    if (jpegs.empty()) {
        wb::EnsureQtApplication();
        for (int i = 0; i < count; ++i)
            jpegs.push_back(Jpeg(Photo(width, height, 1000u + uint32_t(i))));
    }
    return jpegs;
}

// Our document read and formatted once per variant.
struct PhotoView {
    PhotoView(const std::vector<std::string>& jpegs, int width, int height, int layoutWidth)
    {
        TRVMemoryStream stream(PhotoDocument(jpegs, width, height));
        ReadRvfStream(doc.Data, stream);
        // Formatting measures with the 1 x 1 reference canvas at 96 dpi, so it is set before
        // FormatWhole.
        doc.Data.SetCanvas(&reference);
        doc.Data.SetClientSize(layoutWidth, kViewHeight);
        doc.Data.FormatWhole();
    }
    // Paints at the document's current scroll position into CANVAS, limited to CLIP.
    void Paint(platform::Canvas& canvas, const platform::Rect& clip)
    {
        PaintArgs args;
        args.canvas = &canvas;
        args.clip = clip;
        PaintDocument(doc.Data, args);
    }
    platform::QtImageCanvas reference{1, 1, 96, 96};
    wenlocke::SnapshotDocument doc;
};

PhotoView& Thumbnails()
{
    // Made on the heap and never deleted, so the view lives until the process ends. Five 150-pixel
    // thumbnails fit in the 800-pixel layout width.
    static auto* view = new PhotoView(Jpegs(kPhotos, 320, 240), kShownWidth, kShownHeight, kViewWidth);
    return *view;
}

PhotoView& OwnSize()
{
    // At their own size, five 320-pixel photos need 1600 pixels, which fits the 1700-pixel layout
    // width.
    static auto* view = new PhotoView(Jpegs(kPhotos, 320, 240), 0, 0, 1700);
    return *view;
}

void PaintView(benchmark::State& state, PhotoView& view, bool cold)
{
    platform::QtImageCanvas canvas(kViewWidth, kViewHeight);
    view.Paint(canvas, {0, 0, kViewWidth, kViewHeight}); // warms the cache
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            // Clearing the shared cache with timing paused makes every timed paint scale each
            // picture again.
            platform::PictureCache::Shared().Clear();
            state.ResumeTiming();
        }
        view.Paint(canvas, {0, 0, kViewWidth, kViewHeight});
        canvas.Flush();
    }
    // The cache size is read after the last paint.
    state.counters["cache_MB"] = double(platform::PictureCache::Shared().Bytes()) / (1 << 20);
}

void BM_OursWarmThumbnails(benchmark::State& state)
{
    PaintView(state, Thumbnails(), false);
}

void BM_OursWarmOwnSize(benchmark::State& state)
{
    PaintView(state, OwnSize(), false);
}

void BM_OursFirstPaintThumbnails(benchmark::State& state)
{
    PaintView(state, Thumbnails(), true);
}

// A 20-pixel strip scrolled in, painted into a buffer of its size as the viewer does.
void BM_OursStrip20(benchmark::State& state)
{
    PhotoView& view = Thumbnails();
    platform::QtImageCanvas canvas(kViewWidth, 20);
    // The untimed first paint leaves the timed paints warm.
    view.Paint(canvas, {0, 500, kViewWidth, 520});
    for (auto _ : state) {
        view.Paint(canvas, {0, 500, kViewWidth, 520});
        canvas.Flush();
    }
}

// The same photos as QTextDocument resources, 5 to a block.
struct PeerView {
    PeerView(const std::vector<std::string>& jpegs, int width, int height)
    {
        doc.setDocumentMargin(5);
        QTextCursor cursor(&doc);
        for (size_t i = 0; i < jpegs.size(); ++i) {
            // The resource names photo0, photo1 and so on match the image formats inserted below.
            const QString name = QStringLiteral("photo%1").arg(i);
            doc.addResource(QTextDocument::ImageResource, QUrl(name),
                            QImage::fromData(QByteArray::fromStdString(jpegs[i]), "JPEG"));
            // A new block before photos 5, 10, 15 and so on gives blocks of kPerLine, which is 8
            // blocks for 40 photos.
            if (i > 0 && i % kPerLine == 0)
                cursor.insertBlock();
            QTextImageFormat image;
            image.setName(name);
            if (width > 0) {
                image.setWidth(width);
                image.setHeight(height);
            }
            cursor.insertImage(image);
        }
        // The root frame's margin is set to 0 after the document margin, giving the margin 0 the
        // header describes.
        QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        frame.setMargin(0);
        doc.rootFrame()->setFrameFormat(frame);
        // The same layout widths as PhotoView: 800 for thumbnails, 1700 at own size.
        doc.setTextWidth(width > 0 ? kViewWidth : 1700);
    }
    QTextDocument doc;
};

void PeerPaint(benchmark::State& state, PeerView& peer)
{
    QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
    // The painter is made after the fill and ends when the lambda returns, so each paint starts
    // from a white image.
    const auto paint = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        peer.doc.drawContents(&painter, QRectF(0, 0, kViewWidth, kViewHeight));
    };
    // The untimed first paint keeps first-paint work out of the timing, as PaintView does for
    // ours.
    paint();
    for (auto _ : state)
        paint();
}

void BM_QTextDocumentThumbnails(benchmark::State& state)
{
    // The comma expression makes the Qt application before the view decodes its images. The view
    // is built once and never deleted.
    static auto* peer = (wb::EnsureQtApplication(), new PeerView(Jpegs(kPhotos, 320, 240), kShownWidth, kShownHeight));
    PeerPaint(state, *peer);
}

void BM_QTextDocumentOwnSize(benchmark::State& state)
{
    static auto* peer = (wb::EnsureQtApplication(), new PeerView(Jpegs(kPhotos, 320, 240), 0, 0));
    PeerPaint(state, *peer);
}

// Scrolling through 1,000 distinct thumbnails (96 x 72 photos shown at 150 x 113) a screen at a
// time: every screen scales new pictures, and the cache stays within its bound.
void BM_OursScrollPastThumbnails(benchmark::State& state)
{
    // 1,000 photos at 5 per line make 200 lines. This view has its own static, apart from the
    // 40-photo views.
    static auto* view = new PhotoView(Jpegs(1000, 96, 72), kShownWidth, kShownHeight, kViewWidth);
    platform::QtImageCanvas canvas(kViewWidth, kViewHeight);
    const int height = view->doc.Data.DocumentHeight();
    int64_t peak = 0;
    for (auto _ : state) {
        // Each iteration starts from an empty cache, so every screen scales new pictures.
        platform::PictureCache::Shared().Clear();
        // Steps a full screen of 1000 pixels at a time and paints each screen once.
        for (int top = 0; top < height; top += kViewHeight) {
            view->doc.Data.ScrollToY(top);
            view->Paint(canvas, {0, 0, kViewWidth, kViewHeight});
            // The peak is kept over every screen of every iteration.
            peak = std::max(peak, platform::PictureCache::Shared().Bytes());
        }
        canvas.Flush();
    }
    // Resets the scroll so the view starts at its top the next time it is painted.
    view->doc.Data.ScrollToY(0);
    state.counters["peak_cache_MB"] = double(peak) / (1 << 20);
    state.counters["bound_MB"] = double(platform::PictureCache::Shared().ByteLimit()) / (1 << 20);
}

// Each of our benchmarks is registered next to its QTextDocument peer, so each pair runs one after
// the other.
BENCHMARK(BM_OursWarmThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursWarmOwnSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentOwnSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursFirstPaintThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursStrip20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursScrollPastThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
