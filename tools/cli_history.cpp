// wenlocke-cli blame DATADIR --notebook ID [--at STAMP] [--json]: the age of every paragraph of
// a snapshot (the newest unless --at names one): "SINCE CHANGED  TEXT" per paragraph, SINCE the
// save since which every save holds a paragraph of exactly this text, CHANGED the one since
// which they hold it with this formatting too. As JSON {"notebook", "at", "paragraphs": [{"text",
// "since", "changed"}]}.
// wenlocke-cli lost DATADIR --notebook ID [--json]: every paragraph a save deleted whole (not
// edited into another, not moved) that no later save holds, biggest first: "CHARS 字  LASTSEEN →
// GONEIN  TEXT", or {"notebook", "paragraphs": [{"text", "lastSeen", "goneIn", "chars"}]}.
// Both read the notebook's paragraph store in the per-user cache, brought up to date first.
// Saves that cannot be read count for nothing. Exit 0, or 2 for bad arguments, a data folder
// that cannot be read, an unknown notebook or a snapshot that is not there to ask about.
#include "core/figure_cache.h"
#include "core/json_string.h"
#include "core/paragraph_history.h"
#include "core/shown_name.h"
#include "core/snapshot_search.h"
#include "platform/codepage.h"
#include "tools/cli_command.h"

#include <cstdio>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

struct HistoryArgs {
    std::string dataDir;
    std::string notebook;
    std::optional<std::string> at;
    bool json = false;
};

constexpr const char* kBlameUsage = "blame DATADIR --notebook ID [--at STAMP] [--json]";
constexpr const char* kLostUsage = "lost DATADIR --notebook ID [--json]";

// The arguments, or in PROBLEM the first one that could not be taken or what is missing. --at
// only where TAKESAT.
std::optional<HistoryArgs> ParseArgs(const std::vector<std::string>& args, bool takesAt, std::string& problem)
{
    HistoryArgs parsed;
    bool haveNotebook = false;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json" && !parsed.json)
            parsed.json = true;
        else if (arg == "--notebook" && i + 1 < args.size() && !haveNotebook)
            parsed.notebook = args[++i], haveNotebook = true;
        else if (takesAt && arg == "--at" && i + 1 < args.size() && !parsed.at)
            parsed.at = args[++i];
        else if (parsed.dataDir.empty() && !arg.empty() && arg[0] != '-')
            parsed.dataDir = arg;
        else
            problem = CannotTake(arg);
    }
    if (problem.empty() && (parsed.dataDir.empty() || !haveNotebook))
        problem = Missing(parsed.dataDir.empty() ? "DATADIR" : "--notebook ID");
    if (!problem.empty())
        return std::nullopt;
    if (parsed.dataDir.back() != '/')
        parsed.dataDir += '/';
    return parsed;
}

std::optional<SearchNotebook> FindNotebook(const char* command, const HistoryArgs& args)
{
    SearchPlan plan;
    switch (PlanSearch(args.dataDir, args.notebook, plan)) {
    case PlanStatus::Ok:
        return plan.notebooks.front();
    case PlanStatus::DataFolderUnreadable:
        std::fprintf(stderr, "wenlocke-cli %s: \"%s\" is not a readable data folder\n", command, args.dataDir.c_str());
        return std::nullopt;
    case PlanStatus::UnknownNotebook:
        std::fprintf(stderr, "wenlocke-cli %s: no notebook \"%s\"\n", command, args.notebook.c_str());
        return std::nullopt;
    }
    return std::nullopt;
}

// The notebook's store from the cache, brought up to date with its snapshots.
ParagraphStore CurrentStore(const char* command, const SearchNotebook& notebook, std::string& file)
{
    const std::string folder = FigureCacheFolder();
    file = folder.empty() ? std::string() : ParagraphStoreFile(folder, notebook.snapshotDir);
    std::string complaint;
    ParagraphStore store = LoadParagraphStore(file, complaint);
    if (!complaint.empty())
        std::fprintf(stderr, "wenlocke-cli %s: %s\n", command, complaint.c_str());
    store.Update(notebook.files, SearchThreads());
    return store;
}

std::string TextOf(const ParagraphStore& store, uint32_t text)
{
    return platform::ToUtf8(store.Text(text));
}

std::string StampOf(const ParagraphStore& store, size_t snapshot)
{
    return ShownName(store.Snapshots()[snapshot].stamp);
}

// The snapshot asked about: the one named, or the newest that can be read.
std::optional<size_t> SnapshotAsked(const ParagraphStore& store, const HistoryArgs& args)
{
    const auto& snapshots = store.Snapshots();
    for (size_t i = snapshots.size(); i-- > 0;) {
        if (args.at ? ShownName(snapshots[i].stamp) == *args.at : !snapshots[i].unreadable) {
            if (!snapshots[i].unreadable)
                return i;
            std::fprintf(stderr, "wenlocke-cli blame: snapshot %s cannot be read\n", args.at->c_str());
            return std::nullopt;
        }
    }
    if (args.at)
        std::fprintf(stderr, "wenlocke-cli blame: no snapshot %s\n", args.at->c_str());
    else
        std::fprintf(stderr, "wenlocke-cli blame: no snapshot of \"%s\" can be read\n", args.notebook.c_str());
    return std::nullopt;
}

std::string BlameOutput(const ParagraphStore& store, const HistoryArgs& args, size_t at)
{
    const std::vector<ParagraphAge> ages = ParagraphAges(store, at);
    std::string out = args.json ? "{\"notebook\": " + JsonString(args.notebook) + ", \"at\": " +
                                      JsonString(StampOf(store, at)) + ", \"paragraphs\": ["
                                : std::string();
    for (size_t i = 0; i < ages.size(); ++i) {
        const std::string text = TextOf(store, store.Paragraphs()[ages[i].paragraph].text);
        const std::string since = StampOf(store, ages[i].since);
        const std::string changed = StampOf(store, ages[i].changed);
        if (args.json)
            out += std::string(i ? ",\n  " : "\n  ") + "{\"text\": " + JsonString(text) + ", \"since\": " +
                   JsonString(since) + ", \"changed\": " + JsonString(changed) + "}";
        else
            out += since + " " + changed + "  " + text + "\n";
    }
    if (args.json)
        out += ages.empty() ? "]}\n" : "\n]}\n";
    return out;
}

std::string LostOutput(const ParagraphStore& store, const HistoryArgs& args, const std::vector<LostParagraph>& lost)
{
    std::string out = args.json ? "{\"notebook\": " + JsonString(args.notebook) + ", \"paragraphs\": [" : std::string();
    for (size_t i = 0; i < lost.size(); ++i) {
        const LostParagraph& l = lost[i];
        const std::string text = TextOf(store, l.text);
        if (args.json)
            out += std::string(i ? ",\n  " : "\n  ") + "{\"text\": " + JsonString(text) + ", \"lastSeen\": " +
                   JsonString(StampOf(store, l.lastSeen)) + ", \"goneIn\": " + JsonString(StampOf(store, l.goneIn)) +
                   ", \"chars\": " + std::to_string(l.chars) + "}";
        else
            out += std::to_string(l.chars) + " 字  " + StampOf(store, l.lastSeen) + " \u2192 " +
                   StampOf(store, l.goneIn) + "  " + text + "\n";
    }
    if (args.json)
        out += lost.empty() ? "]}\n" : "\n]}\n";
    return out;
}

int RunBlame(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, true, problem);
    if (!parsed)
        return UsageError("blame", problem, kBlameUsage);
    const std::optional<SearchNotebook> notebook = FindNotebook("blame", *parsed);
    if (!notebook)
        return kExitUsage;
    std::string file;
    ParagraphStore store = CurrentStore("blame", *notebook, file);
    const std::optional<size_t> at = SnapshotAsked(store, *parsed);
    if (!at)
        return kExitUsage;
    const std::string out = BlameOutput(store, *parsed, *at);
    std::fwrite(out.data(), 1, out.size(), stdout);
    SaveParagraphStore(file, store);
    return kExitOk;
}

int RunLost(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, false, problem);
    if (!parsed)
        return UsageError("lost", problem, kLostUsage);
    const std::optional<SearchNotebook> notebook = FindNotebook("lost", *parsed);
    if (!notebook)
        return kExitUsage;
    std::string file;
    ParagraphStore store = CurrentStore("lost", *notebook, file);
    const std::vector<std::string> paths = StoredPaths(notebook->files);
    const std::vector<LostParagraph> lost = LostParagraphs(store, CompareFilesJudge(store, paths));
    const std::string out = LostOutput(store, *parsed, lost);
    std::fwrite(out.data(), 1, out.size(), stdout);
    SaveParagraphStore(file, store);
    return kExitOk;
}

const bool registeredBlame = RegisterCommand({"blame", kBlameUsage, RunBlame});
const bool registeredLost = RegisterCommand({"lost", kLostUsage, RunLost});

} // namespace
} // namespace wenlocke::cli
