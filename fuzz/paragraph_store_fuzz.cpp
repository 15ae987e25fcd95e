// A paragraph store file from arbitrary bytes. The last eight bytes are set to the checksum of
// the rest first, so that the reader behind the checksum is what gets fuzzed: it refuses or
// reads without crashing, a store it reads writes back as a file that reads back the same, and
// both questions asked of it stay within its snapshots.
#include "core/paragraph_history.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string WithChecksum(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 8)
        return bytes;
    const uint64_t sum = XXH3_64bits(bytes.data(), bytes.size() - 8);
    for (int i = 0; i < 8; ++i)
        bytes[bytes.size() - 8 + size_t(i)] = char((sum >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace wenlocke;
    std::string reason;
    std::optional<ParagraphStore> store = ParagraphStore::Parse(WithChecksum(data, size), reason);
    if (!store) {
        Check(!reason.empty());
        return 0;
    }
    const std::string written = store->Serialize();
    std::optional<ParagraphStore> back = ParagraphStore::Parse(written, reason);
    Check(back && back->Serialize() == written);
    const size_t snapshots = store->Snapshots().size();
    for (size_t at = 0; at < snapshots && at < 64; ++at) {
        for (const ParagraphAge& age : ParagraphAges(*store, at))
            Check(age.since <= age.changed && age.changed <= at && age.paragraph < store->Paragraphs().size());
    }
    const DeletionJudge everyLine = [&](size_t older, size_t) -> std::optional<std::vector<uint32_t>> {
        std::vector<uint32_t> lines(store->Snapshots()[older].paragraphs.size());
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i] = uint32_t(i);
        return lines;
    };
    for (const LostParagraph& lost : LostParagraphs(*store, everyLine))
        Check(lost.lastSeen < lost.goneIn && lost.goneIn < snapshots && lost.text < store->TextCount());
    return 0;
}
