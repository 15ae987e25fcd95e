// wenlocke-cli log DATADIR --notebook ID [--sessions [--gap MINUTES]] [--json]: one line per snapshot of the notebook, newest
// first, with how much it changed from the one saved before it, counted as `diff` counts the
// pair: "20240316095844  +120 −3", with items (pictures, tables, lines) "+1 −1 项", or 无变化,
// 仅格式, 共 1,234 字 for the oldest, 无法读取; a starred row ends in "  ★", a noted one in the
// note, and a starred one that the history settings' count drops within a few saves in 将被清理.
// A marked snapshot no longer in the folder is listed where its stamp falls, as
// "20240301120000  已不在文件夹中  ★ 定稿", so a mark is never silently lost. With --json one object:
// {"snapshots": [{"snapshot", "inserted", "deleted", "insertedItems", "deletedItems", "same",
// "formatOnly", "partial", "unreadable", "star", "note", "dropSoon"}]}, a gone one {"snapshot",
// "gone": true, "star", "note", "dropSoon"}. With --sessions the saves grouped into writing sessions instead (a save joins
// the one before it when at most --gap minutes apart, 30 unless given), oldest first:
// "20240321090000 – 20240321093000  2 次保存  +140 −17", or as JSON {"notebook", "gapMinutes",
// "sessions": [{"first", "last", "saves", "inserted", "deleted"}]}. The figures go through the
// per-user cache the window uses. Exit 0, or 2 for bad arguments, a data folder that cannot be
// read or an unknown notebook.
#include "core/figure_text.h"
#include "core/json_string.h"
#include "core/notebook_figures.h"
#include "core/settings.h"
#include "core/shown_name.h"
#include "core/snapshot_marks.h"
#include "core/snapshot_search.h"
#include "core/writing_sessions.h"
#include "tools/cli_command.h"

#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

struct LogArgs {
    std::string dataDir;
    std::string notebook;
    bool json = false;
    bool sessions = false;
    std::optional<int> gapMinutes;
};

constexpr const char* kUsage = "log DATADIR --notebook ID [--sessions [--gap MINUTES]] [--json]";
constexpr int kMaxGapMinutes = 60 * 24 * 366;

// A gap of whole minutes, up to a year.
std::optional<int> GapMinutes(const std::string& text)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int minutes = std::stoi(text);
    return minutes <= kMaxGapMinutes ? std::optional<int>(minutes) : std::nullopt;
}

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<LogArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    LogArgs parsed;
    bool haveNotebook = false;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json" && !parsed.json)
            parsed.json = true;
        else if (arg == "--sessions" && !parsed.sessions)
            parsed.sessions = true;
        else if (arg == "--gap" && i + 1 < args.size() && !parsed.gapMinutes) {
            parsed.gapMinutes = GapMinutes(args[++i]);
            if (!parsed.gapMinutes)
                problem = CannotTake(args[i], "--gap 取 0 到 " + std::to_string(kMaxGapMinutes) + " 的分钟数");
        }
        else if (arg == "--notebook" && i + 1 < args.size() && !haveNotebook)
            parsed.notebook = args[++i], haveNotebook = true;
        else if (parsed.dataDir.empty() && !arg.empty() && arg[0] != '-')
            parsed.dataDir = arg;
        else
            problem = CannotTake(arg);
    }
    if (problem.empty() && parsed.gapMinutes && !parsed.sessions)
        problem = CannotTake("--gap", "只与 --sessions 一起使用");
    if (problem.empty() && (parsed.dataDir.empty() || !haveNotebook))
        problem = Missing(parsed.dataDir.empty() ? "DATADIR" : "--notebook ID");
    if (!problem.empty())
        return std::nullopt;
    if (parsed.dataDir.back() != '/')
        parsed.dataDir += '/';
    return parsed;
}

const char* Bool(bool value)
{
    return value ? "true" : "false";
}

std::string JsonMark(const SnapshotMark& mark, bool dropSoon)
{
    return ", \"star\": " + std::string(Bool(mark.star)) + ", \"note\": " + JsonString(mark.note) +
           ", \"dropSoon\": " + Bool(dropSoon) + "}";
}

std::string JsonEntry(const std::string& stamp, const ChangeFigures& f, const SnapshotMark& mark, bool dropSoon)
{
    return "{\"snapshot\": " + JsonString(stamp) + ", \"inserted\": " + std::to_string(f.inserted) +
           ", \"deleted\": " + std::to_string(f.deleted) + ", \"insertedItems\": " + std::to_string(f.insertedItems) +
           ", \"deletedItems\": " + std::to_string(f.deletedItems) + ", \"same\": " + Bool(f.same) +
           ", \"formatOnly\": " + Bool(f.formatOnly) + ", \"partial\": " + Bool(f.partial) +
           ", \"unreadable\": " + Bool(f.unreadable) + JsonMark(mark, dropSoon);
}

// "  ★ note" after a row's figures, and "  将被清理" for a starred one the count drops soon;
// nothing for an unmarked row.
std::string MarkText(const SnapshotMark& mark, bool dropSoon)
{
    std::string text = mark.star ? "  \u2605" : "";
    if (!mark.note.empty())
        text += (mark.star ? " " : "  ") + mark.note;
    return text + (dropSoon ? "  将被清理" : "");
}

// A marked snapshot whose file is gone, in either form.
std::string GoneEntry(bool json, const std::string& stamp, const SnapshotMark& mark)
{
    if (json)
        return "{\"snapshot\": " + JsonString(stamp) + ", \"gone\": true" + JsonMark(mark, false);
    return stamp + "  已不在文件夹中" + MarkText(mark, false) + "\n";
}

std::map<std::string, SnapshotMark> LoadMarks(const std::string& notebook)
{
    SnapshotMarks marks(MarksFile(MarksFolder()));
    std::string complaint;
    if (!marks.Load(complaint))
        std::fprintf(stderr, "wenlocke-cli log: %s\n", complaint.c_str());
    return marks.OfNotebook(notebook);
}

std::optional<SearchNotebook> FindNotebook(const LogArgs& args)
{
    SearchPlan plan;
    switch (PlanSearch(args.dataDir, args.notebook, plan)) {
    case PlanStatus::Ok:
        return plan.notebooks.front();
    case PlanStatus::DataFolderUnreadable:
        std::fprintf(stderr, "wenlocke-cli log: \"%s\" is not a readable data folder\n", args.dataDir.c_str());
        return std::nullopt;
    case PlanStatus::UnknownNotebook:
        std::fprintf(stderr, "wenlocke-cli log: no notebook \"%s\"\n", args.notebook.c_str());
        return std::nullopt;
    }
    return std::nullopt;
}

std::unique_ptr<FigureCache> OpenCache(const std::string& snapshotDir)
{
    const std::string folder = FigureCacheFolder();
    auto cache = std::make_unique<FigureCache>(folder.empty() ? std::string() : FigureCacheFile(folder, snapshotDir));
    std::string complaint;
    if (!cache->Load(complaint))
        std::fprintf(stderr, "wenlocke-cli log: %s\n", complaint.c_str());
    return cache;
}

std::string SessionsText(const SearchNotebook& notebook, const std::vector<WritingSession>& sessions)
{
    std::string out;
    for (const WritingSession& s : sessions) {
        // A session of one save names it once; the blank keeps the columns of the others.
        const std::string last = s.Saves() > 1 ? " \u2013 " + ShownName(notebook.stamps[s.lastRow]) : std::string(17, ' ');
        out += ShownName(notebook.stamps[s.firstRow]) + last + "  " + std::to_string(s.Saves()) + " 次保存  +" +
               std::to_string(s.inserted) + " \u2212" + std::to_string(s.deleted) + "\n";
    }
    return out;
}

std::string SessionsJson(const LogArgs& args, const SearchNotebook& notebook, const std::vector<WritingSession>& sessions,
                         int gapMinutes)
{
    std::string out = "{\"notebook\": " + JsonString(args.notebook) + ", \"gapMinutes\": " + std::to_string(gapMinutes) +
                      ", \"sessions\": [";
    for (size_t k = 0; k < sessions.size(); ++k) {
        const WritingSession& s = sessions[k];
        out += std::string(k ? ",\n  " : "\n  ") + "{\"first\": " + JsonString(ShownName(notebook.stamps[s.firstRow])) +
               ", \"last\": " + JsonString(ShownName(notebook.stamps[s.lastRow])) +
               ", \"saves\": " + std::to_string(s.Saves()) + ", \"inserted\": " + std::to_string(s.inserted) +
               ", \"deleted\": " + std::to_string(s.deleted) + "}";
    }
    return out + (sessions.empty() ? "]}\n" : "\n]}\n");
}

int RunLog(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("log", problem, kUsage);
    const std::optional<SearchNotebook> notebook = FindNotebook(*parsed);
    if (!notebook)
        return kExitUsage;
    const auto cache = OpenCache(notebook->snapshotDir);
    FigureWalker walker(notebook->files, cache.get());
    if (parsed->sessions) {
        // Newest first, as the walker reads each file once that way.
        std::vector<ChangeFigures> figures(notebook->stamps.size());
        for (size_t row = figures.size(); row-- > 0;)
            figures[row] = walker.Row(row);
        const int gap = parsed->gapMinutes.value_or(kDefaultSessionGapMinutes);
        const std::vector<WritingSession> sessions = GroupSessions(notebook->stamps, figures, gap);
        const std::string out = parsed->json ? SessionsJson(*parsed, *notebook, sessions, gap) : SessionsText(*notebook, sessions);
        std::fwrite(out.data(), 1, out.size(), stdout);
        cache->Save();
        return kExitOk;
    }
    std::map<std::string, SnapshotMark> marks = LoadMarks(notebook->notebook);
    const std::optional<int32_t> keptCount = ParseInteger32(ReadHistorySettings(parsed->dataDir).Count);
    std::string out = parsed->json ? "{\"snapshots\": [" : "";
    size_t entries = 0;
    const auto add = [&](std::string entry) {
        out += parsed->json ? (entries++ ? ",\n  " : "\n  ") + entry : entry;
    };
    // Marks of snapshots that are gone, newer than STAMP, listed where they would stand.
    const auto addGoneAfter = [&](const std::string& stamp) {
        while (!marks.empty() && std::prev(marks.end())->first > stamp) {
            const auto last = std::prev(marks.end());
            add(GoneEntry(parsed->json, last->first, last->second));
            marks.erase(last);
        }
    };
    for (size_t row = notebook->stamps.size(); row-- > 0;) {
        addGoneAfter(notebook->stamps[row]);
        const ChangeFigures figures = walker.Row(row);
        const auto found = marks.find(notebook->stamps[row]);
        const SnapshotMark mark = found == marks.end() ? SnapshotMark() : found->second;
        if (found != marks.end())
            marks.erase(found);
        // A stamp is a file's name, which may be any bytes.
        const std::string stamp = ShownName(notebook->stamps[row]);
        const bool dropSoon = mark.star && DroppedSoon(notebook->stamps.size() - 1 - row, keptCount);
        add(parsed->json ? JsonEntry(stamp, figures, mark, dropSoon)
                         : stamp + "  " + FigureText(figures) + MarkText(mark, dropSoon) + "\n");
    }
    addGoneAfter(std::string());
    if (parsed->json)
        out += entries ? "\n]}\n" : "]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    cache->Save();
    return kExitOk;
}

const bool registered = RegisterCommand({"log", kUsage, RunLog});

} // namespace
} // namespace wenlocke::cli
