/*
 * Keeps the stream's slower paths out of line: writing inside the existing bytes, taking over a
 * buffer, reading, truncating and emptying.
 */
#include "vellum/rvf/rv_memory_stream.h"

#include <algorithm>

namespace vellum {

void TRVMemoryStream::Overwrite(std::string_view bytes)
{
    // Only bytes up to the end are replaced and the rest of BYTES is appended: writing 3 bytes at
    // position 9 of a 10-byte stream gives 12 bytes.
    size_t overlap = std::min(bytes.size(), FBytes.size() - FPos);
    FBytes.replace(FPos, overlap, bytes);
    FPos += bytes.size();
}

void TRVMemoryStream::WriteOwned(std::string&& bytes)
{
    // A stream that already holds bytes copies BYTES through the ordinary write instead.
    if (!FBytes.empty()) {
        Write(std::string_view(bytes));
        return;
    }
    FBytes = std::move(bytes);
    FPos = FBytes.size();
}

std::string_view TRVMemoryStream::Read(size_t n)
{
    std::string_view result = Remainder().substr(0, n);
    FPos += result.size();
    return result;
}

void TRVMemoryStream::Truncate(size_t size)
{
    if (size < FBytes.size())
        FBytes.resize(size);
    FPos = std::min(FPos, FBytes.size());
}

std::string TRVMemoryStream::TakeBytes()
{
    std::string bytes = std::move(FBytes);
    Clear();
    return bytes;
}

void TRVMemoryStream::Clear()
{
    FBytes.clear();
    FPos = 0;
}

} // namespace vellum
