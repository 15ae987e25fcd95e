// Export's naming over a snapshot folder whose entries the bytes name (NUL-separated, each
// planted as the kind its first byte selects): every row is written or skipped with a reason,
// each source is a file directly inside the snapshot folder, and each target a distinct name
// directly inside the output folder.
#include "fuzz/planted_folder.h"
#include "core/export_plan.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace {

bool DirectlyInside(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() + 1 && path.compare(0, folder.size() + 1, folder + "/") == 0 &&
           path.find('/', folder.size() + 1) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wenlocke::fuzzing::ByteReader reader(data, size);
    wenlocke::fuzzing::PlantedFolder folder;
    for (int entries = 0; entries < 64 && !reader.AtEnd(); ++entries) {
        const std::string_view entry = reader.UntilNul();
        if (entry.size() > 1 && entry.find('/') == std::string_view::npos)
            folder.Plant(uint8_t(entry.front()), "n/" + std::string(entry.substr(1)), "x");
    }
    const std::string snapshotDir = folder.Path() + "/n";
    const std::vector<std::string> rows = wenlocke::FillSnapshotList(snapshotDir);
    const wenlocke::ExportPlan plan = wenlocke::PlanExport(snapshotDir, rows, "/out", "rtf");
    if (plan.items.size() + plan.skipped.size() != rows.size())
        __builtin_trap();
    std::set<std::string> targets;
    for (const wenlocke::ExportItem& item : plan.items) {
        if (!DirectlyInside(item.source, snapshotDir) || !DirectlyInside(item.target, "/out") ||
            !targets.insert(item.target).second)
            __builtin_trap();
    }
    for (const wenlocke::ExportSkip& skip : plan.skipped)
        if (skip.row == 0 || skip.row > rows.size() || skip.reason == wenlocke::RowSkip::None)
            __builtin_trap();
    return 0;
}
