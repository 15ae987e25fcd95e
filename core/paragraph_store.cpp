/*
 * Keeps a notebook's paragraph store: texts and (text, format) paragraphs interned to dense ids,
 * one entry per usable row listing its paragraph ids, and remembered deletion results keyed by
 * content pairs. Update rebuilds the snapshot list from the rows on several threads. It reuses a
 * stored entry when size and time, or size and hash, still match, and interns newly parsed
 * paragraphs under the mutex. Serialize and Parse carry the whole store in a little-endian byte
 * form that ends in an XXH3 checksum; LoadParagraphStore and SaveParagraphStore wrap them with the
 * file and write only when something changed.
 */
#include "core/paragraph_store.h"

#include "core/figure_cache.h"
#include "core/snapshot_paragraphs.h"
#include "core/snapshot_scratch.h"
#include "platform/byte_cursor.h"
#include "platform/files.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace wenlocke {
namespace {

// The form's name and version; a store of another version is built anew.
constexpr std::string_view kMagic = "WLPS";
// Parse refuses any other value before reading the body, so a change to the layout written below
// needs a new value here.
constexpr uint32_t kVersion = 1;

// Bits of the single flag byte in each snapshot entry; kAllFlags is their union, and a byte above
// it fails the parse.
constexpr uint8_t kKeyValid = 1;
constexpr uint8_t kUnreadable = 2;
constexpr uint8_t kPartial = 4;
constexpr uint8_t kAllFlags = 7;

// Bytes at least one entry of each table takes, so that a count is checked against what is left
// before anything is reserved for it.
constexpr size_t kTextEntry = 4;
// Paragraph: text id 4 plus format 8. Snapshot: stamp length 4, three 64-bit key fields 24, flags
// 1, id count 4. Deletion: four 64-bit fields 32 plus the id count 4.
constexpr size_t kParagraphEntry = 12;
constexpr size_t kSnapshotEntry = 4 + 24 + 1 + 4;
constexpr size_t kDeletionEntry = 32 + 4;
constexpr size_t kIdBytes = 4;

void PutU32(std::string& out, uint32_t value)
{
    // Lowest byte first, e.g. 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, uint64_t value)
{
    PutU32(out, uint32_t(value));
    PutU32(out, uint32_t(value >> 32));
}

uint64_t ReadU64(platform::ByteCursor& cursor)
{
    // The low half is read in its own statement, so the two reads happen in the order PutU64 wrote
    // them.
    const uint64_t low = cursor.ReadU32LE();
    return low | (uint64_t(cursor.ReadU32LE()) << 32);
}

// A count of entries of at least ENTRYBYTES each that the bytes left can hold; 0 and the
// cursor's error otherwise.
uint32_t ReadCount(platform::ByteCursor& cursor, size_t entryBytes)
{
    const uint32_t count = cursor.ReadU32LE();
    // Dividing instead of multiplying cannot overflow; e.g. with 10 bytes left and 4-byte entries,
    // at most 2 fit, so a count of 3 fails.
    if (cursor.Remaining() / entryBytes < count) {
        cursor.Fail();
        return 0;
    }
    return count;
}

std::vector<uint32_t> ReadIds(platform::ByteCursor& cursor, uint32_t limit)
{
    const uint32_t count = ReadCount(cursor, kIdBytes);
    std::vector<uint32_t> ids;
    ids.reserve(count);
    for (uint32_t i = 0; i < count && cursor.Ok(); ++i) {
        ids.push_back(cursor.ReadU32LE());
        // LIMIT is the number of entries the ids may refer to; an id at or past it fails the
        // cursor, which ends the loop and makes the caller reject the file.
        if (ids.back() >= limit)
            cursor.Fail();
    }
    return ids;
}

void PutIds(std::string& out, const std::vector<uint32_t>& ids)
{
    PutU32(out, uint32_t(ids.size()));
    for (uint32_t id : ids)
        PutU32(out, id);
}

// What one worker made of one snapshot file.
struct ReadSnapshot {
    StoredSnapshot stored;
    // Set only when this Update read and interned the file's paragraphs; it feeds m_lastParsed and
    // marks the store changed.
    bool parsed = false;
};

// Whether a file of SIZE and MTIME is taken as the one stored without being read: the file
// system's size and time are trusted, as a build tool trusts them.
bool SameFile(const StoredSnapshot& stored, uint64_t size, int64_t mtime)
{
    return stored.key.valid && stored.key.size == size && stored.key.mtimeNs == mtime;
}

} // namespace

// Every member is moved except the mutex, which cannot move, so each store keeps its own.
ParagraphStore::ParagraphStore(ParagraphStore&& other) noexcept
    : m_texts(std::move(other.m_texts)),
      m_textIds(std::move(other.m_textIds)),
      m_paragraphs(std::move(other.m_paragraphs)),
      m_paragraphIds(std::move(other.m_paragraphIds)),
      m_snapshots(std::move(other.m_snapshots)),
      m_deletions(std::move(other.m_deletions)),
      m_lastParsed(other.m_lastParsed),
      m_changed(other.m_changed)
{
}

ParagraphStore& ParagraphStore::operator=(ParagraphStore&& other) noexcept
{
    // The views in m_textIds point into the texts, which a deque moves without moving them.
    m_texts = std::move(other.m_texts);
    m_textIds = std::move(other.m_textIds);
    m_paragraphs = std::move(other.m_paragraphs);
    m_paragraphIds = std::move(other.m_paragraphIds);
    m_snapshots = std::move(other.m_snapshots);
    m_deletions = std::move(other.m_deletions);
    m_lastParsed = other.m_lastParsed;
    m_changed = other.m_changed;
    return *this;
}

uint32_t ParagraphStore::TextId(std::u16string_view text)
{
    const auto found = m_textIds.find(text);
    if (found != m_textIds.end())
        return found->second;
    // Ids are dense: the next id is the number of texts so far, so id i names m_texts[i].
    const auto id = static_cast<uint32_t>(m_texts.size());
    // The text is stored first and the map is keyed by a view of that stored copy, so each key
    // lives as long as its deque element.
    m_texts.emplace_back(text);
    m_textIds.emplace(m_texts.back(), id);
    return id;
}

uint32_t ParagraphStore::ParagraphId(uint32_t text, uint64_t format)
{
    const StoredParagraph paragraph{text, format};
    // Only a new pair is inserted; an existing pair keeps its first id, and the vector does not
    // grow.
    const auto [at, added] = m_paragraphIds.emplace(paragraph, static_cast<uint32_t>(m_paragraphs.size()));
    if (added)
        m_paragraphs.push_back(paragraph);
    return at->second;
}

std::vector<uint32_t> ParagraphStore::Intern(const SnapshotParagraphs& paragraphs)
{
    std::vector<uint32_t> ids;
    ids.reserve(paragraphs.Count());
    // Update's workers call this concurrently, so the lock guards both tables while the ids are
    // made.
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < paragraphs.Count(); ++i)
        ids.push_back(ParagraphId(TextId(paragraphs.Paragraph(i)), paragraphs.formats[i]));
    // Any interning marks the store for saving, even when every paragraph was already known.
    m_changed = true;
    return ids;
}

void ParagraphStore::AddSnapshot(StoredSnapshot snapshot)
{
    m_snapshots.push_back(std::move(snapshot));
    m_changed = true;
}

const std::vector<uint32_t>* ParagraphStore::FindDeletions(const ContentPair& pair) const
{
    const auto found = m_deletions.find(pair);
    return found == m_deletions.end() ? nullptr : &found->second;
}

void ParagraphStore::PutDeletions(const ContentPair& pair, std::vector<uint32_t> lines)
{
    // A second result for the same pair replaces the first.
    m_deletions[pair] = std::move(lines);
    m_changed = true;
}

bool ParagraphStore::Update(const std::vector<RowFile>& files, int threads, const StoreProgress& progress,
                            std::stop_token stop)
{
    // These pointers into m_snapshots stay valid until it is replaced at the end; with a repeated
    // stamp, the first entry wins because emplace does not overwrite.
    std::unordered_map<std::string, const StoredSnapshot*> byStamp;
    for (const StoredSnapshot& s : m_snapshots)
        byStamp.emplace(s.stamp, &s);
    std::vector<const RowFile*> rows;
    for (const RowFile& file : files)
        if (file.skip == RowSkip::None) // the same rows as StoredPaths
            rows.push_back(&file);
    // One slot per row, so each worker writes only the slots it claimed, and the rows keep their
    // order whatever order they finish in.
    std::vector<ReadSnapshot> made(rows.size());
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::mutex progressMutex;
    const auto work = [&] {
        // Each worker has its own scratch and byte buffer, reused from row to row.
        SnapshotScratch scratch;
        std::string bytes;
        // Each worker claims the next index with fetch_add; a stop request ends every worker after
        // its current row.
        for (size_t i = next.fetch_add(1); i < rows.size() && !stop.stop_requested(); i = next.fetch_add(1)) {
            ReadSnapshot& out = made[i];
            out.stored.stamp = rows[i]->stamp;
            const auto kept = byStamp.find(rows[i]->stamp);
            const StoredSnapshot* stored = kept == byStamp.end() ? nullptr : kept->second;
            std::error_code error;
            const uint64_t size = std::filesystem::file_size(rows[i]->path, error);
            const int64_t mtime = ModificationTime(rows[i]->path);
            // Same stamp, size and modification time take the stored entry without reading the
            // file; a failed file_size always leads to reading.
            if (stored && !error && SameFile(*stored, size, mtime)) {
                out.stored = *stored;
            } else {
                try {
                    platform::ReadWholeFile(rows[i]->path, bytes);
                    out.stored.key = KeyOfBytes(rows[i]->path, bytes);
                } catch (const std::exception&) {
                    out.stored.unreadable = true;
                }
                // The content is unchanged though the time moved: the stored paragraphs stay and
                // only the fresh key is taken, so the next Update can use the fast path.
                if (stored && out.stored.key.valid && stored->key.size == out.stored.key.size &&
                    stored->key.hash == out.stored.key.hash) {
                    const FileKey key = out.stored.key;
                    out.stored = *stored;
                    out.stored.key = key;
                } else if (out.stored.key.valid) {
                    const SnapshotParagraphs paragraphs = ReadSnapshotParagraphs(bytes, scratch);
                    out.stored.unreadable = paragraphs.unreadable;
                    out.stored.partial = paragraphs.partial;
                    out.stored.paragraphs = Intern(paragraphs);
                    out.parsed = true;
                }
            }
            // finished is computed before the lock is taken, so the callback calls are serialized
            // but may report counts out of order.
            const size_t finished = done.fetch_add(1) + 1;
            if (progress) {
                std::lock_guard lock(progressMutex);
                progress(finished, rows.size());
            }
        }
    };
    std::vector<std::jthread> workers;
    // The thread count is THREADS, at least 1 and at most the number of rows (1 with no rows);
    // e.g. 8 threads with 3 rows gives two jthreads plus the calling thread.
    const size_t count = std::clamp<size_t>(size_t(std::max(threads, 1)), 1, std::max<size_t>(rows.size(), 1));
    for (size_t t = 1; t < count; ++t)
        workers.emplace_back(work);
    work();
    // Clearing joins the jthreads, so every slot of made is filled before it is read.
    workers.clear();
    // A stop leaves m_snapshots and m_lastParsed as they were, although texts interned so far stay
    // in the store.
    if (stop.stop_requested())
        return false;
    std::vector<StoredSnapshot> snapshots;
    snapshots.reserve(made.size());
    m_lastParsed = 0;
    // The store counts as changed unless the list keeps its length and every entry was reused at
    // the same place with the same key and stamp.
    bool same = made.size() == m_snapshots.size();
    for (size_t i = 0; i < made.size(); ++i) {
        m_lastParsed += made[i].parsed ? 1 : 0;
        same = same && !made[i].parsed && made[i].stored.key == m_snapshots[i].key &&
               made[i].stored.stamp == m_snapshots[i].stamp;
        snapshots.push_back(std::move(made[i].stored));
    }
    m_changed = m_changed || !same;
    m_snapshots = std::move(snapshots);
    return true;
}

std::string ParagraphStore::Serialize() const
{
    // Layout: magic and version, then texts (unit count, UTF-16 units low byte first), paragraphs
    // (text id, format), snapshots (stamp, size, mtime, hash, flags, ids), deletions (four 64-bit
    // fields, line ids), then an XXH3 hash of everything before it.
    std::string out(kMagic);
    PutU32(out, kVersion);
    PutU32(out, uint32_t(m_texts.size()));
    // Texts and paragraphs are written in id order, which Parse relies on to give each one the
    // same id again.
    for (const std::u16string& text : m_texts) {
        PutU32(out, uint32_t(text.size()));
        for (char16_t unit : text) {
            out.push_back(char(unit & 0xFF));
            out.push_back(char(unit >> 8));
        }
    }
    PutU32(out, uint32_t(m_paragraphs.size()));
    for (const StoredParagraph& p : m_paragraphs) {
        PutU32(out, p.text);
        PutU64(out, p.format);
    }
    PutU32(out, uint32_t(m_snapshots.size()));
    for (const StoredSnapshot& s : m_snapshots) {
        PutU32(out, uint32_t(s.stamp.size()));
        out += s.stamp;
        PutU64(out, s.key.size);
        PutU64(out, uint64_t(s.key.mtimeNs));
        PutU64(out, s.key.hash);
        out.push_back(char((s.key.valid ? kKeyValid : 0) | (s.unreadable ? kUnreadable : 0) | (s.partial ? kPartial : 0)));
        PutIds(out, s.paragraphs);
    }
    PutU32(out, uint32_t(m_deletions.size()));
    for (const auto& [pair, lines] : m_deletions) {
        PutU64(out, pair.olderSize);
        PutU64(out, pair.olderHash);
        PutU64(out, pair.newerSize);
        PutU64(out, pair.newerHash);
        PutIds(out, lines);
    }
    PutU64(out, XXH3_64bits(out.data(), out.size()));
    return out;
}

std::optional<ParagraphStore> ParagraphStore::Parse(std::string_view bytes, std::string& reason, bool* versionMismatch)
{
    platform::ByteCursor cursor(bytes);
    if (cursor.Take(kMagic.size()) != kMagic) {
        reason = "不是本程序的缓存文件";
        return std::nullopt;
    }
    // versionMismatch is true only when a whole version number was read and it differs; a file cut
    // off inside the version counts as incomplete.
    if (cursor.ReadU32LE() != kVersion) {
        if (versionMismatch)
            *versionMismatch = cursor.Ok();
        reason = cursor.Ok() ? "版本不同" : "文件不完整";
        return std::nullopt;
    }
    // The 8-byte checksum must fit after the header before it is compared.
    if (bytes.size() < 8 + cursor.Position()) {
        reason = "文件不完整";
        return std::nullopt;
    }
    // The checksum covers every byte before its own eight, magic and version included.
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    platform::ByteCursor sum(bytes, body.size());
    if (ReadU64(sum) != XXH3_64bits(body.data(), body.size())) {
        reason = "校验和不符";
        return std::nullopt;
    }
    // Reading resumes after the version inside a view that excludes the checksum, so AtEnd below
    // means the body was used up exactly.
    cursor = platform::ByteCursor(body, cursor.Position());
    ParagraphStore store;
    const uint32_t texts = ReadCount(cursor, kTextEntry);
    for (uint32_t i = 0; i < texts && cursor.Ok(); ++i) {
        const uint32_t units = ReadCount(cursor, 2);
        const std::string_view raw = cursor.Take(size_t(units) * 2);
        std::u16string text(raw.size() / 2, u'\0');
        for (size_t u = 0; u < text.size(); ++u)
            text[u] = char16_t(uint8_t(raw[2 * u]) | (uint8_t(raw[2 * u + 1]) << 8));
        // Rebuilding the tables through TextId reproduces the ids in file order; a repeated text
        // would get its earlier id and fail here.
        if (store.TextId(text) != i)
            cursor.Fail(); // a text twice
    }
    const uint32_t paragraphs = ReadCount(cursor, kParagraphEntry);
    for (uint32_t i = 0; i < paragraphs && cursor.Ok(); ++i) {
        const uint32_t text = cursor.ReadU32LE();
        const uint64_t format = ReadU64(cursor);
        // A text id past the texts read, or a repeated (text, format) pair, fails.
        if (text >= texts || store.ParagraphId(text, format) != i)
            cursor.Fail();
    }
    const uint32_t snapshots = ReadCount(cursor, kSnapshotEntry);
    for (uint32_t i = 0; i < snapshots && cursor.Ok(); ++i) {
        StoredSnapshot s;
        // The stamp length is checked as a count of 1-byte entries against the bytes left.
        s.stamp = std::string(cursor.Take(ReadCount(cursor, 1)));
        s.key.size = ReadU64(cursor);
        s.key.mtimeNs = int64_t(ReadU64(cursor));
        s.key.hash = ReadU64(cursor);
        const uint8_t flags = cursor.ReadByte();
        if (flags > kAllFlags)
            cursor.Fail();
        s.key.valid = flags & kKeyValid;
        s.unreadable = flags & kUnreadable;
        s.partial = flags & kPartial;
        // Paragraph ids must be below the number of paragraphs read above.
        s.paragraphs = ReadIds(cursor, paragraphs);
        store.m_snapshots.push_back(std::move(s));
    }
    const uint32_t deletions = ReadCount(cursor, kDeletionEntry);
    for (uint32_t i = 0; i < deletions && cursor.Ok(); ++i) {
        ContentPair pair;
        pair.olderSize = ReadU64(cursor);
        pair.olderHash = ReadU64(cursor);
        pair.newerSize = ReadU64(cursor);
        pair.newerHash = ReadU64(cursor);
        // Deleted line ids have no bound but the 32-bit range; a repeated pair keeps the later
        // list.
        store.m_deletions[pair] = ReadIds(cursor, UINT32_MAX);
    }
    // Any failed check or trailing byte rejects the whole file; a partly read store is never
    // returned.
    if (!cursor.Ok() || !cursor.AtEnd()) {
        reason = "内容无法识别";
        return std::nullopt;
    }
    return store;
}

// The same filter and order Update uses, so paths[i] belongs to the store's snapshot i.
std::vector<std::string> StoredPaths(const std::vector<RowFile>& files)
{
    std::vector<std::string> paths;
    for (const RowFile& file : files)
        if (file.skip == RowSkip::None)
            paths.push_back(file.path);
    return paths;
}

std::string ParagraphStoreFile(const std::string& folder, const std::string& snapshotDir)
{
    const std::string absolute = platform::AbsolutePath(snapshotDir);
    // The file is named after the decimal XXH3 hash of the snapshot folder's absolute path; FOLDER
    // is joined as it stands, so it must end with a separator.
    return folder + "paragraphs-" + std::to_string(XXH3_64bits(absolute.data(), absolute.size())) + ".bin";
}

ParagraphStore LoadParagraphStore(const std::string& file, std::string& complaint)
{
    // With no file name or no file yet, the result is an empty store with no complaint and no
    // changed mark.
    if (file.empty() || !platform::FileExists(file))
        return {};
    std::string bytes;
    std::string reason;
    try {
        bytes = platform::ReadWholeFile(file);
    } catch (const std::exception& error) {
        reason = error.what();
    }
    bool otherVersion = false;
    std::optional<ParagraphStore> store;
    if (reason.empty())
        store = ParagraphStore::Parse(bytes, reason, &otherVersion);
    if (store)
        return std::move(*store);
    // A store of another version is dropped without a complaint and rebuilt; any other failure is
    // reported through COMPLAINT.
    if (!otherVersion)
        complaint = "已忽略缓存文件 " + file + "：" + reason;
    ParagraphStore empty;
    empty.MarkChanged(); // written anew at the next save
    return empty;
}

bool SaveParagraphStore(const std::string& file, ParagraphStore& store)
{
    // An empty file name or an unchanged store needs no write and counts as success.
    if (file.empty() || !store.Changed())
        return true;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    // On failure the store stays marked changed, so a later save tries again.
    if (error || !platform::WriteUserFile(file, store.Serialize(), true).Ok())
        return false;
    store.MarkSaved();
    return true;
}

} // namespace wenlocke
