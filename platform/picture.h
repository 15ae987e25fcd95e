// Pictures held by documents: decoded once from their stored bytes, drawn by the canvas.
// Bitmaps, icons and JPEGs decode to 32-bit pixels; metafiles keep their bytes and the size
// their header gives.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PictureFormat { Bitmap, Icon, Jpeg, Metafile, EnhancedMetafile };

class Picture {
public:
    PictureFormat Format() const { return m_format; }
    int Width() const { return m_width; }   // pixels
    int Height() const { return m_height; } // pixels
    bool IsMetafile() const
    {
        return m_format == PictureFormat::Metafile || m_format == PictureFormat::EnhancedMetafile;
    }
    // Width() * Height() pixels, rows top-down, each 0xAARRGGBB (not premultiplied);
    // empty for metafiles.
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }
    // The bytes the picture was decoded from, kept so that writers can store them again.
    const std::string& Bytes() const { return m_bytes; }
    // Whether every pixel is fully opaque (metafiles: false, they draw through their own).
    bool Opaque() const { return m_opaque; }
    // A number no other picture of this process has, so that caches keyed by it never mistake a
    // new picture at a freed one's address for the old one.
    uint64_t Serial() const { return m_serial; }
    // A metafile's own size in 0.01 mm, from its header (Width() and Height() are that size at
    // 96 pixels per inch); 0 for the other formats.
    int LogicalWidth() const { return m_logicalWidth; }
    int LogicalHeight() const { return m_logicalHeight; }
    void SetLogicalSize(int width, int height)
    {
        m_logicalWidth = width;
        m_logicalHeight = height;
    }

    Picture(PictureFormat format, int width, int height, std::vector<uint32_t> pixels,
            std::string bytes)
        : m_format(format), m_width(width), m_height(height), m_pixels(std::move(pixels)),
          m_bytes(std::move(bytes)), m_opaque(AllOpaque(m_pixels) && !IsMetafile()), m_serial(NextSerial())
    {
    }
    Picture(const Picture& other)
        : m_format(other.m_format), m_width(other.m_width), m_height(other.m_height), m_pixels(other.m_pixels),
          m_bytes(other.m_bytes), m_logicalWidth(other.m_logicalWidth), m_logicalHeight(other.m_logicalHeight),
          m_opaque(other.m_opaque), m_serial(NextSerial())
    {
    }
    Picture& operator=(const Picture&) = delete;

private:
    PictureFormat m_format;
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    std::string m_bytes;
    int m_logicalWidth = 0;
    int m_logicalHeight = 0;
    bool m_opaque;
    uint64_t m_serial;

    static bool AllOpaque(const std::vector<uint32_t>& pixels)
    {
        for (uint32_t p : pixels)
            if ((p >> 24) != 0xFF)
                return false;
        return true;
    }
    static uint64_t NextSerial()
    {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
};

// A copy of bitmap PICTURE whose pixels of colour KEYRGB (0x00RRGGBB, alpha ignored) are fully
// transparent; the stored bytes stay the same. Other formats come back as plain copies.
std::unique_ptr<Picture> WithTransparentColor(const Picture& picture, uint32_t keyRgb);

// The colour of the bottom-left pixel as 0x00RRGGBB (0 for a picture without pixels), the key
// of bitmaps made transparent automatically.
uint32_t BottomLeftRgb(const Picture& picture);

} // namespace platform
