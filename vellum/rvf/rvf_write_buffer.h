// The output side of the RVF writer: everything is appended straight into one memory stream
// whose room is reserved from an estimate, so that writing a large document copies each byte
// once and makes no string per line.
#pragma once

#include "vellum/rvf/rv_memory_stream.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellum {

class RvfWriteBuffer {
public:
    explicit RvfWriteBuffer(TRVMemoryStream& stream) : m_stream(stream) {}

    TRVMemoryStream& Stream() { return m_stream; }
    size_t Position() const { return m_stream.Position(); }
    // Makes room for BYTES more without moving the stream's storage again.
    void Reserve(size_t bytes) { m_stream.Reserve(m_stream.Position() + bytes); }

    void Bytes(std::string_view bytes) { m_stream.Write(bytes); }
    void Char(char c) { m_stream.WriteByte(c); }
    void Int(int64_t value);
    void Space() { Char(' '); }
    void LineEnd() { Bytes("\r\n"); }
    // Two upper-case hex digits a byte.
    void Hex(std::string_view bytes);
    // A string field's or string line's content: CR as byte 01, LF as byte 02, cut at a NUL.
    void Escaped(std::string_view text);
    // Escaped and in double quotes, with every double quote doubled.
    void Quoted(std::string_view text);
    // A 4-byte little-endian length, then the bytes.
    void BinaryBlock(std::string_view bytes);
    void U32(uint32_t value);

    // Goes back to POS, dropping what was written after it when that reached the end.
    void RewindTo(size_t pos);

private:
    TRVMemoryStream& m_stream;
};

} // namespace vellum
