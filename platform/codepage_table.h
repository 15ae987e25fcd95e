// The conversion tables of one code page: built once, on first use, from the C library's
// converters, then used for every conversion without calling the converter again.
#pragma once

#include "platform/codepage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// An encode entry for a character the code page lacks.
constexpr uint16_t kUnmappedBytes = 0xFFFF;
// A pairs entry for two bytes that are not a lead byte and a trail byte.
constexpr char16_t kNoPair = 0;

struct CodePageTable {
    CodePage codePage = 0;
    bool doubleByte = false;
    bool asciiIdentity = true;             // bytes 00-7F are the characters U+0000-U+007F
    std::array<char16_t, 256> single{};    // a byte standing alone (U+FFFD for a lone lead byte)
    std::array<bool, 256> lead{};          // our own lead-byte ranges
    std::array<bool, 256> trail{};
    std::vector<char16_t> pairs;           // double-byte only: [first << 8 | second], U+FFFD
                                           // unmapped, kNoPair where the two do not pair
    // Double-byte only, made on the first decoding to UTF-8 (PairsAsUtf8): each pairs entry as
    // its one to three UTF-8 bytes from the lowest, with their count in the top byte; 0 where
    // the two bytes do not pair.
    mutable std::once_flag pairsUtf8Made;
    mutable std::vector<uint32_t> pairsUtf8;
};

// The table of a supported code page other than UTF-8; any other code page gets the table of
// SystemCodePage(). Thread-safe; the table lives as long as the program.
const CodePageTable& CodePageTableOf(CodePage codePage);

// The way back, by UTF-16 unit: one byte (< 0x100), two bytes (first << 8 | second) or
// kUnmappedBytes. Made apart from the decoding, which is all that showing text needs, and a
// block of 256 units at a time on the block's first use: what is written back (a list row, a
// copied selection) mostly reaches a few blocks, and every block costs 256 conversions.
class CodePageEncoder {
public:
    explicit CodePageEncoder(const CodePageTable& table);
    ~CodePageEncoder();
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;

    // Thread-safe. A surrogate is kUnmappedBytes.
    uint16_t BytesOf(char16_t unit) const
    {
        const size_t block = unit >> 8;
        if (!m_made[block].load(std::memory_order_acquire))
            MakeBlock(block);
        return m_bytes[unit];
    }

private:
    struct Source; // the C library's converter

    void MakeBlock(size_t block) const;

    const CodePageTable& m_table;
    std::unique_ptr<Source> m_source; // used under m_mutex only
    mutable std::mutex m_mutex;
    mutable std::array<std::atomic<bool>, 256> m_made{};
    mutable std::vector<uint16_t> m_bytes;
};

const CodePageEncoder& CodePageEncoderOf(CodePage codePage);

} // namespace platform
