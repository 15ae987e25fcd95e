#include "vellum/rvf/rvf_write_buffer.h"

#include <charconv>

namespace vellum {

void RvfWriteBuffer::Int(int64_t value)
{
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    Bytes(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void RvfWriteBuffer::Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Encoded through a small block on the stack: one stream write per 2 KB of output.
    char chunk[2048];
    size_t used = 0;
    for (unsigned char b : bytes) {
        chunk[used++] = kDigits[b >> 4];
        chunk[used++] = kDigits[b & 15];
        if (used == sizeof chunk) {
            Bytes(std::string_view(chunk, used));
            used = 0;
        }
    }
    Bytes(std::string_view(chunk, used));
}

void RvfWriteBuffer::Escaped(std::string_view text)
{
    // A NUL would end the line for the reader and leave the record's later lines unread; a
    // string ends there, as it would for the code that made it.
    text = text.substr(0, text.find('\0'));
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        Bytes(text.substr(start, i - start));
        Char(text[i] == '\r' ? '\x01' : '\x02');
        start = i + 1;
    }
    Bytes(text.substr(start));
}

void RvfWriteBuffer::Quoted(std::string_view text)
{
    Char('"');
    size_t start = 0;
    for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', start)) {
        Escaped(text.substr(start, quote + 1 - start));
        Char('"');
        start = quote + 1;
    }
    Escaped(text.substr(start));
    Char('"');
}

void RvfWriteBuffer::U32(uint32_t value)
{
    char le[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                  static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    Bytes(std::string_view(le, 4));
}

void RvfWriteBuffer::BinaryBlock(std::string_view bytes)
{
    U32(static_cast<uint32_t>(bytes.size()));
    Bytes(bytes);
}

void RvfWriteBuffer::RewindTo(size_t pos)
{
    const bool reachedEnd = m_stream.Position() >= m_stream.Size();
    m_stream.Seek(pos);
    if (reachedEnd)
        m_stream.Truncate(pos);
}

} // namespace vellum
