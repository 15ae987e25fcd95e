// A notebook's paragraph store: every distinct paragraph text once, every distinct pair of a text
// and its formatting once, and each snapshot as the list of its paragraphs, so that questions
// about the whole history (how old a paragraph is, which text was lost) are answered without
// reading the snapshots again. A new save costs one snapshot read.
//
// It lives in the per-user cache beside the change figures (figure_cache.h), one file per
// snapshot folder, never in the data folder: a binary form of our own that ends with a checksum,
// so that a damaged, cut or foreign file is refused whole and the store built anew. A snapshot is
// keyed by its file's size, time and hash: a file whose size and time are the ones stored is
// taken as stored without being read; any other is read, and parsed again unless its hash is the
// one stored.
#pragma once

#include "core/catalog.h"
#include "core/change_figures.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace wenlocke {

struct SnapshotParagraphs;

struct StoredParagraph {
    uint32_t text = 0;
    uint64_t format = 0;
    friend bool operator==(const StoredParagraph&, const StoredParagraph&) = default;
};

struct StoredSnapshot {
    std::string stamp; // the row's, UTF-8
    FileKey key;       // invalid when the file could not be read
    bool unreadable = false; // nothing could be read: no paragraphs
    bool partial = false;    // read up to where its bytes break off
    std::vector<uint32_t> paragraphs; // into ParagraphStore::Paragraphs(), in document order
};

// Two snapshots' contents, by size and hash: the key of what a comparison of them found.
struct ContentPair {
    uint64_t olderSize = 0;
    uint64_t olderHash = 0;
    uint64_t newerSize = 0;
    uint64_t newerHash = 0;
    friend auto operator<=>(const ContentPair&, const ContentPair&) = default;
};

// Called after each snapshot an update has dealt with: how many of how many.
using StoreProgress = std::function<void(size_t done, size_t total)>;

class ParagraphStore {
public:
    ParagraphStore() = default;
    ParagraphStore(ParagraphStore&& other) noexcept;
    ParagraphStore& operator=(ParagraphStore&& other) noexcept;
    ParagraphStore(const ParagraphStore&) = delete;
    ParagraphStore& operator=(const ParagraphStore&) = delete;

    size_t TextCount() const { return m_texts.size(); }
    std::u16string_view Text(uint32_t id) const { return m_texts[id]; }
    const std::vector<StoredParagraph>& Paragraphs() const { return m_paragraphs; }
    const std::vector<StoredSnapshot>& Snapshots() const { return m_snapshots; }

    // Brings the snapshots in line with FILES (a notebook's rows, oldest first, as
    // SnapshotRowFiles gives them; rows that stand for no file of their own are left out),
    // reading on up to THREADS workers. False when STOP came first: the store is then as before.
    bool Update(const std::vector<RowFile>& files, int threads, const StoreProgress& progress = {},
                std::stop_token stop = {});
    // Snapshots the last Update read and parsed (the others were taken as stored).
    size_t LastParsed() const { return m_lastParsed; }

    // The ids of PARAGRAPHS, added where new.
    std::vector<uint32_t> Intern(const SnapshotParagraphs& paragraphs);
    // Appends a snapshot as it is (tests and the reader of the file).
    void AddSnapshot(StoredSnapshot snapshot);

    // What the comparison of two snapshots found deleted whole (lines of the older one), kept
    // for the next question about lost text.
    const std::vector<uint32_t>* FindDeletions(const ContentPair& pair) const;
    void PutDeletions(const ContentPair& pair, std::vector<uint32_t> lines);

    // Changed since it was read or last written.
    bool Changed() const { return m_changed; }
    void MarkSaved() { m_changed = false; }
    void MarkChanged() { m_changed = true; }

    // The file's bytes, and back; parsing refuses anything but a whole file this program wrote
    // (the reason, Chinese, in REASON). Another version of the form gives VERSIONMISMATCH.
    std::string Serialize() const;
    static std::optional<ParagraphStore> Parse(std::string_view bytes, std::string& reason,
                                               bool* versionMismatch = nullptr);

private:
    uint32_t TextId(std::u16string_view text);
    uint32_t ParagraphId(uint32_t text, uint64_t format);
    struct ParagraphHash {
        size_t operator()(const StoredParagraph& p) const { return std::hash<uint64_t>()(p.format * 31 + p.text); }
    };

    std::deque<std::u16string> m_texts; // a deque keeps each text in place for the views below
    std::unordered_map<std::u16string_view, uint32_t> m_textIds;
    std::vector<StoredParagraph> m_paragraphs;
    std::unordered_map<StoredParagraph, uint32_t, ParagraphHash> m_paragraphIds;
    std::vector<StoredSnapshot> m_snapshots;
    std::map<ContentPair, std::vector<uint32_t>> m_deletions;
    size_t m_lastParsed = 0;
    bool m_changed = false;
    std::mutex m_mutex; // interning from several workers
};

// The paths of the rows of FILES that Update keeps a snapshot for, in the store's order.
std::vector<std::string> StoredPaths(const std::vector<RowFile>& files);

// The store file for SNAPSHOTDIR inside the cache folder FOLDER (FigureCacheFolder()).
std::string ParagraphStoreFile(const std::string& folder, const std::string& snapshotDir);

// The store kept in FILE; empty when there is none. A refused file gives an empty store and its
// line for stderr in COMPLAINT ("已忽略缓存文件 PATH：REASON"); another version is dropped
// without a word. Either way the store is written anew at the next save.
ParagraphStore LoadParagraphStore(const std::string& file, std::string& complaint);
// Writes STORE to FILE when it changed; false when the folder or the file cannot be written.
bool SaveParagraphStore(const std::string& file, ParagraphStore& store);

} // namespace wenlocke
