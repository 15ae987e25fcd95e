// Reads the space-separated fields of an RVF header line: integers, quoted strings, bare
// tokens. An integer whose magnitude does not fit 31 bits is an overflow, which is remembered
// so that the reader can end the pass whatever field it happened in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellum {

class RvfFieldCursor {
public:
    explicit RvfFieldCursor(std::string_view line) : FLine(line) {}

    bool AtLineEnd() const { return FPos >= FLine.size(); }
    bool Overflowed() const { return FOverflow; }
    int PeekChar() const { return AtLineEnd() ? -1 : static_cast<uint8_t>(FLine[FPos]); }
    std::string_view Rest() const { return FLine.substr(FPos); }
    std::string_view Line() const { return FLine; }

    // Optional "-", decimal digits, then a space (consumed) or the line's end. A "-" alone
    // reads as 0. Missing at the line's end, another character, or overflow: none, and the
    // cursor stays where the digits stopped.
    std::optional<int32_t> ReadInteger();
    // Reads COUNT fields that are plain numbers (an optional "-", one to nine digits, then a
    // space, consumed, or the line's end) into VALUES, as ReadInteger would. When one of them is
    // not, nothing is read and the answer is false, so that the caller reads field by field.
    bool ReadPlainIntegers(int32_t* values, int count);
    // A double-quoted string with doubled quotes inside, followed by at most one space.
    // The raw content is returned undecoded; none when the field is not a complete quoted string.
    std::optional<std::string> ReadQuoted();
    // The bytes up to the next space (consumed) or the line's end; may be empty.
    std::string_view ReadToken();

private:
    void SkipOneSpace()
    {
        if (!AtLineEnd() && FLine[FPos] == ' ')
            ++FPos;
    }

    std::string_view FLine;
    size_t FPos = 0;
    bool FOverflow = false;
};

// Inline: every field of every record header passes here.
inline std::optional<int32_t> RvfFieldCursor::ReadInteger()
{
    if (AtLineEnd())
        return std::nullopt;
    bool negative = FLine[FPos] == '-';
    if (negative)
        ++FPos;
    uint64_t magnitude = 0;
    while (!AtLineEnd() && FLine[FPos] >= '0' && FLine[FPos] <= '9') {
        magnitude = magnitude * 10 + static_cast<uint64_t>(FLine[FPos] - '0');
        if (magnitude > 2147483647u) {
            FOverflow = true;
            return std::nullopt;
        }
        ++FPos;
    }
    if (!AtLineEnd()) {
        if (FLine[FPos] != ' ')
            return std::nullopt;
        ++FPos;
    }
    int32_t value = static_cast<int32_t>(magnitude);
    return negative ? -value : value;
}

// Inline: most header lines are read whole here.
inline bool RvfFieldCursor::ReadPlainIntegers(int32_t* values, int count)
{
    const char* p = FLine.data() + FPos;
    const char* const end = FLine.data() + FLine.size();
    for (int i = 0; i < count; ++i) {
        const bool negative = p != end && *p == '-';
        if (negative)
            ++p;
        const char* const digits = p;
        int32_t value = 0;
        // Nine digits cannot overflow; a tenth is not a space and sends the line the long way.
        while (p != end && p - digits < 9 && static_cast<unsigned>(*p - '0') < 10u) {
            value = value * 10 + (*p - '0');
            ++p;
        }
        if (p == digits)
            return false;
        if (p != end) {
            if (*p != ' ')
                return false;
            ++p;
        }
        values[i] = negative ? -value : value;
    }
    FPos = static_cast<size_t>(p - FLine.data());
    return true;
}

// Turns the escapes of string fields and string lines back (byte 01 is CR, byte 02 is LF);
// with UTF8 the result is converted to the system code page.
std::string DecodeRvfString(std::string_view raw, bool utf8);

} // namespace vellum
