// wenlocke-cli search DATADIR TEXT [--notebook ID] [--case] [--json]: searches every snapshot of
// the data folder (or of the notebook ID) for TEXT and prints each snapshot that holds it with its
// match count and the first match in context (marked « »), newest first within each notebook,
// and per notebook when the text was first and last seen and since when it is gone. A snapshot
// cut short is searched as far as it could be read and listed as read in part.
#include "core/shown_name.h"
#include "core/snapshot_search.h"
#include "platform/utf8.h"
#include "tools/cli_command.h"
#include "core/json_string.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

// TEXT is optional rather than a plain string so that an empty TEXT argument still counts as
// given.
struct SearchArgs {
    std::string dataDir;
    std::optional<std::string> text;
    std::optional<std::string> notebook;
    bool matchCase = false;
    bool json = false;
};

// Sets FLAG only the first time NAME appears; a repeated flag returns false, falls through every
// branch of ParseArgs and is reported as an argument that cannot be taken.
bool TakeFlag(const std::string& arg, const char* name, bool& flag)
{
    if (arg != name || flag)
        return false;
    flag = true;
    return true;
}

constexpr const char* kUsage = "search DATADIR TEXT [--notebook ID] [--case] [--json]";

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<SearchArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    SearchArgs parsed;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (TakeFlag(arg, "--case", parsed.matchCase) || TakeFlag(arg, "--json", parsed.json))
            continue;
        // The value after --notebook is taken whatever it looks like, even when it starts with
        // '-'.
        if (arg == "--notebook" && i + 1 < args.size() && !parsed.notebook)
            parsed.notebook = args[++i];
        else if (parsed.dataDir.empty() && !arg.empty() && arg[0] != '-')
            parsed.dataDir = arg;
        else if (!parsed.dataDir.empty() && !parsed.text && (arg.empty() || arg[0] != '-' || arg.size() == 1))
            parsed.text = arg;
        else
            problem = CannotTake(arg);
    }
    // When both are missing, only DATADIR is named.
    if (problem.empty() && (parsed.dataDir.empty() || !parsed.text))
        problem = Missing(parsed.dataDir.empty() ? "DATADIR" : "TEXT");
    if (!problem.empty())
        return std::nullopt;
    // dataDir is known to be non-empty here, so back() is valid; "data" becomes "data/" so that
    // paths can be joined to it.
    if (parsed.dataDir.back() != '/')
        parsed.dataDir += '/';
    return parsed;
}

// Every result by notebook and snapshot.
struct Collected {
    // Held by reference: the plan must outlive this object, and ShowNames later rewrites the
    // plan's names in place, which the reports then read through it.
    const SearchPlan& plan;
    // One slot per stamp of each notebook, sized in the constructor, so the search callback can
    // assign a result by its notebook and snapshot index without growing anything.
    std::vector<std::vector<SnapshotResult>> results;
    // Results whose skippedSame was set; they still count as searched in both reports.
    size_t skippedSame = 0;
    size_t skippedRows = 0; // rows that stand for no file of their own, not read

    explicit Collected(const SearchPlan& searched) : plan(searched)
    {
        for (const SearchNotebook& notebook : plan.notebooks)
            results.emplace_back(notebook.stamps.size());
    }

    // The pointers point into results and stay valid only while results is not resized.
    std::vector<const SnapshotResult*> Of(size_t notebook) const
    {
        std::vector<const SnapshotResult*> out;
        for (const SnapshotResult& result : results[notebook])
            out.push_back(&result);
        return out;
    }
};

// The match in its surrounding text, all converted from UTF-16 to UTF-8, e.g. before "a b", match
// "cd", after "e" gives "a b«cd»e".
std::string Context(const SnapshotResult& result)
{
    return platform::Utf16ToUtf8(result.before) + "«" + platform::Utf16ToUtf8(result.text) + "»" +
           platform::Utf16ToUtf8(result.after);
}

std::string JsonOrNull(const std::optional<std::string>& text)
{
    return text ? JsonString(*text) : "null";
}

std::string Ids(const SearchNotebook& notebook)
{
    return "\"group\": " + JsonString(notebook.group) + ", \"notebook\": " + JsonString(notebook.notebook);
}

// Two parts "a" and "b" give "[", newline, four spaces, "a", comma, newline, four spaces, "b",
// newline, two spaces, "]"; no parts give "[]".
std::string Joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? ",\n    " : "\n    ") + parts[i];
    return parts.empty() ? "[]" : "[" + out + "\n  ]";
}

// The rows not searched and why: "skipped 3001/4711 20990101000002: no such file".
std::string SkippedLines(const Collected& c)
{
    std::string out;
    for (size_t n = 0; n < c.plan.notebooks.size(); ++n) {
        const SearchNotebook& notebook = c.plan.notebooks[n];
        for (size_t s = 0; s < notebook.stamps.size(); ++s)
            if (c.results[n][s].skip != RowSkip::None)
                out += "skipped " + notebook.group + "/" + notebook.notebook + " " + notebook.stamps[s] + ": " +
                       RowSkipReason(c.results[n][s].skip) + "\n";
    }
    return out;
}

// MATCHED is set when at least one snapshot has a count above zero; every list keeps the plan's
// notebook order.
std::string JsonReport(const Collected& c, const std::string& query, bool& matched)
{
    std::vector<std::string> unreadable, partial, skipped, matches, notebooks;
    for (size_t n = 0; n < c.plan.notebooks.size(); ++n) {
        const SearchNotebook& notebook = c.plan.notebooks[n];
        // A notebook whose folder could not be read is listed as unreadable with an empty snapshot
        // name.
        if (notebook.folderUnreadable)
            unreadable.push_back("{" + Ids(notebook) + ", \"snapshot\": \"\"}");
        for (size_t s = 0; s < notebook.stamps.size(); ++s)
            if (c.results[n][s].unreadable)
                unreadable.push_back("{" + Ids(notebook) + ", \"snapshot\": " + JsonString(notebook.stamps[s]) + "}");
        for (size_t s = 0; s < notebook.stamps.size(); ++s)
            if (c.results[n][s].partial)
                partial.push_back("{" + Ids(notebook) + ", \"snapshot\": " + JsonString(notebook.stamps[s]) + "}");
        for (size_t s = 0; s < notebook.stamps.size(); ++s)
            if (c.results[n][s].skip != RowSkip::None)
                skipped.push_back("{" + Ids(notebook) + ", \"snapshot\": " + JsonString(notebook.stamps[s]) +
                                  ", \"reason\": " + JsonString(RowSkipReason(c.results[n][s].skip)) + "}");
        // Walks the stamps from the last to the first, so within a notebook the matches come out
        // in reverse stamp order.
        for (size_t s = notebook.stamps.size(); s-- > 0;) {
            const SnapshotResult& result = c.results[n][s];
            if (result.count == 0)
                continue;
            matches.push_back("{" + Ids(notebook) + ", \"notebookName\": " + JsonString(notebook.name) +
                              ", \"snapshot\": " + JsonString(notebook.stamps[s]) +
                              ", \"count\": " + std::to_string(result.count) +
                              ", \"context\": " + JsonString(Context(result)) + "}");
        }
        // A notebook enters the notebooks list only when SummarizeNotebook returns a summary for
        // its results.
        if (const auto summary = SummarizeNotebook(notebook, c.Of(n)))
            notebooks.push_back("{" + Ids(notebook) + ", \"first\": " + JsonString(summary->first) +
                                ", \"last\": " + JsonString(summary->last) +
                                ", \"goneSince\": " + JsonOrNull(summary->goneSince) + "}");
    }
    matched = !matches.empty();
    // Skipped rows are subtracted from the planned snapshots, but unchanged ones are not: 10
    // planned with 2 skipped reports 8 searched.
    return "{\n  \"query\": " + JsonString(query) + ",\n  \"searched\": " + std::to_string(c.plan.snapshots - c.skippedRows) +
           ",\n  \"skippedSame\": " + std::to_string(c.skippedSame) + ",\n  \"unreadable\": " + Joined(unreadable) +
           ",\n  \"partial\": " + Joined(partial) + ",\n  \"skipped\": " + Joined(skipped) +
           ",\n  \"matches\": " + Joined(matches) + ",\n  \"notebooks\": " + Joined(notebooks) + "\n}\n";
}

// Here MATCHED is set when some notebook has a summary; a notebook without one prints nothing but
// still adds to the counts.
std::string TextReport(const Collected& c, bool& matched)
{
    std::string out;
    size_t unreadable = 0;
    size_t partial = 0;
    matched = false;
    for (size_t n = 0; n < c.plan.notebooks.size(); ++n) {
        const SearchNotebook& notebook = c.plan.notebooks[n];
        const auto summary = SummarizeNotebook(notebook, c.Of(n));
        // An unreadable notebook folder adds one to the unreadable count, alongside each
        // unreadable snapshot.
        unreadable += notebook.folderUnreadable ? 1 : 0;
        for (const SnapshotResult& result : c.results[n]) {
            unreadable += result.unreadable ? 1 : 0;
            partial += result.partial ? 1 : 0;
        }
        if (!summary)
            continue;
        matched = true;
        out += notebook.group + "/" + notebook.notebook + " " + notebook.name + ": " + SummaryText(*summary) + "\n";
        // Stamps are listed from the last to the first, each with its match count and context;
        // snapshots without a match are left out.
        for (size_t s = notebook.stamps.size(); s-- > 0;) {
            const SnapshotResult& result = c.results[n][s];
            if (result.count > 0)
                out += "  " + notebook.stamps[s] + "  " + std::to_string(result.count) + "  " + Context(result) + "\n";
        }
    }
    out += SkippedLines(c);
    out += std::to_string(c.plan.snapshots - c.skippedRows) + " snapshots searched, " + std::to_string(c.skippedSame) +
           " unchanged, " + std::to_string(unreadable) + " unreadable";
    // The "read in part" and "skipped" parts appear only when their counts are non-zero; the line
    // ends with a newline either way.
    out += partial ? ", " + std::to_string(partial) + " read in part" : "";
    out += c.skippedRows ? ", " + std::to_string(c.skippedRows) + " skipped\n" : "\n";
    return out;
}

// The names the report prints, once the snapshots have been read from their files: a stamp is
// a file's name, which may be any bytes, and catalog names may hold control characters.
void ShowNames(SearchPlan& plan)
{
    for (SearchNotebook& notebook : plan.notebooks) {
        // The three catalog names of the notebook are rewritten in one loop through pointers to
        // them.
        for (std::string* name : {&notebook.group, &notebook.notebook, &notebook.name})
            *name = ShownName(*name);
        for (std::string& stamp : notebook.stamps)
            stamp = ShownName(stamp);
    }
}

int RunSearch(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("search", problem, kUsage);
    SearchPlan plan;
    // Both planning failures end the command with the usage exit code, before anything is searched
    // or printed.
    switch (PlanSearch(parsed->dataDir, parsed->notebook, plan)) {
    case PlanStatus::Ok:
        break;
    case PlanStatus::DataFolderUnreadable:
        std::fprintf(stderr, "wenlocke-cli search: \"%s\" is not a readable data folder\n", parsed->dataDir.c_str());
        return kExitUsage;
    case PlanStatus::UnknownNotebook:
        std::fprintf(stderr, "wenlocke-cli search: no notebook \"%s\"\n", parsed->notebook->c_str());
        return kExitUsage;
    }
    // Built only once the plan is filled, so that its result slots match the planned stamps.
    Collected collected(plan);
    // Each result lands in the slot of its notebook and snapshot, and the two skip counters add up
    // one per result that has the flag.
    RunSnapshotSearch(plan, platform::Utf8ToUtf16(*parsed->text), vellum::MatchOptions{parsed->matchCase},
                      SearchThreads(), [&](const SnapshotResult& result) {
                          collected.skippedSame += result.skippedSame ? 1 : 0;
                          collected.skippedRows += result.skip != RowSkip::None ? 1 : 0;
                          collected.results[result.notebook][result.snapshot] = result;
                      });
    // The stamps are made printable only after the search, since until then they are still needed
    // to find the files.
    ShowNames(plan);
    bool matched = false;
    const std::string out =
        parsed->json ? JsonReport(collected, *parsed->text, matched) : TextReport(collected, matched);
    std::fwrite(out.data(), 1, out.size(), stdout);
    // The command succeeds only when something matched; a search that finds nothing returns the
    // failure code even though its report was printed.
    return matched ? kExitOk : kExitFailure;
}

// Registered while the program starts, as this variable is initialized, so the command is known
// before any arguments are handled.
const bool registered = RegisterCommand({"search", kUsage, RunSearch});

} // namespace
} // namespace wenlocke::cli
