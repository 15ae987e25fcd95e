// Metafiles on screen. PlayEmf: a 1 MB enhanced metafile of 20,000 records (polygons, polylines,
// rectangles, ellipses and labels with spacing arrays, as a chart or a drawing exports them)
// played into an 800 x 600 image; the same on the recording canvas, which is what reading the
// records costs without the drawing. Thumbnails: a view of 20 metafile pictures (the sample's
// WMF, each its own picture) at 120 x 80, repainted warm from the picture cache, and the first
// paint that plays all 20.
#include "platform/picture/metafile_player.h"
#include "platform/picture/picture_decode.h"
#include "platform/qt/picture_cache.h"
#include "platform/qt/qt_canvas.h"
#include "platform/testing/recording_canvas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each drawing record below is one of these 20,000.
constexpr int kRecords = 20'000;

// Builds a byte string in little-endian order. U32 writes its low 16 bits and then its high 16
// bits, and U16 writes its low byte and then the next one, so U32(0x803020) appends 20 30 80 00.
// Each call returns the writer, so calls can be chained.
class Writer {
public:
    Writer& U16(uint32_t v) { return Byte(v).Byte(v >> 8); }
    Writer& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    Writer& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    // Keeps only the low eight bits, which is how U16 drops anything above 16 bits.
    Writer& Byte(uint32_t v)
    {
        m_bytes.push_back(char(v & 0xFF));
        return *this;
    }
    std::string m_bytes;
};

// Frames a payload as type, total size, payload. The size counts the 8 bytes of type and size, so
// a 16-byte payload gives a 24-byte record.
std::string Record(uint32_t type, const std::string& payload)
{
    return Writer().U32(type).U32(8 + uint32_t(payload.size())).Raw(payload).Bytes();
}

// The payload is four zero words where bounds would go, then the point count, then each point as
// two 16-bit values; 8 points give 20 + 32 = 52 payload bytes. Point offsets stay under 200 across
// and 150 down, so with x below 1800 and y below 1350 every point lies inside the 2000 x 1500
// frame.
std::string Points16(uint32_t type, int x, int y, int count)
{
    Writer w;
    w.U32(0).U32(0).U32(0).U32(0).U32(count);
    for (int i = 0; i < count; ++i)
        w.U16(x + (i * 37) % 200).U16(y + (i * 53) % 150);
    return Record(type, w.Bytes());
}

// The box spans 120 x 80 from its corner, given as left, top, right, bottom.
std::string Box(uint32_t type, int x, int y)
{
    return Record(type, Writer().U32(x).U32(y).U32(x + 120).U32(y + 80).Bytes());
}

std::string Label(int x, int y)
{
    Writer w;
    w.U32(0).U32(0).U32(0).U32(0).U32(1).U32(0).U32(0);
    // The text offset 76 and the spacing offset 88 count from the record's start. The 8 bytes of
    // type and size plus 68 bytes of fixed fields put the text at 76, and its six UTF-16 units (12
    // bytes) put the spacing array at 88.
    w.U32(x).U32(y).U32(6).U32(76).U32(0).U32(0).U32(0).U32(0).U32(0).U32(88);
    for (char16_t c : std::u16string(u"Q3 销售额"))
        w.U16(c);
    // One spacing value of 14 for each of the label's six UTF-16 units.
    for (int i = 0; i < 6; ++i)
        w.U32(14);
    return Record(84, w.Bytes());
}

// 20,000 drawing records after a pen, a brush and a font, over a frame of 2000 x 1500 pixels.
std::string ChartEmf()
{
    std::string body;
    body += Record(38, Writer().U32(1).U32(0).U32(1).U32(0).U32(0x803020).Bytes());
    body += Record(39, Writer().U32(2).U32(0).U32(0xC0E0F0).U32(0).Bytes());
    Writer font;
    font.U32(3).U32(uint32_t(-14)).U32(0).U32(0).U32(0).U32(400).U32(0).U32(0);
    for (char16_t c : std::u16string(u"Arial"))
        font.U16(c);
    // The face name is padded with zeros to 64 bytes: "Arial" takes 10 bytes as five UTF-16 units,
    // so 54 zero bytes follow it.
    body += Record(82, font.Raw(std::string(64 - 10, '\0')).Bytes());
    // Selects the three objects created above by their numbers 1, 2 and 3.
    for (uint32_t object : {1u, 2u, 3u})
        body += Record(37, Writer().U32(object).Bytes());
    body += Record(18, Writer().U32(1).Bytes());
    // Record kinds cycle every five, and positions step by 97 and 61 modulo 1800 and 1350. For
    // example, i = 3 gives x = 291, y = 183 and a six-point record of type 87.
    for (int i = 0; i < kRecords; ++i) {
        const int x = (i * 97) % 1800, y = (i * 61) % 1350;
        switch (i % 5) {
        case 0: body += Points16(86, x, y, 8); break;
        case 1: body += Box(43, x, y); break;
        case 2: body += Label(x, y); break;
        case 3: body += Points16(87, x, y, 6); break;
        default: body += Box(42, x, y); break;
        }
    }
    // The closing record is written whole, with its size given by hand: 20 is 8 bytes of type and
    // size plus three 4-byte fields.
    body += Writer().U32(14).U32(20).U32(0).U32(16).U32(20).Bytes();
    Writer header;
    // The header is 88 bytes, the size stated in its second word: ten words here, four words and
    // two halves on the next line, and seven words after that. The bounds 1999 and 1499 are
    // inclusive, giving 2000 x 1500 pixels.
    header.U32(1).U32(88).U32(0).U32(0).U32(1999).U32(1499).U32(0).U32(0).U32(52917).U32(39688);
    // The stated file size is the 88-byte header plus every byte of the body.
    header.U32(0x464D4520).U32(0x10000).U32(uint32_t(88 + body.size())).U32(kRecords + 8).U16(4).U16(0);
    header.U32(0).U32(0).U32(0).U32(960).U32(960).U32(254).U32(254);
    return header.Bytes() + body;
}

const std::string& Emf()
{
    // Built once, on the first call, and shared by every benchmark and by the copy written below.
    static const std::string bytes = ChartEmf();
    return bytes;
}

// METAFILE_BENCH_WRITE=FILE keeps a copy of the benchmark's EMF, so that other programs can be
// timed on the same file.
const bool written = [] {
    // Runs during static initialisation, before any benchmark. When the variable is unset, nothing
    // is written.
    if (const char* path = std::getenv("METAFILE_BENCH_WRITE"))
        std::ofstream(path, std::ios::binary) << Emf();
    return true;
}();

platform::MetafilePlayOptions Options()
{
    // The player decodes device-independent bitmaps inside records through the picture decoder.
    platform::MetafilePlayOptions options;
    options.decodeDib = &platform::DecodeDibPicture;
    return options;
}

QGuiApplication& App()
{
    // Qt keeps using argc and argv, so they are static and outlive the application object, which
    // is made once, on the first call.
    static int argc = 1;
    static char name[] = "metafile_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_PlayEmfQt(benchmark::State& state)
{
    App();
    // One canvas serves every iteration. Flush sits inside the loop, so finishing the drawing is
    // timed along with the play.
    platform::QtImageCanvas canvas(800, 600, 96, 96);
    uint32_t records = 0;
    for (auto _ : state) {
        records = platform::PlayMetafile(Emf(), canvas, {0, 0, 800, 600}, Options()).records;
        canvas.Flush();
    }
    state.counters["bytes"] = double(Emf().size());
    // The record count is the one from the last play.
    state.counters["records"] = records;
}
BENCHMARK(BM_PlayEmfQt)->Unit(benchmark::kMillisecond);

void BM_PlayEmfRecording(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh recording canvas for each iteration; its construction and destruction fall
        // inside the timed region.
        platform::RecordingCanvas canvas(800, 600);
        benchmark::DoNotOptimize(platform::PlayMetafile(Emf(), canvas, {0, 0, 800, 600}, Options()));
    }
}
BENCHMARK(BM_PlayEmfRecording)->Unit(benchmark::kMillisecond);

std::vector<std::unique_ptr<platform::Picture>> Thumbnails()
{
    // The path is built from the source-directory macro, and the file is read again on every call.
    std::ifstream in(std::string(WENLOCKE_SOURCE_DIR) + "/tests/golden/metafile/inputs/shapes.wmf", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::unique_ptr<platform::Picture>> pictures;
    // Decodes the same bytes twenty times, giving twenty separate picture objects.
    for (int i = 0; i < 20; ++i)
        pictures.push_back(platform::DecodePictureGuessingFormat(bytes));
    return pictures;
}

void PaintThumbnails(platform::QtCanvas& canvas, const std::vector<std::unique_ptr<platform::Picture>>& pictures)
{
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Five to a row at 150-pixel steps, with rows 100 pixels apart. Picture 7 lands at 300,
        // 100 and fills 300..420 by 100..180; the last lands at 600, 300 and ends at 720, 380,
        // inside 800 x 600.
        const int x = int(i % 5) * 150, y = int(i / 5) * 100;
        canvas.StretchPicture(*pictures[i], {x, y, x + 120, y + 80});
    }
    canvas.Flush();
}

void BM_ThumbnailsWarm(benchmark::State& state)
{
    App();
    const auto pictures = Thumbnails();
    platform::QtImageCanvas canvas(800, 600, 96, 96);
    // The untimed first paint fills the cache. The play count is read after it, so the plays
    // counter counts only the plays made by the timed repaints.
    PaintThumbnails(canvas, pictures);
    const int64_t plays = platform::PictureCache::Shared().Stats().plays;
    for (auto _ : state)
        PaintThumbnails(canvas, pictures);
    state.counters["plays"] = double(platform::PictureCache::Shared().Stats().plays - plays);
}
BENCHMARK(BM_ThumbnailsWarm)->Unit(benchmark::kMillisecond);

void BM_ThumbnailsCold(benchmark::State& state)
{
    App();
    platform::QtImageCanvas canvas(800, 600, 96, 96);
    for (auto _ : state) {
        state.PauseTiming();
        const auto pictures = Thumbnails(); // new pictures: nothing of them is cached
        state.ResumeTiming();
        // The pictures are destroyed at the end of each iteration, after ResumeTiming, so their
        // destruction is timed along with the paint.
        PaintThumbnails(canvas, pictures);
    }
}
BENCHMARK(BM_ThumbnailsCold)->Unit(benchmark::kMillisecond);

} // namespace
