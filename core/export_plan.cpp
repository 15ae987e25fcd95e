/*
 * Splits the snapshot list's rows, in list order, into files to export and rows to skip.
 * SnapshotRowFiles decides each row, and a skipped row keeps its number and its GBK-decoded text.
 */
#include "core/export_plan.h"

#include "platform/codepage.h"

namespace wenlocke {

ExportPlan PlanExport(const std::string& snapshotDir, const std::vector<std::string>& rows,
                      const std::string& outDir, const std::string& suffix)
{
    ExportPlan plan;
    const std::vector<RowFile> files = SnapshotRowFiles(snapshotDir, rows);
    for (size_t i = 0; i < files.size(); ++i) {
        const RowFile& file = files[i];
        // i + 1 makes row numbers count from 1.
        if (file.skip != RowSkip::None)
            plan.skipped.push_back({i + 1, platform::CodePageToUtf8(rows[i], platform::kCodePageGbk), file.skip});
        else
            plan.items.push_back({file.path, outDir + "/" + file.stamp + "." + suffix});
    }
    return plan;
}

} // namespace wenlocke
