// The history search's walk from the catalog to the snapshots over a data folder made from the
// bytes: groups.txt and items.txt, then entries planted under data3/ (snapshot files, pipes,
// folders, device links, dangling links, link loops named like snapshots). Every row gets one
// result; pipes and devices are unreadable at once, never waited on or read without end.
#include "core/snapshot_search.h"
#include "fuzz/planted_folder.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wenlocke::fuzzing::ByteReader reader(data, size);
    wenlocke::fuzzing::PlantedFolder folder;
    folder.Plant(0, "groups.txt", reader.UntilNul());
    folder.Plant(0, "items.txt", reader.UntilNul());
    for (int entries = 0; entries < 64 && !reader.AtEnd(); ++entries) {
        const uint8_t kind = reader.Byte();
        const std::string_view name = reader.Piece();
        folder.Plant(kind, "data3/" + std::string(name), reader.Piece());
    }
    wenlocke::SearchPlan plan;
    if (wenlocke::PlanSearch(folder.Path() + "/", std::nullopt, plan) != wenlocke::PlanStatus::Ok)
        return 0;
    std::vector<std::vector<int>> seen;
    for (const wenlocke::SearchNotebook& notebook : plan.notebooks) {
        if (notebook.files.size() != notebook.stamps.size())
            __builtin_trap();
        seen.emplace_back(notebook.stamps.size(), 0);
    }
    std::mutex mutex;
    wenlocke::RunSnapshotSearch(plan, u"a", vellum::MatchOptions{}, 2, [&](const wenlocke::SnapshotResult& result) {
        std::lock_guard lock(mutex);
        const bool skipped = result.skip != wenlocke::RowSkip::None;
        if (result.notebook >= seen.size() || result.snapshot >= seen[result.notebook].size() ||
            (skipped && (result.count != 0 || result.unreadable)))
            __builtin_trap();
        seen[result.notebook][result.snapshot] += 1;
    });
    for (const std::vector<int>& notebook : seen)
        for (int results : notebook)
            if (results != 1)
                __builtin_trap();
    return 0;
}
