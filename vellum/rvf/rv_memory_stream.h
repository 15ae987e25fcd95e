// A growable in-memory byte stream with a read/write position, as readers, writers and the
// clipboard pass RVF data around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellum {

class TRVMemoryStream {
public:
    TRVMemoryStream() = default;
    explicit TRVMemoryStream(std::string bytes) : FBytes(std::move(bytes)) {}

    size_t Size() const { return FBytes.size(); }
    size_t Position() const { return FPos; }
    // Positions beyond the end are clamped to it.
    void Seek(size_t pos) { FPos = pos < FBytes.size() ? pos : FBytes.size(); }
    const std::string& Bytes() const { return FBytes; }
    // The bytes from the position to the end, without moving.
    std::string_view Remainder() const { return std::string_view(FBytes).substr(FPos); }

    // Writes at the position, overwriting and growing as needed. Writers append: that path is
    // inline and must stay fast.
    void Write(std::string_view bytes)
    {
        if (FPos != FBytes.size())
            return Overwrite(bytes);
        FBytes.append(bytes.data(), bytes.size());
        FPos = FBytes.size();
    }
    void WriteByte(char byte)
    {
        if (FPos != FBytes.size())
            return Overwrite(std::string_view(&byte, 1));
        FBytes.push_back(byte);
        ++FPos;
    }
    // The same; an empty stream takes BYTES over without copying them (writers hand over
    // megabytes at once).
    void WriteOwned(std::string&& bytes);
    // Up to N bytes from the position; fewer at the end.
    std::string_view Read(size_t n);
    void Clear();
    // Room for CAPACITY bytes in all, so that writing up to there never moves the bytes.
    void Reserve(size_t capacity) { FBytes.reserve(capacity); }
    // Drops the bytes from SIZE on; the position stays within the bytes.
    void Truncate(size_t size);
    // Hands the bytes over and leaves the stream empty.
    std::string TakeBytes();

private:
    void Overwrite(std::string_view bytes);

    std::string FBytes;
    size_t FPos = 0;
};

} // namespace vellum
