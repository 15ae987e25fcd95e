/*
 * Encodes a QImage as PNG through libpng, appending the output to a std::string through a write
 * callback. EncodeFastPng converts the image to 8-bit RGB or RGBA rows, makes the write and info
 * structs, and hands them to WriteRows. WriteRows sets the setjmp point before its first libpng
 * call, so any libpng error returns there as false. The structs are destroyed whether or not
 * writing succeeded.
 */
#include "platform/qt/png_encoder.h"

#include <QImage>

#include <png.h>
#include <zlib.h>

#include <new>

namespace platform {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t size)
{
    // The string that WriteRows registered with png_set_write_fn.
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        out->append(reinterpret_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // An exception must not cross libpng's C frames; its own error path unwinds by longjmp.
    if (!appended)
        png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// Only plain values live in this frame, so libpng's longjmp on an error skips no destructor.
bool WriteRows(png_structp png, png_infop info, const QImage& rows, int colorType, std::string* out)
{
    // A nonzero return means libpng jumped back from png_error, including the out-of-memory error
    // raised by AppendBytes.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, rows.constScanLine(y));
    png_write_end(png, info);
    return true;
}

} // namespace

std::string EncodeFastPng(const QImage& image)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    // These byte orders match PNG's 8-bit RGB and RGBA colour types, so the scan lines are written
    // unchanged.
    const QImage rows = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string bytes;
    const bool written = info && WriteRows(png, info, rows, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, &bytes);
    png_destroy_write_struct(&png, &info);
    // Bytes from a write that failed partway are dropped.
    return written ? bytes : std::string();
}

} // namespace platform
