// wenlocke-cli dump FILE: reads FILE as the snapshot view does and prints what the document and
// the style sheet hold afterwards as one JSON object; with --stats only their counts.
#include "core/snapshot_document.h"
#include "tools/cli_command.h"
#include "tools/cli_input.h"
#include "core/dump_json.h"
#include "tools/cli_dump_stats.h"
#include "vellum/rvf/rvf_reader.h"

#include <cstdio>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

using namespace vellum;

constexpr const char* kUsage = "dump [--stats] FILE";

int RunDump(const std::vector<std::string>& args)
{
    const bool stats = !args.empty() && args[0] == "--stats";
    const size_t first = stats ? 1 : 0;
    if (args.size() == first)
        return UsageError("dump", Missing("FILE"), kUsage);
    if (args.size() > first + 1 || args[first].starts_with("-"))
        return UsageError("dump", CannotTake(args[first].starts_with("-") ? args[first] : args.back()), kUsage);
    std::optional<std::string> bytes = ReadCommandInput("dump", args.back());
    if (!bytes)
        return kExitFailure;
    SnapshotDocument doc;
    TRVMemoryStream input(std::move(*bytes));
    bool ok = OpenSnapshot(doc, input);
    std::string json = stats ? DumpStatsJson(doc, ok) : DumpJson(doc, ok);
    std::fwrite(json.data(), 1, json.size(), stdout);
    return kExitOk;
}

const bool registered = RegisterCommand({"dump", kUsage, RunDump});

} // namespace
} // namespace wenlocke::cli
