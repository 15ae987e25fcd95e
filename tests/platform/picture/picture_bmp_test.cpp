/*
 * Checks the BMP decoder against bitmaps built byte by byte with the fixture builders. One table
 * of cases feeds two tests. Each case is a layout plus the width, height and top-down pixels it
 * must decode to. The decoding test tries every case as a file, as a file with a gap before the
 * pixels and as a bare DIB, and the truncation test cuts the file at every length. A second table
 * pairs malformed inputs with a word the error message must contain, and two more tests pin
 * behaviour at the edges of the size and colour-table checks.
 */
#include "platform/picture/picture_codecs.h"
#include "tests/platform/picture/picture_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace picture_fixtures;
using platform::PictureFormat;

// Expected pixels are 0xAARRGGBB. A to D are the four kPalette entries made opaque, so palette
// index 0 decodes to A, 1 to B, 2 to C and 3 to D. Black is what the cases expect for an index
// past the stated palette.
constexpr uint32_t A = 0xFF112233, B = 0xFFA0B0C0, C = 0xFF0000FF, D = 0xFFFFFF00;
constexpr uint32_t Black = 0xFF000000;
const std::vector<uint32_t> kPalette = {0x112233, 0xA0B0C0, 0x0000FF, 0xFFFF00};

// layout says what the bytes hold. width, height and pixels are what the decoder must report, with
// pixels listed top row first even when the layout stores rows bottom-up.
struct BitmapCase {
    const char* name;
    DibSpec layout;
    int width;
    int height;
    std::vector<uint32_t> pixels; // top-down
};

// Copies the first COLOURS entries of kPalette and states the same count in colorsUsed, so COLOURS
// must not exceed kPalette's four entries.
DibSpec WithPalette(DibSpec layout, uint32_t colours)
{
    layout.palette.assign(kPalette.begin(), kPalette.begin() + colours);
    layout.colorsUsed = colours;
    return layout;
}

// Compression 3 selects bit fields. MakeDib writes the masks inside the header only when
// headerSize is at least 52. After a 40-byte header it writes just three of them, so the alpha
// mask is present only with the larger headers (108 and 124 here).
DibSpec WithMasks(DibSpec layout, std::array<uint32_t, 4> masks, uint32_t headerSize = 40)
{
    layout.compression = 3;
    layout.masks = masks;
    layout.headerSize = headerSize;
    return layout;
}

DibSpec Compressed(DibSpec layout, uint32_t compression)
{
    layout.compression = compression;
    return layout;
}

// A 12-byte header makes MakeDib write width and height as 16-bit values, omit compression and
// colour count, and write three-byte palette entries. colorsUsed is cleared because nothing
// carries it.
DibSpec Core(DibSpec layout)
{
    layout.headerSize = 12;
    layout.colorsUsed = 0;
    return layout;
}

std::vector<BitmapCase> BitmapCases()
{
    // Traced examples. In the 1-bit case the first stored row is the bottom one, and 0x00 0x40
    // gives nine 0 bits and a 1, so A nine times then B. In the 4-bit top-down case, 0x21 0x50
    // holds indices 2, 1, 5, and 5 lies past the three-entry palette, giving C, B, Black. In the
    // 5-5-5 case the word 0x0421 has 1 in each channel, expected as 0x08, while 31 is expected as
    // 0xFF. In the first RLE4 case only five pixels are drawn, so the sixth stays colour 0.
    return {
        {"1 bit, bottom-up", WithPalette(Layout(10, 2, 1, Rows({Bytes({0x00, 0x40}), Bytes({0xAA, 0x80})})), 2),
         10, 2, {B, A, B, A, B, A, B, A, B, A, A, A, A, A, A, A, A, A, A, B}},
        {"4 bit, top-down, index past the palette is black",
         WithPalette(Layout(3, -2, 4, Rows({Bytes({0x01, 0x20}), Bytes({0x21, 0x50})})), 3),
         3, 2, {A, B, C, C, B, Black}},
        {"8 bit, short palette", WithPalette(Layout(2, 2, 8, Rows({Bytes({0, 1}), Bytes({3, 2})})), 4),
         2, 2, {D, C, A, B}},
        {"16 bit 5-5-5", Layout(3, 1, 16, Rows({Bytes({0x00, 0x7C, 0xE0, 0x03, 0x21, 0x04})})),
         3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF080808}},
        {"16 bit 5-6-5 bit fields",
         WithMasks(Layout(3, 1, 16, Rows({Bytes({0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00})})),
                   {0xF800, 0x07E0, 0x001F, 0}),
         3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF000400}},
        {"24 bit, bottom-up",
         Layout(2, 2, 24, Rows({Bytes({1, 2, 3, 4, 5, 6}), Bytes({0x33, 0x22, 0x11, 0xC0, 0xB0, 0xA0})})),
         2, 2, {A, B, 0xFF030201, 0xFF060504}},
        {"32 bit plain ignores the fourth byte",
         Layout(2, 1, 32, Bytes({0x33, 0x22, 0x11, 0x80, 0xC0, 0xB0, 0xA0, 0x00})),
         2, 1, {A, B}},
        {"32 bit with an alpha mask in a version 5 header",
         WithMasks(Layout(2, 1, 32, Bytes({0x33, 0x22, 0x11, 0x80, 0xC0, 0xB0, 0xA0, 0x00})),
                   {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 124),
         2, 1, {0x80112233, 0x00A0B0C0}},
        {"32 bit alpha that is zero everywhere is opaque",
         WithMasks(Layout(1, 1, 32, Bytes({0x33, 0x22, 0x11, 0x00})), {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                   108),
         1, 1, {A}},
        {"core header, 1 bit", [] {
             DibSpec layout = Core(Layout(2, 1, 1, Rows({Bytes({0x40})})));
             // The palette is set after Core, and with a 12-byte header MakeDib writes each entry
             // as three bytes rather than four.
             layout.palette = {0x112233, 0xA0B0C0};
             return layout;
         }(),
         2, 1, {A, B}},
        {"core header, 24 bit", Core(Layout(1, 1, 24, Rows({Bytes({0x33, 0x22, 0x11})}))), 1, 1, {A}},
        // Bottom row: run of three 1s; delta to (3, 1); one 3; end of line; top row: absolute
        // 2 1 2 (padded), one 1; end of bitmap. Skipped pixels take colour 0.
        {"RLE8 with delta, absolute run and end of bitmap",
         Compressed(WithPalette(Layout(4, 3, 8, Bytes({3, 1, 0, 2, 0, 1, 1, 3, 0, 0, 0, 3, 2, 1, 2, 0,
                                                     1, 1, 0, 1})),
                                4),
                    1),
         4, 3, {C, B, C, B, A, A, A, D, B, B, B, A}},
        {"RLE8 run longer than the row is clipped",
         Compressed(WithPalette(Layout(2, 1, 8, Bytes({5, 2, 0, 1})), 4), 1), 2, 1, {C, C}},
        {"RLE4 with run and absolute nibbles",
         Compressed(WithPalette(Layout(6, 1, 4, Bytes({2, 0x12, 0, 3, 0x30, 0x20, 0, 1})), 4), 2),
         6, 1, {B, C, D, A, C, A}},
        {"RLE4 odd absolute run is padded to a word",
         Compressed(WithPalette(Layout(4, 2, 4, Bytes({0, 5, 0x12, 0x30, 0x00, 0x77, 0, 0, 1, 0x30, 0, 1})), 4), 2),
         4, 2, {D, A, A, A, B, C, D, A}},
    };
}

// Each case is decoded three ways. The first is a plain file. The second is a file with 6 filler
// bytes between the colour table and the pixels, which decodes right only if the stated data
// offset is followed. The third is a bare DIB whose pixels follow the table. The picture's Bytes()
// must equal the input exactly.
TEST(PictureBmpTest, DecodesFilesAndBareDibsOfEveryDepth)
{
    for (const BitmapCase& c : BitmapCases()) {
        SCOPED_TRACE(c.name);
        for (const std::string& bytes : {MakeBmpFile(c.layout), MakeBmpFile(c.layout, 6), MakeDib(c.layout)}) {
            const auto result = platform::codecs::DecodeBmp(bytes);
            ASSERT_TRUE(result.picture) << result.error;
            EXPECT_EQ(result.picture->Format(), PictureFormat::Bitmap);
            EXPECT_EQ(result.picture->Width(), c.width);
            EXPECT_EQ(result.picture->Height(), c.height);
            EXPECT_EQ(Hex(result.picture->Pixels()), Hex(c.pixels));
            EXPECT_EQ(result.picture->Bytes(), bytes);
        }
    }
}

// Every strict prefix of a well-formed file must give no picture, from the empty string up to one
// byte short of the full size.
TEST(PictureBmpTest, EveryTruncationIsRefused)
{
    for (const BitmapCase& c : BitmapCases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = MakeBmpFile(c.layout);
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(platform::codecs::DecodeBmp(bytes.substr(0, length)).picture)
                << "prefix of " << length << " bytes";
    }
}

struct RefusalCase {
    const char* name;
    std::string bytes;
    const char* error;
};

std::vector<RefusalCase> RefusalCases()
{
    auto file = [](DibSpec layout) { return MakeBmpFile(layout); };
    DibSpec hugePalette = WithPalette(Layout(1, 1, 8, Rows({Bytes({0})})), 1);
    // A colour count of 0xFFFFFFFF against a single-entry table must be refused as a colour-table
    // error.
    hugePalette.colorsUsed = 0xFFFFFFFF;
    std::string badOffset = file(Layout(1, 1, 24, Rows({Bytes({1, 2, 3})})));
    // Byte 10 is the low byte of the file header's data offset, after the 2-byte signature, 4-byte
    // size and 4 reserved bytes. Setting it to 0xF0 makes the offset 240 in a 58-byte file (14 +
    // 40 + one padded row of 4).
    badOffset[10] = char(0xF0);
    DibSpec unknownHeader = Layout(1, 1, 24, Rows({Bytes({1, 2, 3})}));
    // 41 is one past the 40-byte header size and matches no header the decoder knows.
    unknownHeader.headerSize = 41;
    // The first and fourth cases bracket the pixel limit. 10000 x 10000 = 100,000,000 pixels gets
    // past the size check and fails only on missing data, while 100,000,001 x 1 is already too
    // large. At 32 bits, a width of 0x7FFFFFFF needs about 8 GB a row, beyond 32 bits.
    return {
        {"20000 x 20000 claim", file(Layout(20000, 20000, 24, "")), "too large"},
        {"width just past the limit", file(Layout(100'000'001, 1, 1, "")), "too large"},
        {"stride overflows 32 bits", file(Layout(0x7FFFFFFF, 1, 32, "")), "too large"},
        {"100 megapixels claimed with no data", file(Layout(10000, 10000, 24, "")),
         "pixel data is truncated"},
        {"negative width", file(Layout(-5, 1, 24, Rows({Bytes({1, 2, 3})}))), "invalid size"},
        {"zero height", file(Layout(1, 0, 24, Rows({Bytes({1, 2, 3})}))), "invalid size"},
        {"most negative height", file(Layout(1, INT32_MIN, 24, "")), "invalid size"},
        {"3 bits per pixel", file(Layout(1, 1, 3, Rows({Bytes({0})}))), "unsupported"},
        {"embedded JPEG", file(Compressed(Layout(1, 1, 24, Rows({Bytes({0})})), 4)), "unsupported"},
        {"RLE8 at 4 bits", file(Compressed(Layout(1, 1, 4, Bytes({0, 1})), 1)), "unsupported"},
        {"top-down RLE", file(Compressed(WithPalette(Layout(1, -1, 8, Bytes({1, 0, 0, 1})), 1), 1)),
         "invalid size"},
        {"RLE claiming 16 megapixels from 2 bytes",
         file(Compressed(WithPalette(Layout(4000, 4000, 8, Bytes({0, 1})), 1), 1)), "too short"},
        {"RLE without end", file(Compressed(WithPalette(Layout(1, 2, 8, Bytes({1, 0, 0, 0})), 1), 1)),
         "truncated"},
        {"unknown header size", file(unknownHeader), "unknown header"},
        {"palette count beyond the data", file(hugePalette), "colour table"},
        {"data offset past the end", badOffset, "data offset"},
        {"empty", "", "unknown header"},
    };
}

TEST(PictureBmpTest, RefusesImpossibleHeadersWithAReason)
{
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        const auto result = platform::codecs::DecodeBmp(c.bytes);
        EXPECT_FALSE(result.picture);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

// Up to a megapixel, run-length data may leave everything blank; the blank is colour 0.
TEST(PictureBmpTest, SparseRunLengthBitmapUpToAMegapixel)
{
    // Bytes 1, 1 draw one pixel of index 1 at the bottom-left, and 0, 1 ends the bitmap, so every
    // other pixel stays index 0. In top-down order the bottom-left pixel is the first of the last
    // row, index 1023 * 1024. Contrast the refused case of 16 megapixels from 2 bytes.
    const DibSpec layout = Compressed(WithPalette(Layout(1024, 1024, 8, Bytes({1, 1, 0, 1})), 2), 1);
    const auto picture = platform::codecs::DecodeBmp(MakeBmpFile(layout)).picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Pixels()[1023 * 1024], B); // bottom-left, the one pixel drawn
    EXPECT_EQ(picture->Pixels()[1023 * 1024 + 1], A);
    EXPECT_EQ(picture->Pixels()[0], A);
}

// A file says where its pixels start, so a wild colour count on a 24-bit bitmap does not matter
// there; a bare DIB's pixels follow the colour table, which must then be present in full.
TEST(PictureBmpTest, ColourCountMattersOnlyWherePixelsFollowTheTable)
{
    // 0x00FFFFFF entries of four bytes would be 67,108,860 bytes of table, far more than either
    // input holds.
    DibSpec layout = Layout(1, 1, 24, Rows({Bytes({0x33, 0x22, 0x11})}));
    layout.colorsUsed = 0x00FFFFFF;
    const auto fromFile = platform::codecs::DecodeBmp(MakeBmpFile(layout)).picture;
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(Hex(fromFile->Pixels()), Hex({A}));
    const auto bare = platform::codecs::DecodeBmp(MakeDib(layout));
    EXPECT_FALSE(bare.picture);
    EXPECT_NE(bare.error.find("colour table"), std::string::npos) << bare.error;
}

} // namespace
