// wenlocke-cli export DATADIR --notebook ID --format rtf|txt|rvf -o DIR [--force]: writes every
// snapshot of a notebook into DIR as one file per snapshot, named by its time stamp, the way the
// window's 另存为… writes a whole snapshot. Without --force nothing is written when one of the
// files exists already.
#include "core/catalog.h"
#include "core/data_folder.h"
#include "app/save_snapshot.h"
#include "core/snapshot_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "tools/cli_command.h"
#include "vellum/rvf/rvf_reader.h"

#include <cstdio>
#include <filesystem>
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

std::optional<ExportArgs> ParseArgs(const std::vector<std::string>& args)
{
    ExportArgs parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--notebook" && hasValue && parsed.notebook.empty())
            parsed.notebook = args[++i];
        else if (arg == "--format" && hasValue && !parsed.format)
            parsed.format = SaveFormatForSuffix(args[++i]);
        else if (arg == "-o" && hasValue && parsed.outDir.empty())
            parsed.outDir = args[++i];
        else if (arg == "--force" && !parsed.force)
            parsed.force = true;
        else if (!arg.starts_with("-") && parsed.dataDir.empty())
            parsed.dataDir = arg;
        else
            return std::nullopt;
    }
    if (parsed.dataDir.empty() || parsed.notebook.empty() || !parsed.format || parsed.outDir.empty())
        return std::nullopt;
    return parsed;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "wenlocke-cli export: %s\n", message.c_str());
    return kExitFailure;
}

struct ExportItem {
    std::string source;
    std::string target;
};

// The snapshot files of the notebook and where each goes, oldest first.
std::vector<ExportItem> PlanExport(const ExportArgs& args, const std::string& snapshotDir,
                                   const std::vector<std::string>& rows)
{
    std::vector<ExportItem> items;
    const std::string suffix = SaveFormatSuffix(*args.format);
    for (const std::string& row : rows) {
        const std::string source = SnapshotPath(snapshotDir, row);
        if (source.empty() || !platform::FileExists(source))
            continue;
        const std::string stamp = platform::CodePageToUtf8(StampFromRowText(row), platform::kCodePageGbk);
        items.push_back({source, args.outDir + "/" + stamp + "." + suffix});
    }
    return items;
}

// Reads one snapshot as the view does and writes it; an empty string on success.
std::string ExportOne(const ExportItem& item, SaveFormat format)
{
    SnapshotDocument doc;
    const bool read = OpenSnapshot(doc, item.source);
    std::string bytes;
    if (!RenderDocument(doc.Data, format, doc.Style.Color, bytes))
        return "the writer stopped on an error for " + item.source;
    const std::string reason = SaveFileWhole(item.target, bytes);
    if (!reason.empty())
        return "cannot write " + item.target + ": " + reason;
    if (!read)
        std::fprintf(stderr, "wenlocke-cli export: %s is not a complete RVF document; what was read was written\n",
                     item.source.c_str());
    return {};
}

int RunExport(const std::vector<std::string>& args)
{
    const std::optional<ExportArgs> parsed = ParseArgs(args);
    if (!parsed) {
        std::fprintf(stderr, "usage: wenlocke-cli %s\n", kUsage);
        return kExitUsage;
    }
    const std::string dataDir = DataDirForFolder(parsed->dataDir);
    const std::string id = platform::Utf8ToCodePage(parsed->notebook, platform::kCodePageGbk);
    const SnapshotChoice choice = ChooseSnapshotFolder(dataDir, id);
    if (choice.SnapshotDir.empty() || !platform::FolderExists(choice.SnapshotDir))
        return Fail("notebook " + parsed->notebook + " has no snapshot folder in " + dataDir);
    const std::vector<ExportItem> items = PlanExport(*parsed, choice.SnapshotDir, choice.Rows);
    if (!parsed->force) {
        for (const ExportItem& item : items) {
            if (std::filesystem::exists(item.target))
                return Fail(item.target + " exists; nothing was written (--force replaces it)");
        }
    }
    std::error_code error;
    std::filesystem::create_directories(parsed->outDir, error);
    if (error)
        return Fail("cannot make " + parsed->outDir + ": " + error.message());
    int failures = 0;
    for (const ExportItem& item : items) {
        const std::string reason = ExportOne(item, *parsed->format);
        if (!reason.empty()) {
            std::fprintf(stderr, "wenlocke-cli export: %s\n", reason.c_str());
            ++failures;
        }
    }
    std::printf("%zu snapshots written to %s\n", items.size() - size_t(failures), parsed->outDir.c_str());
    return failures == 0 ? kExitOk : kExitFailure;
}

const bool registered = RegisterCommand({"export", kUsage, RunExport});

} // namespace
} // namespace wenlocke::cli
