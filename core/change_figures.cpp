#include "core/change_figures.h"

#include "platform/files.h"
#include "vellum/compare/marked_text.h"
#include "vellum/rvf/rv_memory_stream.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace wenlocke {
namespace {

int64_t ModificationTime(const std::string& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return 0;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

FileKey KeyOfBytes(const std::string& path, std::string_view bytes)
{
    return {bytes.size(), ModificationTime(path), XXH3_64bits(bytes.data(), bytes.size()), true};
}

bool ReadBytes(const std::string& path, std::string& bytes)
{
    try {
        bytes = platform::ReadWholeFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Counts as diff does: the list of changes decides "same", the comparison the characters.
ChangeFigures Compare(const SnapshotDocument& older, const SnapshotDocument& newer)
{
    const auto comparison = vellum::compare::CompareDocuments(older.Data, newer.Data);
    ChangeFigures figures;
    figures.inserted = comparison->InsertedChars();
    figures.deleted = comparison->DeletedChars();
    figures.same = vellum::compare::ListChanges(*comparison).empty();
    figures.partial = !comparison->olderComplete || !comparison->newerComplete;
    return figures;
}

} // namespace

FigureSnapshot::FigureSnapshot(std::string path) : m_path(std::move(path))
{
    if (ReadBytes(m_path, m_bytes))
        m_key = KeyOfBytes(m_path, m_bytes);
}

FigureSnapshot::~FigureSnapshot() = default;

void FigureSnapshot::Parse()
{
    if (m_parsed)
        return;
    m_parsed = true;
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
    const SnapshotDocument empty;
    figures = Compare(older ? *older->Document() : empty, *newer.Document());
    figures.oldest = !older;
    figures.partial = figures.partial || newer.Partial() || (older && older->Partial());
    figures.formatOnly = figures.same && older;
    return figures;
}

FileKey KeyOfFile(const std::string& path)
{
    std::string bytes;
    return ReadBytes(path, bytes) ? KeyOfBytes(path, bytes) : FileKey{};
}

} // namespace wenlocke
