#include "core/snapshot_search.h"

#include "core/catalog.h"
#include "core/snapshot_document.h"
#include "core/snapshot_scratch.h"
#include "vellum/search/rvf_search.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace wenlocke {
namespace {

std::string GbkToUtf8(std::string_view gbk)
{
    return platform::CodePageToUtf8(gbk, platform::kCodePageGbk);
}

std::vector<CatalogRow> ReadRowsOf(const std::function<void(const RowSink&)>& read)
{
    std::vector<CatalogRow> rows;
    try {
        read([&](const CatalogRow& row) { rows.push_back(row); });
    } catch (const std::exception&) {
        // The rows read before the fault stay, as the window keeps them.
    }
    return rows;
}

SearchNotebook MakeNotebook(const std::string& dataDir, const TFileInfo& group, const TFileInfo& notebook)
{
    SearchNotebook entry{GbkToUtf8(group.Id), GbkToUtf8(notebook.Id), GbkToUtf8(notebook.Name), {}, {}, {}, false};
    entry.snapshotDir = SnapshotDirFor(dataDir, notebook.Id);
    if (entry.snapshotDir.empty() || !platform::FolderExists(entry.snapshotDir))
        return entry;
    // A folder that can be read lists "." at least.
    entry.folderUnreadable = platform::EnumerateFolder(entry.snapshotDir + "/").empty();
    const std::vector<std::string> rows = FillSnapshotList(entry.snapshotDir);
    for (const std::string& row : rows)
        entry.stamps.push_back(StampFromRowText(row));
    entry.files = SnapshotRowFiles(entry.snapshotDir, rows);
    return entry;
}

// Splits the flat list of snapshots into runs that one worker reads in order, so that each
// snapshot but a run's first compares its bytes with the previous one it has just read.
constexpr size_t kRunLength = 8;

struct FlatSnapshot {
    size_t notebook;
    size_t snapshot;
    std::string path;
    RowSkip skip;
};

bool ReadBytes(const std::string& path, std::string& bytes)
{
    try {
        platform::ReadWholeFile(path, bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What a worker keeps from one snapshot to the next: its document, the bytes it read last, so
// that the next one of the same notebook can be compared with them, and the query's search.
struct Worker {
    Worker(const std::u16string& query, const vellum::MatchOptions& options) : search(query, options, scratch) {}

    SnapshotScratch scratch;
    vellum::RvfSearch search;
    std::string bytes;    // the snapshot being read
    std::string previous; // the one read before it, when previousRead
    bool previousRead = false;
};

// One search: the flat list, the results as they become known, and the snapshots that wait for
// the previous one's result because their bytes are the same.
class SearchRun {
public:
    SearchRun(const SearchPlan& plan, const std::u16string& query, const vellum::MatchOptions& options,
              const SnapshotResultSink& sink)
        : m_query(query), m_options(options), m_sink(sink)
    {
        for (size_t n = 0; n < plan.notebooks.size(); ++n) {
            const SearchNotebook& notebook = plan.notebooks[n];
            for (size_t s = 0; s < notebook.stamps.size(); ++s)
                m_flat.push_back({n, s, notebook.files[s].path, notebook.files[s].skip});
        }
        m_states.resize(m_flat.size());
    }

    void Work(std::stop_token stop)
    {
        Worker worker(m_query, m_options);
        for (;;) {
            const size_t first = m_next.fetch_add(kRunLength);
            if (first >= m_flat.size())
                return;
            const size_t last = std::min(first + kRunLength, m_flat.size());
            worker.previousRead = false;
            for (size_t i = first; i < last; ++i) {
                if (stop.stop_requested())
                    return;
                Search(i, i == first, worker);
            }
        }
    }

private:
    struct State {
        bool done = false;
        bool waitsForPrevious = false;
        SnapshotResult result;
    };

    // Whether BYTES equal those of the snapshot before INDEX in its notebook: those the worker
    // read last, or for the first of a run, the file's, read only when the sizes agree.
    bool SameAsPrevious(size_t index, bool runStart, const Worker& worker) const
    {
        if (m_flat[index].snapshot == 0)
            return false;
        if (!runStart)
            return worker.previousRead && worker.previous == worker.bytes;
        const FlatSnapshot& previous = m_flat[index - 1];
        std::error_code error;
        if (previous.skip != RowSkip::None || std::filesystem::file_size(previous.path, error) != worker.bytes.size() ||
            error)
            return false;
        std::string bytes;
        return ReadBytes(previous.path, bytes) && bytes == worker.bytes;
    }

    // Searches snapshot INDEX, the first of its run when RUNSTART.
    void Search(size_t index, bool runStart, Worker& worker)
    {
        const FlatSnapshot& flat = m_flat[index];
        SnapshotResult result;
        result.notebook = flat.notebook;
        result.snapshot = flat.snapshot;
        if (flat.skip != RowSkip::None || !ReadBytes(flat.path, worker.bytes)) {
            result.skip = flat.skip;
            result.unreadable = flat.skip == RowSkip::None;
            worker.previousRead = false;
            Finish(index, std::move(result));
            return;
        }
        const bool same = SameAsPrevious(index, runStart, worker);
        std::swap(worker.previous, worker.bytes);
        worker.previousRead = true;
        if (same) {
            TakePrevious(index);
            return;
        }
        SearchBytes(worker.previous, result, worker);
        Finish(index, std::move(result));
    }

    static void SearchBytes(const std::string& bytes, SnapshotResult& result, Worker& worker)
    {
        vellum::RvfSearchResult found = worker.search.Search(bytes);
        result.partial = found.partial;
        result.unreadable = found.unreadable;
        result.count = found.count;
        result.before = std::move(found.first.before);
        result.text = std::move(found.first.text);
        result.after = std::move(found.first.after);
    }

    // The snapshot's bytes equal the previous one's: it gets that result once it is known.
    void TakePrevious(size_t index)
    {
        std::unique_lock lock(m_mutex);
        if (!m_states[index - 1].done) {
            m_states[index].waitsForPrevious = true;
            return;
        }
        Copy(index, lock);
    }

    void Finish(size_t index, SnapshotResult result)
    {
        std::unique_lock lock(m_mutex);
        m_states[index].result = std::move(result);
        Complete(index, lock);
    }

    void Copy(size_t index, std::unique_lock<std::mutex>& lock)
    {
        CopyPrevious(index);
        Complete(index, lock);
    }

    void CopyPrevious(size_t index)
    {
        SnapshotResult copied = m_states[index - 1].result;
        copied.snapshot = m_flat[index].snapshot;
        copied.skippedSame = true;
        m_states[index].result = std::move(copied);
    }

    // Hands the result on, then the results of the snapshots after it that waited for it.
    void Complete(size_t index, std::unique_lock<std::mutex>&)
    {
        for (;;) {
            m_states[index].done = true;
            m_sink(m_states[index].result);
            const size_t next = index + 1;
            if (next >= m_states.size() || !m_states[next].waitsForPrevious || m_states[next].done)
                return;
            CopyPrevious(next);
            index = next;
        }
    }

    const std::u16string& m_query;
    const vellum::MatchOptions& m_options;
    const SnapshotResultSink& m_sink;
    std::vector<FlatSnapshot> m_flat;
    std::vector<State> m_states;
    std::atomic<size_t> m_next{0};
    std::mutex m_mutex;
};

} // namespace

PlanStatus PlanSearch(const std::string& dataDir, const std::optional<std::string>& notebookId, SearchPlan& plan)
{
    plan = {};
    if (!platform::FileExists(dataDir + "groups.txt") || !platform::FileExists(dataDir + "items.txt"))
        return PlanStatus::DataFolderUnreadable;
    const auto groups = ReadRowsOf([&](const RowSink& sink) { ReadGroupList(dataDir, sink); });
    // A catalog may name a group, or a notebook, many times over: each group's notebooks are
    // listed once and each snapshot folder searched once, under the first rows that show it.
    std::set<std::string> groupsListed, foldersPlanned;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (!groupsListed.insert(groups[g].Info.Id).second)
            continue;
        const auto notebooks =
            ReadRowsOf([&](const RowSink& sink) { ReadNotebookList(dataDir, groups[g].Info, sink); });
        for (size_t n = 0; n < notebooks.size(); ++n) {
            if (notebookId && GbkToUtf8(notebooks[n].Info.Id) != *notebookId)
                continue;
            if (!foldersPlanned.insert(SnapshotDirFor(dataDir, notebooks[n].Info.Id)).second)
                continue;
            plan.notebooks.push_back(MakeNotebook(dataDir, groups[g].Info, notebooks[n].Info));
            plan.notebooks.back().groupRow = int(g);
            plan.notebooks.back().notebookRow = int(n);
            plan.snapshots += plan.notebooks.back().stamps.size();
        }
    }
    if (notebookId && plan.notebooks.empty())
        return PlanStatus::UnknownNotebook;
    return PlanStatus::Ok;
}

void RunSnapshotSearch(const SearchPlan& plan, const std::u16string& query, const vellum::MatchOptions& options,
                       int threads, const SnapshotResultSink& sink, std::stop_token stop)
{
    // The item kinds register once, before any worker reads.
    { SnapshotDocument registers; }
    SearchRun run(plan, query, options, sink);
    std::vector<std::jthread> workers;
    for (int i = 1; i < std::max(threads, 1); ++i)
        workers.emplace_back([&run, stop] { run.Work(stop); });
    run.Work(stop);
}

int SearchThreads()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

std::optional<NotebookSummary> SummarizeNotebook(const SearchNotebook& notebook,
                                                 const std::vector<const SnapshotResult*>& results)
{
    std::optional<size_t> first;
    std::optional<size_t> last;
    for (size_t i = 0; i < results.size() && i < notebook.stamps.size(); ++i) {
        if (!results[i] || results[i]->unreadable || results[i]->skip != RowSkip::None || results[i]->count == 0)
            continue;
        if (!first)
            first = i;
        last = i;
    }
    if (!first)
        return std::nullopt;
    NotebookSummary summary{notebook.stamps[*first], notebook.stamps[*last], std::nullopt};
    for (size_t i = *last + 1; i < results.size() && i < notebook.stamps.size(); ++i) {
        if (results[i] && !results[i]->unreadable && results[i]->skip == RowSkip::None) {
            summary.goneSince = notebook.stamps[i];
            break;
        }
    }
    return summary;
}

std::string StampShortText(const std::string& stamp, bool withYear)
{
    if (stamp.size() < 12 || !std::all_of(stamp.begin(), stamp.begin() + 12, [](char c) { return c >= '0' && c <= '9'; }))
        return stamp;
    const auto number = [&](size_t pos) { return std::to_string(std::stoi(stamp.substr(pos, 2))); };
    const std::string year = withYear ? stamp.substr(0, 4) + "年" : std::string();
    return year + number(4) + "月" + number(6) + "日 " + stamp.substr(8, 2) + ":" + stamp.substr(10, 2);
}

namespace {

// A summary whose stamps fall in more than one year names the year with each date.
bool CrossesYear(const NotebookSummary& summary)
{
    const auto year = [](const std::string& stamp) { return stamp.substr(0, 4); };
    return year(summary.first) != year(summary.last) ||
           (summary.goneSince && year(*summary.goneSince) != year(summary.first));
}

} // namespace

SummaryParts SummaryTextParts(const NotebookSummary& summary)
{
    const bool withYear = CrossesYear(summary);
    SummaryParts parts;
    parts.first = "最早出现于 " + StampShortText(summary.first, withYear);
    parts.last = "，最后出现于 " + StampShortText(summary.last, withYear);
    if (summary.goneSince)
        parts.goneSince = StampShortText(*summary.goneSince, withYear) + " 起已不存在";
    return parts;
}

std::string SummaryText(const NotebookSummary& summary)
{
    const SummaryParts parts = SummaryTextParts(summary);
    return parts.first + parts.last + (parts.goneSince.empty() ? "" : "，" + parts.goneSince);
}

} // namespace wenlocke
