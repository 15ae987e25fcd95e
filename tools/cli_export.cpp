// wenlocke-cli export DATADIR --notebook ID --format rtf|txt|rvf -o DIR [--force]: writes every
// snapshot of a notebook into DIR as one file per snapshot, named by its time stamp, the way the
// window's 另存为… writes a whole snapshot. Without --force nothing is written when anything (a
// dangling link too) is at one of the names; with it, what is there is replaced, a link rather
// than followed. Rows that stand for no file of their own are named with the reason.
#include "core/catalog.h"
#include "core/data_folder.h"
#include "core/save_snapshot.h"
#include "core/snapshot_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "tools/cli_command.h"
#include "tools/cli_input.h"
#include "core/export_plan.h"
#include "vellum/rvf/rvf_reader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

constexpr char kUsage[] = "export DATADIR --notebook ID --format rtf|txt|rvf -o DIR [--force]";

struct ExportArgs {
    std::string dataDir;
    std::string notebook; // UTF-8
    std::optional<SaveFormat> format;
    std::string outDir;
    bool force = false;
};

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<ExportArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    ExportArgs parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--notebook" && hasValue && parsed.notebook.empty()) {
            parsed.notebook = args[++i];
        } else if (arg == "--format" && hasValue && !parsed.format) {
            parsed.format = SaveFormatForSuffix(args[++i]);
            if (!parsed.format) {
                problem = CannotTake(args[i]);
                return std::nullopt;
            }
        } else if (arg == "-o" && hasValue && parsed.outDir.empty()) {
            parsed.outDir = args[++i];
        } else if (arg == "--force" && !parsed.force) {
            parsed.force = true;
        } else if (!arg.starts_with("-") && parsed.dataDir.empty()) {
            parsed.dataDir = arg;
        } else {
            problem = CannotTake(arg);
            return std::nullopt;
        }
    }
    const std::pair<bool, const char*> required[] = {{parsed.dataDir.empty(), "DATADIR"},
                                                     {parsed.notebook.empty(), "--notebook ID"},
                                                     {!parsed.format, "--format"},
                                                     {parsed.outDir.empty(), "-o DIR"}};
    for (const auto& [missing, what] : required) {
        if (missing) {
            problem = Missing(what);
            return std::nullopt;
        }
    }
    return parsed;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "wenlocke-cli export: %s\n", message.c_str());
    return kExitFailure;
}

std::string ExistsMessage(const std::string& target)
{
    return target + " exists; nothing was written (--force replaces it)";
}

// Reads one snapshot as the view does and writes it; an empty string on success. A snapshot
// that cannot be opened writes nothing; one cut short writes what was read and sets CUT_SHORT,
// which makes the command fail as text, rtf and rvf fail for it.
std::string ExportOne(const ExportItem& item, SaveFormat format, bool force, bool& cutShort)
{
    std::optional<std::string> input = ReadCommandInput("export", item.source);
    if (!input)
        return "not written: " + item.target;
    SnapshotDocument doc;
    vellum::TRVMemoryStream stream(std::move(*input));
    const bool read = OpenSnapshot(doc, stream);
    std::string bytes;
    if (!RenderDocument(doc.Data, format, doc.Style.Color, bytes))
        return "the writer stopped on an error for " + item.source;
    const platform::WriteResult written = platform::WriteUserFile(item.target, bytes, force);
    if (written.outcome == platform::WriteOutcome::Exists)
        return item.target + " appeared while exporting; it was not written (--force replaces it)";
    if (!written.Ok())
        return "cannot write " + item.target + ": " + written.reason;
    if (!read) {
        std::fprintf(stderr, "wenlocke-cli export: %s is not a complete RVF document; what was read was written\n",
                     item.source.c_str());
        cutShort = true;
    }
    return {};
}

// Whether PATH, made absolute with every link followed as far as it exists, is FOLDER or lies
// inside it: the folder a user names with -o may not exist yet, or may reach the data folder
// through a link.
bool InsideFolder(const std::string& path, const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path out = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    const std::filesystem::path data = std::filesystem::weakly_canonical(folder, error);
    if (error || data.empty())
        return false;
    const auto [dataEnd, outAt] = std::mismatch(data.begin(), data.end(), out.begin(), out.end());
    // A trailing separator leaves an empty last part on the data folder's side.
    return dataEnd == data.end() || (std::next(dataEnd) == data.end() && dataEnd->empty());
}

void ReportSkipped(const std::vector<ExportSkip>& skipped)
{
    for (const ExportSkip& skip : skipped)
        std::fprintf(stderr, "wenlocke-cli export: skipped row %zu (%s): %s\n", skip.row, skip.rowText.c_str(),
                     RowSkipReason(skip.reason));
}

int RunExport(const std::vector<std::string>& args)
{
    std::string problem;
    const std::optional<ExportArgs> parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("export", problem, kUsage);
    const std::string dataDir = DataDirForFolder(parsed->dataDir);
    if (InsideFolder(parsed->outDir, dataDir)) {
        std::fprintf(stderr, "wenlocke-cli export: 输出文件夹 %s 在数据文件夹 %s 之内；导出从不写入数据文件夹\n",
                     parsed->outDir.c_str(), dataDir.c_str());
        return kExitUsage;
    }
    const std::string id = platform::Utf8ToCodePage(parsed->notebook, platform::kCodePageGbk);
    const SnapshotChoice choice = ChooseSnapshotFolder(dataDir, id);
    if (choice.SnapshotDir.empty() || !platform::FolderExists(choice.SnapshotDir))
        return Fail("notebook " + parsed->notebook + " has no snapshot folder in " + dataDir);
    const ExportPlan plan = PlanExport(choice.SnapshotDir, choice.Rows, parsed->outDir, SaveFormatSuffix(*parsed->format));
    const std::vector<ExportItem>& items = plan.items;
    ReportSkipped(plan.skipped);
    if (!parsed->force) {
        for (const ExportItem& item : items) {
            if (platform::PathTaken(item.target))
                return Fail(ExistsMessage(item.target));
        }
    }
    std::error_code error;
    std::filesystem::create_directories(parsed->outDir, error);
    if (error)
        return Fail("cannot make " + parsed->outDir + ": " + error.message());
    int failures = 0;
    bool cutShort = false;
    for (const ExportItem& item : items) {
        const std::string reason = ExportOne(item, *parsed->format, parsed->force, cutShort);
        if (!reason.empty()) {
            std::fprintf(stderr, "wenlocke-cli export: %s\n", reason.c_str());
            ++failures;
        }
    }
    std::printf("%zu snapshots written to %s", items.size() - size_t(failures), parsed->outDir.c_str());
    if (!plan.skipped.empty())
        std::printf(", %zu rows skipped", plan.skipped.size());
    std::printf("\n");
    return failures == 0 && !cutShort ? kExitOk : kExitFailure;
}

const bool registered = RegisterCommand({"export", kUsage, RunExport});

} // namespace
} // namespace wenlocke::cli
