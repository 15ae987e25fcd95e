// The marks file from arbitrary bytes: it is refused with a reason or read whole, and what was
// read writes back to the very marks, so a file the program accepts is one it could have written.
#include "core/snapshot_marks.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
