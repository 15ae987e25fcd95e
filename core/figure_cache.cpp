/*
 * Keeps change figures for pairs of snapshot files in a text file with three parts: a header line,
 * one line of 13 numbers per entry, and an "end COUNT CHECKSUM" line whose XXH3 checksum covers
 * everything before it. FormatFigureCache and ParseFigureCache convert between that text and an
 * ordered map. FigureCache guards the map with a mutex, so worker threads can call Find, Put and
 * KnownKey while Load and Save handle the file. Load clears everything, so it comes first. Save
 * writes only after Load or Put marked a change. m_known is rebuilt from every key so that
 * KnownKey can give a file's hash from its size and time.
 */
#include "core/figure_cache.h"

#include "core/user_folders.h"

#include "platform/files.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace wenlocke {
namespace {

// Version 1 counted a save that changed formatting alone as unchanged ("same"); version 2 did
// not count non-text items; version 3 did not tell a change of spaces alone; version 4 kept
// files' times on the C++ library's file clock, whose epoch is not 1970's.
constexpr std::string_view kHeader = "wenlocke change figures 5\n";
constexpr std::string_view kAnyVersion = "wenlocke change figures ";
constexpr std::string_view kEnd = "end ";
// Two keys of four numbers each, then five figure numbers: 4 + 4 + 5 = 13.
constexpr int kFieldsPerEntry = 13;

constexpr uint64_t kSame = 1;
constexpr uint64_t kFormatOnly = 2;
constexpr uint64_t kPartial = 4;
constexpr uint64_t kUnreadable = 8;
constexpr uint64_t kUnknownSize = 16;
constexpr uint64_t kOldest = 32;
constexpr uint64_t kSpaceOnly = 64;
// All seven flag bits together; ParseEntry refuses any flags value above it.
constexpr uint64_t kAllFlags = 127;

uint64_t FlagsOf(const ChangeFigures& f)
{
    return (f.same ? kSame : 0) | (f.formatOnly ? kFormatOnly : 0) | (f.partial ? kPartial : 0) |
           (f.unreadable ? kUnreadable : 0) | (f.unknownSize ? kUnknownSize : 0) | (f.oldest ? kOldest : 0) | (f.spaceOnly ? kSpaceOnly : 0);
}

// From the numbers of an entry: characters, items, flags.
ChangeFigures FiguresOf(const std::vector<int64_t>& n, size_t at)
{
    // Same order as FormatFigureCache writes: inserted, deleted, insertedItems, deletedItems, then
    // flags.
    const uint64_t flags = uint64_t(n[at + 4]);
    return {uint64_t(n[at]),
            uint64_t(n[at + 1]),
            uint64_t(n[at + 2]),
            uint64_t(n[at + 3]),
            bool(flags & kSame),
            bool(flags & kFormatOnly),
            bool(flags & kPartial),
            bool(flags & kUnreadable),
            bool(flags & kUnknownSize),
            bool(flags & kOldest),
            bool(flags & kSpaceOnly)};
}

void AppendKey(std::string& out, const FileKey& key)
{
    // Valid, size, time, hash, each followed by a space; KeyFrom reads them back in this order.
    out += std::to_string(key.valid ? 1 : 0) + ' ' + std::to_string(key.size) + ' ' + std::to_string(key.mtimeNs) +
           ' ' + std::to_string(key.hash) + ' ';
}

std::string Checksum(std::string_view text)
{
    return std::to_string(XXH3_64bits(text.data(), text.size()));
}

// Whole decimal numbers separated by single spaces, nothing else, into NUMBERS (whose room is
// used again line after line); false on any other byte.
bool ReadNumbers(std::string_view line, std::vector<int64_t>& numbers)
{
    numbers.clear();
    size_t pos = 0;
    // The <= reads the piece after the last space too. "12 -5" gives 12 and -5, while an empty
    // line, a doubled space or a trailing space yields an empty piece and fails.
    while (pos <= line.size()) {
        const size_t end = std::min(line.find(' ', pos), line.size());
        // Times before 1970 are negative; everything else is unsigned.
        const bool negative = end > pos && line[pos] == '-';
        uint64_t value = 0;
        const auto [ptr, error] = std::from_chars(line.data() + pos + (negative ? 1 : 0), line.data() + end, value);
        // Refuses overflow, stray bytes after the digits, an empty piece, and a lone "-". The
        // INT64_MAX bound keeps a negative value's magnitude within int64_t.
        if (error != std::errc() || ptr != line.data() + end || end == pos + (negative ? 1 : 0) ||
            (negative && value > uint64_t(INT64_MAX)))
            return false;
        numbers.push_back(negative ? -int64_t(value) : int64_t(value));
        pos = end + 1;
    }
    return true;
}

std::optional<std::vector<int64_t>> Numbers(std::string_view line)
{
    std::vector<int64_t> numbers;
    if (!ReadNumbers(line, numbers))
        return std::nullopt;
    return numbers;
}

std::optional<FileKey> KeyFrom(const std::vector<int64_t>& n, size_t at)
{
    // The first number is the valid flag, and a value above 1 refuses the entry.
    if (n[at] > 1)
        return std::nullopt;
    return FileKey{uint64_t(n[at + 1]), n[at + 2], uint64_t(n[at + 3]), n[at] == 1};
}

// One entry line into ENTRIES, with N as room for its numbers; false when it is not one this
// program writes. The file lists its entries in order, so each goes in at the end at once.
bool ParseEntry(std::string_view line, std::vector<int64_t>& n, std::map<PairKey, ChangeFigures>& entries)
{
    // n[12] is the flags field.
    if (!ReadNumbers(line, n) || n.size() != kFieldsPerEntry || uint64_t(n[12]) > kAllFlags)
        return false;
    const auto older = KeyFrom(n, 0);
    const auto newer = KeyFrom(n, 4);
    if (!older || !newer)
        return false;
    // insert_or_assign means a repeated key keeps the figures of its last line.
    entries.insert_or_assign(entries.end(), PairKey{*older, *newer}, FiguresOf(n, 8));
    return true;
}

} // namespace

std::string FigureCacheFolder(std::string_view xdgCacheHome, std::string_view home)
{
    return UserFolder(xdgCacheHome, home, ".cache");
}

std::string FigureCacheFolder()
{
    return UserFolder("XDG_CACHE_HOME", ".cache");
}

std::string FigureCacheFile(const std::string& folder, const std::string& snapshotDir)
{
    const std::string absolute = platform::AbsolutePath(snapshotDir);
    // FOLDER is joined with no separator added, so it must end in one. Hashing the absolute path
    // lets different relative spellings of one folder share a cache file.
    return folder + "figures-" + std::to_string(XXH3_64bits(absolute.data(), absolute.size())) + ".txt";
}

std::string FormatFigureCache(const std::map<PairKey, ChangeFigures>& entries)
{
    std::string out(kHeader);
    for (const auto& [key, figures] : entries) {
        AppendKey(out, key.older);
        AppendKey(out, key.newer);
        out += std::to_string(figures.inserted) + ' ' + std::to_string(figures.deleted) + ' ' +
               std::to_string(figures.insertedItems) + ' ' + std::to_string(figures.deletedItems) + ' ' +
               std::to_string(FlagsOf(figures)) + '\n';
    }
    const std::string sum = Checksum(out);
    // The checksum covers the header and every entry line but not the trailer; COUNT is the number
    // of entries.
    return out + std::string(kEnd) + std::to_string(entries.size()) + ' ' + sum + '\n';
}

std::optional<std::map<PairKey, ChangeFigures>> ParseFigureCache(std::string_view text, std::string& reason)
{
    if (!text.starts_with(kHeader)) {
        reason = "不是本程序的缓存文件";
        return std::nullopt;
    }
    // Finds the newline before the final one, where the trailer line starts. In "H\nA\nend 1 9\n"
    // it is the newline after A.
    const size_t endLine = text.size() < 2 ? std::string_view::npos : text.rfind('\n', text.size() - 2);
    // endLine + 1 below the header's size would put the trailer inside the header.
    if (!text.ends_with('\n') || endLine == std::string_view::npos || endLine + 1 < kHeader.size() ||
        !text.substr(endLine + 1).starts_with(kEnd)) {
        reason = "文件不完整";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, endLine + 1);
    // Strips "end " and the final newline, so "end 3 123\n" leaves "3 123".
    const auto trailer = Numbers(text.substr(endLine + 1 + kEnd.size(), text.size() - endLine - 2 - kEnd.size()));
    if (!trailer || trailer->size() != 2 || std::to_string(uint64_t((*trailer)[1])) != Checksum(body)) {
        reason = "校验和不符";
        return std::nullopt;
    }
    std::map<PairKey, ChangeFigures> entries;
    std::vector<int64_t> numbers;
    size_t lines = 0;
    for (size_t pos = kHeader.size(); pos < body.size(); ++lines) {
        // The body ends in a newline, so find always succeeds here.
        const size_t end = body.find('\n', pos);
        if (!ParseEntry(body.substr(pos, end - pos), numbers, entries)) {
            reason = "第 " + std::to_string(lines + 2) + " 行无法识别";
            return std::nullopt;
        }
        pos = end + 1;
    }
    // A matching checksum is not enough: the entry count must agree as well.
    if (uint64_t((*trailer)[0]) != lines) {
        reason = "条目数不符";
        return std::nullopt;
    }
    return entries;
}

FigureCache::FigureCache(std::string file) : m_file(std::move(file)) {}

bool FigureCache::Load(std::string& complaint)
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_known.clear();
    m_changed = false;
    // No file name, or no file yet, is an empty cache and a success.
    if (m_file.empty() || !platform::FileExists(m_file))
        return true;
    std::string text;
    std::string reason;
    try {
        // A read error becomes the reason and is reported like a parse failure.
        text = platform::ReadWholeFile(m_file);
    } catch (const std::exception& error) {
        reason = error.what();
    }
    // Another version's figures are not wrong but counted otherwise: dropped without a word and
    // written anew.
    if (reason.empty() && text.starts_with(kAnyVersion) && !text.starts_with(kHeader)) {
        // Marked changed so that the next Save rewrites the file in the current format even with
        // no new entries.
        m_changed = true;
        return true;
    }
    std::optional<std::map<PairKey, ChangeFigures>> entries;
    if (reason.empty())
        entries = ParseFigureCache(text, reason);
    if (!entries) {
        complaint = "已忽略缓存文件 " + m_file + "：" + reason;
        m_changed = true; // written anew at the next save
        return false;
    }
    m_entries = std::move(*entries);
    // Rebuilds the size-and-time index from every loaded key.
    for (const auto& [key, figures] : m_entries) {
        Know(key.older);
        Know(key.newer);
    }
    return true;
}

void FigureCache::Know(const FileKey& key)
{
    if (!key.valid)
        return;
    // The first key seen for a size and time records its hash. A different hash for the same pair
    // clears it for good: sizes 100 at time T with hashes 7 and 9 give nothing. try_emplace never
    // refills a cleared slot.
    const auto [at, added] = m_known.try_emplace({key.size, key.mtimeNs}, key.hash);
    if (!added && at->second != key.hash)
        at->second.reset();
}

std::optional<FileKey> FigureCache::KnownKey(uint64_t size, int64_t mtimeNs) const
{
    constexpr int64_t kSecond = 1'000'000'000;
    // Checked before locking, as it needs no shared state.
    if (mtimeNs % kSecond == 0)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    const auto found = m_known.find({size, mtimeNs});
    if (found == m_known.end() || !found->second)
        return std::nullopt;
    return FileKey{size, mtimeNs, *found->second, true};
}

std::optional<ChangeFigures> FigureCache::Find(const PairKey& key) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second;
}

void FigureCache::Put(const PairKey& key, const ChangeFigures& figures)
{
    std::lock_guard lock(m_mutex);
    auto& entry = m_entries[key];
    // Once set, the flag stays set until Save; storing figures equal to the current ones leaves it
    // alone.
    m_changed = m_changed || !(entry == figures);
    entry = figures;
    Know(key.older);
    Know(key.newer);
}

bool FigureCache::Save()
{
    std::unique_lock lock(m_mutex);
    if (m_file.empty() || !m_changed)
        return true;
    // The text is formatted under the lock and written after unlocking, so other threads are not
    // held up by file I/O. A Put made during the write sets m_changed again for the next Save.
    const std::string text = FormatFigureCache(m_entries);
    m_changed = false;
    lock.unlock();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_file).parent_path(), error);
    if (error)
        return false;
    return platform::WriteUserFile(m_file, text, true).Ok();
}

} // namespace wenlocke
