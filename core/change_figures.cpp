#include "core/change_figures.h"

#include "core/figure_cache.h"
#include "core/snapshot_comparison.h"
#include "platform/files.h"
#include "vellum/rvf/rv_memory_stream.h"

#define XXH_INLINE_ALL
#include <xxhash.h>


namespace wenlocke {

int64_t ModificationTime(const std::string& path)
{
    const std::optional<platform::FileStamp> stamp = platform::StampOfFile(path);
    return stamp ? stamp->mtimeNs : 0;
}

FileKey KeyOfBytes(const std::string& path, std::string_view bytes)
{
    return {bytes.size(), ModificationTime(path), XXH3_64bits(bytes.data(), bytes.size()), true};
}

namespace {

bool ReadBytes(const std::string& path, std::string& bytes)
{
    try {
        bytes = platform::ReadWholeFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// NEWER against OLDER (an empty document for the oldest snapshot) through the one comparison.
// Neighbours come here only when their bytes differ, so a save that changed no text and no item
// changed formatting, listed or not (paragraph spacing, hidden data): 仅格式.
ChangeFigures Compare(FigureSnapshot* older, FigureSnapshot& newer)
{
    const SnapshotDocument empty;
    const SnapshotComparison comparison({older ? *older->Document() : empty, older && older->Partial()},
                                        {*newer.Document(), newer.Partial()});
    const ComparisonSummary& summary = comparison.Summary();
    ChangeFigures figures;
    figures.inserted = summary.inserted;
    figures.deleted = summary.deleted;
    figures.insertedItems = summary.insertedItems;
    figures.deletedItems = summary.deletedItems;
    figures.same = summary.same;
    figures.formatOnly = older && (summary.same || summary.formatOnly);
    figures.spaceOnly = older && summary.spaceOnly;
    figures.partial = summary.Partial();
    figures.oldest = !older;
    return figures;
}

} // namespace

FigureSnapshot::FigureSnapshot(std::string path, const FigureCache* known) : m_path(std::move(path))
{
    const std::optional<platform::FileStamp> stamp = known ? platform::StampOfFile(m_path) : std::nullopt;
    if (stamp) {
        if (const std::optional<FileKey> key = known->KnownKey(stamp->size, stamp->mtimeNs)) {
            m_key = *key;
            m_unread = true;
            return;
        }
    }
    if (ReadBytes(m_path, m_bytes))
        m_key = KeyOfBytes(m_path, m_bytes);
}

FigureSnapshot::~FigureSnapshot() = default;

void FigureSnapshot::Parse()
{
    if (m_parsed)
        return;
    m_parsed = true;
    // A file changed since its size and time were looked at is taken as it is now.
    if (m_unread)
        m_key = ReadBytes(m_path, m_bytes) ? KeyOfBytes(m_path, m_bytes) : FileKey{};
    if (!m_key.valid)
        return;
    auto doc = std::make_unique<SnapshotDocument>();
    vellum::TRVMemoryStream stream(std::move(m_bytes));
    m_bytes = {};
    m_partial = !OpenSnapshot(*doc, stream);
    // Bytes that gave not one item are not a snapshot read in part but no snapshot at all.
    if (m_partial && doc->Data.CountItems() == 0)
        return;
    m_doc = std::move(doc);
}

bool FigureSnapshot::Unreadable()
{
    Parse();
    return !m_doc;
}

bool FigureSnapshot::Partial()
{
    Parse();
    return m_partial;
}

const SnapshotDocument* FigureSnapshot::Document()
{
    Parse();
    return m_doc.get();
}

ChangeFigures FigurePair(FigureSnapshot* older, FigureSnapshot& newer)
{
    ChangeFigures figures;
    if (older && older->Key().valid && older->Key().size == newer.Key().size && older->Key().hash == newer.Key().hash) {
        figures.same = true;
        return figures;
    }
    if (newer.Unreadable()) {
        figures.unreadable = true;
        return figures;
    }
    if (older && older->Unreadable()) {
        figures.unknownSize = true;
        figures.partial = newer.Partial();
        return figures;
    }
    // The oldest snapshot counts against an empty document: all of its text is inserted.
    return Compare(older, newer);
}

FileKey KeyOfFile(const std::string& path)
{
    std::string bytes;
    return ReadBytes(path, bytes) ? KeyOfBytes(path, bytes) : FileKey{};
}

} // namespace wenlocke
