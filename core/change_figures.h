// How much each save changed: the figures the snapshot list shows beside a row and
// `wenlocke-cli log` prints, counted exactly as `wenlocke-cli diff` counts one pair, so that the
// two never disagree. Reading and comparing happen here, without a window; the window only asks
// for rows and draws what comes back.
#pragma once

#include "core/snapshot_document.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace wenlocke {

// A snapshot file as far as telling it apart from another goes: its size, its modification time
// and a hash of its bytes. A file that cannot be read has no key.
struct FileKey {
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    uint64_t hash = 0;
    bool valid = false;
    friend bool operator==(const FileKey&, const FileKey&) = default;
};

// The change from the snapshot saved before a row to the row's own.
struct ChangeFigures {
    uint64_t inserted = 0; // characters, as diff's "inserted"; the whole text for the oldest row
    uint64_t deleted = 0;
    // Non-text items (pictures, tables, lines, list markers...) inserted and deleted, counted
    // as the comparison label counts them.
    uint64_t insertedItems = 0;
    uint64_t deletedItems = 0;
    bool same = false;         // no change of any kind is listed (text, item, move or formatting)
    bool formatOnly = false;   // no text or item changed but the bytes did: formatting (or hidden data)
    bool partial = false;      // one side was read only in part; what was read is compared
    bool unreadable = false;   // this snapshot could not be read at all
    bool unknownSize = false;  // the one before could not be read: a change of unknown size
    bool oldest = false;       // nothing before it: INSERTED is its size
    bool spaceOnly = false;    // text changed in spaces and tabs alone
    friend bool operator==(const ChangeFigures&, const ChangeFigures&) = default;
};

class FigureCache;

// One snapshot read for comparing: its bytes' key and, parsed only when a comparison needs it,
// the document. A file that is not RVF at all (nothing could be read from it) counts as
// unreadable, like one that cannot be opened.
class FigureSnapshot {
public:
    // KNOWN (may be null) may know the key of the file's size and time: the file is then read
    // only when a comparison needs its document.
    explicit FigureSnapshot(std::string path, const FigureCache* known = nullptr);
    ~FigureSnapshot();

    const std::string& Path() const { return m_path; }
    const FileKey& Key() const { return m_key; }
    bool Unreadable();
    bool Partial();
    // The document, parsed on first use; null when unreadable.
    const SnapshotDocument* Document();

private:
    void Parse();

    std::string m_path;
    std::string m_bytes;
    FileKey m_key;
    std::unique_ptr<SnapshotDocument> m_doc;
    bool m_parsed = false;
    bool m_partial = false;
    bool m_unread = false; // the key came from the cache; the bytes are read on first use
};

// The figures of NEWER against OLDER (null for the oldest snapshot). Neighbours with the same
// bytes are told apart by key alone, without parsing either.
ChangeFigures FigurePair(FigureSnapshot* older, FigureSnapshot& newer);

// The key of the file at PATH (reads it whole); invalid when it cannot be read.
FileKey KeyOfFile(const std::string& path);
// The key of BYTES, read from the file at PATH.
FileKey KeyOfBytes(const std::string& path, std::string_view bytes);
// The modification time a key of the file at PATH holds; 0 when it cannot be had.
int64_t ModificationTime(const std::string& path);

} // namespace wenlocke
