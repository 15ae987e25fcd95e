/*
 * Gives each notebook row its figures by pairing its snapshot with that of the nearest earlier row
 * whose skip is None, and reads and fills the optional cache. The walker holds two snapshot slots
 * together with the rows they were read for. Snapshot replaces the slot that does not hold the row
 * the same comparison also needs, so walking rows newest first reuses each older snapshot as the
 * next row's newer one.
 */
#include "core/notebook_figures.h"

namespace wenlocke {

FigureWalker::FigureWalker(const std::vector<RowFile>& files, FigureCache* cache) : m_files(files), m_cache(cache) {}

FigureWalker::~FigureWalker() = default;

std::optional<size_t> FigureWalker::PreviousRow(size_t index) const
{
    // The post-decrement tests the old value, so index 0 gives none and the loop visits index-1
    // down to 0.
    while (index-- > 0) {
        if (m_files[index].skip == RowSkip::None)
            return index;
    }
    return std::nullopt;
}

FigureSnapshot& FigureWalker::Snapshot(size_t index, size_t other)
{
    for (int i = 0; i < 2; ++i) {
        if (m_keptRow[i] == index)
            return *m_kept[i];
    }
    // The snapshot the same comparison needs stays.
    const int slot = m_keptRow[0] == other ? 1 : 0;
    m_kept[slot] = std::make_unique<FigureSnapshot>(m_files[index].path, m_cache);
    m_keptRow[slot] = index;
    return *m_kept[slot];
}

ChangeFigures FigureWalker::Row(size_t index)
{
    if (m_files[index].skip != RowSkip::None) {
        ChangeFigures figures;
        figures.unreadable = true;
        return figures;
    }
    const std::optional<size_t> previous = PreviousRow(index);
    FigureSnapshot& newer = Snapshot(index, previous.value_or(size_t(-1)));
    FigureSnapshot* older = previous ? &Snapshot(*previous, index) : nullptr;
    const PairKey key{older ? older->Key() : FileKey{}, newer.Key()};
    // The cache is used only when every key involved is valid; a missing older side counts as
    // valid and contributes an empty key.
    if (m_cache && newer.Key().valid && (!older || older->Key().valid)) {
        if (const std::optional<ChangeFigures> cached = m_cache->Find(key))
            return *cached;
    }
    const ChangeFigures figures = FigurePair(older, newer);
    // Reading a file the cache knew by its size and time gives its key anew.
    const PairKey read{older ? older->Key() : FileKey{}, newer.Key()};
    if (m_cache && newer.Key().valid && (!older || older->Key().valid))
        m_cache->Put(read, figures);
    return figures;
}

} // namespace wenlocke
