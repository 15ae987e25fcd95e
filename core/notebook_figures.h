// The figures of a notebook's rows: each row against the row before it that stands for a file of
// its own, through the cache. A walker keeps the snapshots it read last, so that walking the rows
// newest first, as the list and `log` do, reads each file once.
#pragma once

#include "core/catalog.h"
#include "core/change_figures.h"
#include "core/figure_cache.h"

#include <memory>
#include <optional>
#include <vector>

namespace wenlocke {

class FigureWalker {
public:
    // FILES as SnapshotRowFiles gives them; CACHE may be null (not owned).
    FigureWalker(const std::vector<RowFile>& files, FigureCache* cache);
    ~FigureWalker();

    // The figures of row INDEX. A row that stands for no file of its own is unreadable.
    ChangeFigures Row(size_t index);
    // The row before INDEX that stands for a file of its own.
    std::optional<size_t> PreviousRow(size_t index) const;

private:
    // The snapshot of row INDEX, read unless kept; the one of row OTHER stays kept.
    FigureSnapshot& Snapshot(size_t index, size_t other);

    const std::vector<RowFile>& m_files;
    FigureCache* m_cache;
    // The two snapshots read last, with their rows.
    std::unique_ptr<FigureSnapshot> m_kept[2];
    size_t m_keptRow[2] = {size_t(-1), size_t(-1)};
};

} // namespace wenlocke
