/*
 * Converts between UTF-16 text and its byte form, low byte of each unit first, and between
 * code-page text and that byte form through the platform.
 */
#include "vellum/document/rv_text_conversion.h"

#include "vellum/vellum_error.h"

#include <bit>
#include <cstring>

namespace vellum {

// On a little-endian machine the code units are already in their byte form: documents hold
// millions of them, so they are copied as one block.
TRVRawByteString Utf16ToBytes(std::u16string_view text)
{
    TRVRawByteString bytes;
    if constexpr (std::endian::native == std::endian::little) {
        bytes.resize(text.size() * 2);
        if (!text.empty())
            std::memcpy(bytes.data(), text.data(), bytes.size());
        return bytes;
    }
    // Writes each unit low byte first, so the bytes match the little-endian copy: 0x0041 gives
    // 0x41, 0x00.
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::u16string BytesToUtf16(std::string_view bytes)
{
    std::u16string text;
    if constexpr (std::endian::native == std::endian::little) {
        // An odd last byte is dropped: 5 bytes give 2 units.
        text.resize(bytes.size() / 2);
        if (!text.empty())
            std::memcpy(text.data(), bytes.data(), text.size() * 2);
        return text;
    }
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto low = static_cast<uint8_t>(bytes[i]);
        auto high = static_cast<uint8_t>(bytes[i + 1]);
        text += static_cast<char16_t>(low | (high << 8));
    }
    return text;
}

TRVRawByteString AnsiToUtf16(platform::CodePage codePage, std::string_view bytes)
{
    // Empty input returns at once without calling the platform.
    if (bytes.empty())
        return TRVRawByteString();
    return Utf16ToBytes(platform::ToUtf16(bytes, codePage));
}

TRVRawByteString Utf16ToAnsi(platform::CodePage codePage, std::string_view utf16Bytes)
{
    // Odd lengths raise an error here, where BytesToUtf16 alone would drop the last byte.
    if (utf16Bytes.size() % 2 != 0)
        ThrowVellumError(messages::kUnicodeOperation);
    return platform::FromUtf16Composed(BytesToUtf16(utf16Bytes), codePage);
}

} // namespace vellum
