// Text as RTF: 8-bit text escaped character by character in its code page, and UTF-16 text as
// \u words with their 8-bit equivalents under \uc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellum {

// Appends BYTES (8-bit text in CODEPAGE) escaped: "\", "{" and "}" get a backslash, bytes below
// 0x20 or from 0x80 up become \'xx. Both bytes of a double-byte character are written as \'xx,
// so that a trail byte is never mistaken for a special character; with SPECIALS a single-byte
// 0x95 becomes "\bullet " and 0xA0 "\~".
void AppendRtfEscaped(std::string& out, std::string_view bytes, uint32_t codePage, bool specials);

// Appends UTF-16 TEXT. With DUPLICATE each character is followed by its 8-bit form in CODEPAGE
// ("\uc" changing as the byte count does, and restored after the run); RAW writes ASCII as it is
// (styles holding RTF code).
void AppendRtfUnicode(std::string& out, std::u16string_view text, uint32_t codePage, bool duplicate, bool raw);

} // namespace vellum
