// Which file of a notebook's snapshot folder export writes where: one per row of the snapshot
// list, the row's stamp's file (the one choosing the row opens) written as STAMP.SUFFIX, and the
// rows that stand for no file of their own, with why.
#pragma once

#include "core/catalog.h"

#include <string>
#include <vector>

namespace wenlocke {

struct ExportItem {
    std::string source;
    std::string target;
};

struct ExportSkip {
    size_t row = 0;      // from 1, in the list's order
    std::string rowText; // UTF-8, as the list shows it
    RowSkip reason = RowSkip::None;
};

struct ExportPlan {
    std::vector<ExportItem> items; // oldest first; no two share a target
    std::vector<ExportSkip> skipped;
};

// ROWS are the sorted rows of SNAPSHOTDIR; each target is OUTDIR + "/" + stamp + "." + SUFFIX.
ExportPlan PlanExport(const std::string& snapshotDir, const std::vector<std::string>& rows,
                      const std::string& outDir, const std::string& suffix);

} // namespace wenlocke
