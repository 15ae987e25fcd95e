/*
 * Turns a platform::Picture into one RTF picture group ({\pict ...}) and appends it to an output
 * string. AppendRtfPicture writes optional \picscalex/\picscaley words from the requested display
 * size, then picks the body by picture format: bitmaps keep their stored DIB bytes, metafiles keep
 * their bytes, JPEGs keep theirs only when the options ask, and anything else is redrawn by
 * BitmapOverWhite as a 24-bit DIB. AppendRtfImage is the reduced form, always a bitmap in
 * hexadecimal and with no scaling. AppendData is the one place where bytes become either hex
 * digits or a \bin group.
 */
#include "vellum/export/rtf_picture.h"

#include "platform/picture.h"
#include "vellum/export/rtf_context.h"

#include <cmath>

namespace vellum {
namespace {

// Length of the BMP file header that is cut off so that only the DIB (info header and pixels) is
// written.
constexpr size_t kBmpFileHeader = 14;
// Length of the prefix that is cut off a metafile before it is written as \wmetafile8.
constexpr size_t kPlaceableHeader = 22;

// Reads SIZE bytes from AT, low byte first; bytes past the end of BYTES count as zero. For
// example, bytes 0x18 0x00 at 14 give 24.
uint32_t LittleEndian(std::string_view bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size && at + i < bytes.size(); ++i)
        value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

// Writes the low SIZE bytes of VALUE, lowest first, matching how LittleEndian reads them back.
void PutLittleEndian(std::string& out, uint32_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// Upper-case hexadecimal, or one \bin group with the raw bytes.
void AppendData(std::string& out, std::string_view bytes, bool binary)
{
    if (binary) {
        // The count after \bin is the exact byte length, and the single space ends the control
        // word before the raw bytes start.
        out += "{\\bin" + std::to_string(bytes.size()) + " ";
        out += bytes;
        out += "}";
        return;
    }
    static const char* digits = "0123456789ABCDEF";
    // Each byte becomes two hex digits, so the output grows by twice the input length.
    out.reserve(out.size() + bytes.size() * 2);
    for (char c : bytes) {
        out += digits[uint8_t(c) >> 4];
        out += digits[uint8_t(c) & 15];
    }
}

std::string_view WithoutPrefix(std::string_view bytes, size_t prefix, bool present)
{
    // The prefix is cut only when the caller found it and the data is long enough; otherwise the
    // bytes pass through unchanged.
    return present && bytes.size() >= prefix ? bytes.substr(prefix) : bytes;
}

bool HasBmpFileHeader(std::string_view bytes)
{
    // The data must be at least as long as the file header and start with "BM"; otherwise it is
    // taken to be a bare DIB already.
    return bytes.size() >= kBmpFileHeader && bytes[0] == 'B' && bytes[1] == 'M';
}

bool HasPlaceableHeader(std::string_view bytes)
{
    // Compares the first four bytes, read low byte first, with one fixed constant; shorter data
    // reads as zeros and fails the test.
    return LittleEndian(bytes, 0, 4) == 0x9AC6CDD7u;
}

// A device-independent bitmap: its scan-line width comes from the info header.
void AppendDib(std::string& out, std::string_view dib, int width, int height, bool binary)
{
    // Offset 14 of the info header is the bit count, after the 4-byte size, width and height and
    // the 2-byte planes field.
    const uint32_t bits = LittleEndian(dib, 14, 2);
    // Rows are rounded up to a multiple of 32 bits, and a bit count of 0 is treated as 24. Width
    // 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
    const int64_t lineBytes = (int64_t(width) * (bits ? bits : 24) + 31) / 32 * 4;
    // The goal size uses 15 twips per pixel, computed in 64 bits so large widths do not overflow.
    out += "\\dibitmap0\\wbmwidthbytes" + std::to_string(lineBytes) + "\\picw" + std::to_string(width) + "\\pich" +
           std::to_string(height) + "\\picwgoal" + std::to_string(int64_t(width) * 15) + "\\pichgoal" +
           std::to_string(int64_t(height) * 15) + " ";
    AppendData(out, dib, binary);
}

void AppendMetafile(std::string& out, const platform::Picture& picture, bool binary)
{
    const std::string_view bytes = picture.Bytes();
    // Metafiles are sized by their logical size, not by pixels.
    const std::string size =
        "\\picw" + std::to_string(picture.LogicalWidth()) + "\\pich" + std::to_string(picture.LogicalHeight()) + " ";
    if (picture.Format() == platform::PictureFormat::EnhancedMetafile) {
        // No metafile converter here: an enhanced metafile stays one even when WMF is asked.
        out += "\\emfblip" + size;
        AppendData(out, bytes, binary);
        return;
    }
    out += "\\wmetafile8" + size;
    // The prefix is dropped only when HasPlaceableHeader matches; otherwise all the bytes are
    // written.
    AppendData(out, WithoutPrefix(bytes, kPlaceableHeader, HasPlaceableHeader(bytes)), binary);
}

// The size the reader gives the picture before scaling: pixels, or for a metafile its size in
// 0.01 mm at the write's twips per pixel.
int64_t NaturalSize(const platform::Picture& picture, int pixels, int logical, const RtfWriteContext& context)
{
    // Only the Metafile format is converted; every other format, including EnhancedMetafile, uses
    // the pixel size.
    if (picture.Format() != platform::PictureFormat::Metafile)
        return pixels;
    // The logical size times 72/127 (1440/2540) gives twips, and dividing by twips per pixel gives
    // pixels. For example, logical 2540 at 15 twips per pixel gives 1440 / 15 = 96.
    return std::llround(double(logical) * 72.0 / (context.TwipsPerPixel() * 127.0));
}

void AppendScale(std::string& out, const char* word, int32_t display, int64_t natural)
{
    // A display size of 0 means the picture's own size, so no word is written; a non-positive
    // natural size would divide by zero.
    if (display <= 0 || natural <= 0)
        return;
    // Rounded percentage: display 200 over natural 100 writes 200.
    out += word + std::to_string(std::llround(100.0 * display / double(natural)));
}

} // namespace

// Builds a 40-byte info header for a 24-bit uncompressed image, followed by the rows from bottom
// to top, with every pixel blended over white by its alpha.
std::string BitmapOverWhite(const platform::Picture& picture)
{
    const int width = picture.Width();
    const int height = picture.Height();
    const auto& pixels = picture.Pixels();
    // Each row holds 3 bytes per pixel, padded up to a multiple of 4: width 5 gives (15 + 3) / 4 *
    // 4 = 16.
    const size_t lineBytes = (size_t(width) * 3 + 3) / 4 * 4;
    std::string dib;
    dib.reserve(40 + lineBytes * size_t(height));
    // There are eleven fields in this order: header size 40, width, height, planes 1, bits 24,
    // compression 0, image size, then four zero fields. Their sizes add up to 40 bytes.
    for (auto [value, size] : {std::pair<uint32_t, size_t>{40, 4}, {uint32_t(width), 4}, {uint32_t(height), 4},
                               {1, 2}, {24, 2}, {0, 4}, {uint32_t(lineBytes * size_t(height)), 4}, {0, 4}, {0, 4},
                               {0, 4}, {0, 4}})
        PutLittleEndian(dib, value, size);
    // When the pixel buffer is shorter than width times height, every pixel reads as 0 with alpha
    // 0, which comes out white.
    const bool hasPixels = pixels.size() >= size_t(width) * size_t(height);
    // DIB rows run bottom-up, so the last source row is written first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = hasPixels ? pixels[size_t(y) * size_t(width) + size_t(x)] : 0;
            const uint32_t alpha = hasPixels ? argb >> 24 : 0;
            // Shifts 0, 8 and 16 take the three low bytes in order, lowest first, which is the
            // byte order of a 24-bit DIB.
            for (int shift : {0, 8, 16}) {
                const uint32_t channel = (argb >> shift) & 0xFF;
                // Blends each channel with white: alpha 128 on channel 0 gives (0 + 255 * 127) /
                // 255 = 127, and alpha 0 gives 255.
                dib += char((channel * alpha + 255 * (255 - alpha)) / 255);
            }
        }
        // Pads the row with zeros out to lineBytes.
        dib.append(lineBytes - size_t(width) * 3, '\0');
    }
    return dib;
}

void AppendRtfPicture(std::string& out, const platform::Picture& picture, RtfPictureSize display,
                      const RtfWriteContext& context, TRVRTFOptions options)
{
    // The same choice of \bin or hex holds for every body written below.
    const bool binary = HasOption(options, rvrtfSavePicturesBinary);
    out += "{\\pict";
    // The scale words come before the format words, and each is omitted on its own when
    // AppendScale has no valid ratio.
    AppendScale(out, "\\picscalex", display.width,
                NaturalSize(picture, picture.Width(), picture.LogicalWidth(), context));
    AppendScale(out, "\\picscaley", display.height,
                NaturalSize(picture, picture.Height(), picture.LogicalHeight(), context));
    const std::string_view bytes = picture.Bytes();
    switch (picture.Format()) {
    case platform::PictureFormat::Bitmap:
        // Stored bitmaps lose their file header when they have one and keep their own bit depth.
        AppendDib(out, WithoutPrefix(bytes, kBmpFileHeader, HasBmpFileHeader(bytes)), picture.Width(),
                  picture.Height(), binary);
        break;
    case platform::PictureFormat::Metafile:
    case platform::PictureFormat::EnhancedMetafile:
        AppendMetafile(out, picture, binary);
        break;
    case platform::PictureFormat::Jpeg:
        // Without rvrtfSaveJpegAsJpeg, the JPEG falls through to the 24-bit conversion below.
        if (HasOption(options, rvrtfSaveJpegAsJpeg)) {
            out += "\\jpegblip\\picw" + std::to_string(picture.Width()) + "\\pich" +
                   std::to_string(picture.Height()) + " ";
            AppendData(out, bytes, binary);
            break;
        }
        [[fallthrough]];
    case platform::PictureFormat::Icon:
        // Nothing here draws into a metafile, so every other picture becomes a bitmap.
        AppendDib(out, BitmapOverWhite(picture), picture.Width(), picture.Height(), binary);
        break;
    }
    // Closes the group opened by "{\pict" above, whatever branch ran.
    out += "}";
}

void AppendRtfImage(std::string& out, const platform::Picture& picture)
{
    out += "{\\pict";
    // No scale words are written, and binary is always false, so the data is always hex.
    if (picture.Format() == platform::PictureFormat::Bitmap) {
        const std::string_view bytes = picture.Bytes();
        AppendDib(out, WithoutPrefix(bytes, kBmpFileHeader, HasBmpFileHeader(bytes)), picture.Width(),
                  picture.Height(), false);
    } else {
        // Any non-bitmap format is redrawn with BitmapOverWhite.
        AppendDib(out, BitmapOverWhite(picture), picture.Width(), picture.Height(), false);
    }
    out += "}";
}

} // namespace vellum
