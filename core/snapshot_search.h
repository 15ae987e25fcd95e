// Searching the snapshots of a data folder for a text: which snapshots hold it, how often, and
// per notebook when it was first and last seen and since when it is gone. The window and the
// command line share it. Snapshots are read on worker threads, each with its own document, one
// at a time; a snapshot whose bytes equal the one saved before it takes that one's result
// without being read again. Nothing is written.
#pragma once

#include "core/catalog.h"
#include "vellum/search/text_matcher.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace wenlocke {

// A notebook in the search's scope. Ids and names are UTF-8.
struct SearchNotebook {
    std::string group;
    std::string notebook;
    std::string name;
    std::string snapshotDir;
    std::vector<std::string> stamps; // the 14 digits of each snapshot's name, oldest first
    std::vector<RowFile> files;      // per stamp: the file searched, or why none is
    bool folderUnreadable = false;   // the folder is there but cannot be listed
    int groupRow = 0;                // rows of the group and notebook lists that show it
    int notebookRow = 0;
};

struct SearchPlan {
    std::vector<SearchNotebook> notebooks;
    size_t snapshots = 0; // all stamps of all notebooks
};

enum class PlanStatus { Ok, DataFolderUnreadable, UnknownNotebook };

// Every notebook of DATADIR (ending in '/'), or only those whose id is NOTEBOOKID (UTF-8) when it
// is given, with their snapshots.
PlanStatus PlanSearch(const std::string& dataDir, const std::optional<std::string>& notebookId, SearchPlan& plan);

// What one snapshot gave.
struct SnapshotResult {
    size_t notebook = 0; // index into the plan's notebooks
    size_t snapshot = 0; // index into that notebook's stamps
    bool unreadable = false;
    bool skippedSame = false; // its bytes equal the previous snapshot's: that one's result
    RowSkip skip = RowSkip::None; // the row stands for no file of its own: not read
    size_t count = 0;
    std::u16string before; // the first match with some of its line around it
    std::u16string text;
    std::u16string after;
};

// Called from the worker threads, one call at a time.
using SnapshotResultSink = std::function<void(const SnapshotResult&)>;

// Searches every snapshot of PLAN for QUERY on THREADS workers, handing each result to SINK as it
// is known (in no fixed order), and returns when all are done or STOP is requested; a stop is
// seen between two snapshots.
void RunSnapshotSearch(const SearchPlan& plan, const std::u16string& query, const vellum::MatchOptions& options,
                       int threads, const SnapshotResultSink& sink, std::stop_token stop = {});

// The workers a search uses on this machine.
int SearchThreads();

// When a notebook's snapshots held the text: stamps of the oldest and the newest that did, and
// the oldest of the snapshots after the newest one, when there are any (the text is gone since
// then). Unreadable and skipped snapshots count for nothing.
struct NotebookSummary {
    std::string first;
    std::string last;
    std::optional<std::string> goneSince;
};

// RESULTS holds one entry per stamp of NOTEBOOK (null where none arrived); none when no snapshot
// held the text.
std::optional<NotebookSummary> SummarizeNotebook(const SearchNotebook& notebook,
                                                 const std::vector<const SnapshotResult*>& results);

// "3月11日 08:15" for a 14-digit stamp; "2023年12月31日 23:50" WITHYEAR.
std::string StampShortText(const std::string& stamp, bool withYear = false);

// The summary line in its three parts, so that the window can make the first and the last a link
// to its snapshot: "最早出现于 …", "，最后出现于 …" and "… 起已不存在" (empty when the text is
// still there). Dates carry the year when the summary spans more than one.
struct SummaryParts {
    std::string first;
    std::string last;
    std::string goneSince;
};
SummaryParts SummaryTextParts(const NotebookSummary& summary);

// The summary line the window shows, e.g. "最早出现于 3月11日 08:15，最后出现于 3月13日 20:33".
std::string SummaryText(const NotebookSummary& summary);

} // namespace wenlocke
