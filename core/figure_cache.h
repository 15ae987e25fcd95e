// The per-user cache of change figures, so that a notebook opened again shows them at once.
// One file per snapshot folder under $XDG_CACHE_HOME/wenlocke/ (else ~/.cache/wenlocke/); an
// entry is keyed by both files' sizes, times and hashes, so an edited or replaced snapshot never
// gets another's figures. The file ends with a checksum line: a damaged, cut or foreign file is
// refused whole and rebuilt, never trusted in part. Nothing is written into the data folder.
#pragma once

#include "core/change_figures.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace wenlocke {

// The key of one row's figures: the snapshot before it (invalid for the oldest) and its own.
struct PairKey {
    FileKey older;
    FileKey newer;
    friend auto operator<=>(const PairKey& a, const PairKey& b)
    {
        return std::tie(a.older.size, a.older.mtimeNs, a.older.hash, a.older.valid, a.newer.size, a.newer.mtimeNs,
                        a.newer.hash, a.newer.valid) <=>
               std::tie(b.older.size, b.older.mtimeNs, b.older.hash, b.older.valid, b.newer.size, b.newer.mtimeNs,
                        b.newer.hash, b.newer.valid);
    }
    friend bool operator==(const PairKey&, const PairKey&) = default;
};

// The cache folder from XDGCACHEHOME and HOME as the environment gives them (either may be
// empty); empty when neither names one.
std::string FigureCacheFolder(std::string_view xdgCacheHome, std::string_view home);
// The same from the process's environment.
std::string FigureCacheFolder();
// The cache file for SNAPSHOTDIR inside FOLDER (named by a hash of the folder's absolute path).
std::string FigureCacheFile(const std::string& folder, const std::string& snapshotDir);

// The cache file's text for ENTRIES, and back. Parsing refuses anything but a whole file this
// program wrote: the reason goes to REASON (Chinese, for the stderr line).
std::string FormatFigureCache(const std::map<PairKey, ChangeFigures>& entries);
std::optional<std::map<PairKey, ChangeFigures>> ParseFigureCache(std::string_view text, std::string& reason);

// One cache file, shared by the threads that compute a notebook's figures.
class FigureCache {
public:
    // FILE empty: nothing is read or written (no cache folder).
    explicit FigureCache(std::string file);

    // Reads the file; a missing file is an empty cache. A refused file gives false and its line
    // for stderr in COMPLAINT ("已忽略缓存文件 PATH：REASON"); the cache then starts empty.
    bool Load(std::string& complaint);
    std::optional<ChangeFigures> Find(const PairKey& key) const;
    // The key an entry holds for a file of SIZE bytes changed at MTIMENS, when exactly one
    // content is known for them: a file whose size and time are unchanged need not be read to be
    // known, as build tools trust them. Times in whole seconds (a file system that keeps no
    // finer ones) are never trusted: a file rewritten within the second would keep its time.
    std::optional<FileKey> KnownKey(uint64_t size, int64_t mtimeNs) const;
    void Put(const PairKey& key, const ChangeFigures& figures);
    // Writes the entries when some were added since the last load or save. False when the
    // folder or the file cannot be written: the figures stay uncached.
    bool Save();

private:
    std::string m_file;
    mutable std::mutex m_mutex;
    std::map<PairKey, ChangeFigures> m_entries;
    // Each file's size and time to its content's hash, from the entries' keys; nothing where two
    // contents share them.
    std::map<std::pair<uint64_t, int64_t>, std::optional<uint64_t>> m_known;
    bool m_changed = false;

    void Know(const FileKey& key);
};

} // namespace wenlocke
