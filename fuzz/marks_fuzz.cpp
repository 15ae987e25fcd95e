// The marks file from arbitrary bytes. An end line's checksum is set to that of the lines before
// it first, so that the reader behind the checksum is what gets fuzzed: it refuses with a reason
// or reads whole, and what it read writes back byte for byte, so a file it accepts is one the
// program could have written.
#include "core/snapshot_marks.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// "end COUNT SUM\n" closing the input gets the right SUM; anything else is left as it is.
std::string WithChecksum(std::string text)
{
    const size_t endLine = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
    if (!text.ends_with('\n') || endLine == std::string::npos || text.compare(endLine + 1, 4, "end ") != 0)
        return text;
    const size_t space = text.find(' ', endLine + 5);
    if (space == std::string::npos)
        return text;
    const std::string body = text.substr(0, endLine + 1);
    return text.substr(0, space + 1) + std::to_string(XXH3_64bits(body.data(), body.size())) + '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = WithChecksum(std::string(reinterpret_cast<const char*>(data), size));
    std::string reason;
    const auto marks = wenlocke::ParseMarks(text, reason);
    if (!marks) {
        Check(!reason.empty());
        return 0;
    }
    for (const auto& [key, mark] : *marks)
        Check(wenlocke::IsMarkStamp(key.stamp) && !key.notebook.empty() && !mark.Empty() &&
              mark.note.size() <= wenlocke::kMaxNoteBytes);
    const std::string written = wenlocke::FormatMarks(*marks);
    Check(written == text);
    const auto again = wenlocke::ParseMarks(written, reason);
    Check(again && *again == *marks);
    return 0;
}
