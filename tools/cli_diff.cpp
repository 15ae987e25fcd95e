// wenlocke-cli diff OLD NEW [--json | --context N] [--formatting] [--ignore-space] [--ignore-width]
// [--ignore-format] [--by char|word|paragraph]: reads two snapshots as the
// view does and prints what changed from the older to the newer: the newer text with deleted runs as [-…-]
// and inserted runs as {+…+} (the text's own \ [ ] { } escaped), with --formatting each run whose
// formatting alone changed as {~…~} followed by what changed (<bold,size>), with --context only the
// changed paragraphs and N around each under "@@ paragraph P @@" lines, or with --json one
// object listing the changes (and, when there are any, the runs whose formatting alone changed),
// "same" only when neither lists anything. Exit 0 when the list of changes is empty (formatting
// alone counts only with --formatting), 1 when it is not, 2 for bad arguments or a file that
// cannot be opened. Pictures and other non-text items show no text, so the text report names
// their changes in one line on stderr, e.g.
// "wenlocke-cli diff: non-text items: picture -1, line +1".
// With --rtf or --html it writes the comparison as a file to hand over instead (to OUT with -o,
// else to stdout): RTF with the changes as tracked changes in the names of the two saves, or one
// web page with the marks of the view and the list of changes (core/comparison_export.h). With
// --pdf it writes the comparison as the view shows it, on A4 pages headed by the notebook folder's
// name and the two saves (core/printed_pages.h).
// The --ignore switches and --by are the comparison's options, as the window's view menu sets
// them: what they let pass is counted on stderr ("ignored: …") and in the JSON ("ignored").
#include "core/comparison_export.h"
#include "core/json_string.h"
#include "core/printed_pages.h"
#include "core/snapshot_comparison.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "tools/cli_command.h"
#include "tools/cli_qt_app.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <string>

namespace wenlocke::cli {
namespace {

struct DiffArgs {
    std::string older;
    std::string newer;
    bool json = false;
    bool formatting = false; // formatting changes alone make the exit status 1
    std::optional<uint32_t> context; // paragraphs around each change; the whole text without
    std::optional<ComparisonExport> file; // --rtf, --html: the comparison as a file to hand over
    bool pdf = false;                     // --pdf: the comparison as printed pages
    std::optional<std::string> out;       // -o: where that file goes
    vellum::compare::CompareOptions options;
    bool granularityGiven = false;
};

// The unit --by names, or nothing.
std::optional<vellum::compare::Granularity> ParseGranularity(const std::string& text)
{
    using vellum::compare::Granularity;
    if (text == "char")
        return Granularity::Character;
    if (text == "word")
        return Granularity::Word;
    if (text == "paragraph")
        return Granularity::Paragraph;
    return std::nullopt;
}

// An --ignore switch given once: the option it sets, or null.
bool* IgnoreSwitch(const std::string& arg, vellum::compare::CompareOptions& options)
{
    bool* target = arg == "--ignore-space"    ? &options.ignoreSpace
                   : arg == "--ignore-width"  ? &options.ignoreWidth
                   : arg == "--ignore-format" ? &options.ignoreFormat
                                              : nullptr;
    return target && !*target ? target : nullptr;
}

// A paragraph count: decimal digits only, at most a million.
std::optional<uint32_t> ParseCount(const std::string& text)
{
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const auto value = static_cast<uint32_t>(std::stoul(text));
    return value <= 1'000'000 ? std::optional<uint32_t>(value) : std::nullopt;
}

constexpr const char* kUsage = "diff OLD NEW [--json | --context N | --rtf | --html | --pdf] [--formatting] [-o OUT] "
                                "[--ignore-space] [--ignore-width] [--ignore-format] [--by char|word|paragraph]";

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<DiffArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    DiffArgs parsed;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json" && !parsed.json) {
            parsed.json = true;
        } else if (arg == "--formatting" && !parsed.formatting) {
            parsed.formatting = true;
        } else if (arg == "--pdf" && !parsed.pdf && !parsed.file) {
            parsed.pdf = true;
        } else if (bool* option = IgnoreSwitch(arg, parsed.options)) {
            *option = true;
        } else if (arg == "--by" && !parsed.granularityGiven && i + 1 < args.size()) {
            parsed.granularityGiven = true;
            const auto granularity = ParseGranularity(args[++i]);
            if (!granularity)
                problem = CannotTake(args[i], "--by 取 char、word 或 paragraph");
            else
                parsed.options.granularity = *granularity;
        } else if ((arg == "--rtf" || arg == "--html") && !parsed.file && !parsed.pdf) {
            parsed.file = arg == "--rtf" ? ComparisonExport::RevisionRtf : ComparisonExport::Html;
        } else if (arg == "-o" && !parsed.out && i + 1 < args.size()) {
            parsed.out = args[++i];
        } else if (arg == "--context" && !parsed.context && i + 1 < args.size()) {
            parsed.context = ParseCount(args[++i]);
            if (!parsed.context)
                problem = CannotTake(args[i], "--context 取 0 到 1000000 的段落数");
        } else if (!arg.empty() && arg[0] != '-' && files.size() < 2) {
            files.push_back(arg);
        } else {
            problem = CannotTake(arg);
        }
    }
    if (problem.empty() && files.size() < 2)
        problem = Missing(files.empty() ? "OLD NEW" : "NEW");
    // The context cuts the marked text; the JSON list has no text to cut.
    if (problem.empty() && parsed.json && parsed.context)
        problem = CannotTake("--context", "--json 列出的变化没有可截取的文字");
    // A file handed over is the whole comparison, in its own form.
    if (problem.empty() && parsed.file && (parsed.json || parsed.context))
        problem = CannotTake(parsed.json ? "--json" : "--context", "--rtf 和 --html 写出完整的比较结果");
    if (problem.empty() && parsed.pdf && (parsed.json || parsed.context))
        problem = CannotTake(parsed.json ? "--json" : "--context", "--pdf 写出完整的比较结果");
    if (problem.empty() && parsed.out && !parsed.file && !parsed.pdf)
        problem = CannotTake("-o", "-o 只用于 --rtf 或 --html");
    if (!problem.empty())
        return std::nullopt;
    parsed.older = files[0];
    parsed.newer = files[1];
    return parsed;
}

// Says on stderr what reading the two snapshots met, in the order they were read: a file that
// cannot be opened (false), or one read only in part, whose part read is compared.
bool ReportRead(const SnapshotComparison& comparison, const DiffArgs& args)
{
    const ComparisonSummary& summary = comparison.Summary();
    const std::pair<bool, bool> sides[] = {{summary.olderUnreadable, summary.olderPartial},
                                           {summary.newerUnreadable, summary.newerPartial}};
    const std::string* files[] = {&args.older, &args.newer};
    for (size_t side = 0; side < 2; ++side) {
        if (sides[side].first) {
            std::fprintf(stderr, "wenlocke-cli diff: %s\n", comparison.ReadError().c_str());
            return false;
        }
        if (sides[side].second)
            std::fprintf(stderr, "wenlocke-cli diff: \"%s\" is not a complete RVF document; the part read before the error is compared\n",
                         files[side]->c_str());
    }
    return true;
}

bool Ignores(const vellum::compare::CompareOptions& options)
{
    return options.FoldsText() || options.ignoreFormat;
}

std::string PlaceJson(const vellum::compare::ItemPlace& place)
{
    return "{\"item\": " + std::to_string(place.item) + ", \"offset\": " + std::to_string(place.offset) + "}";
}

// Where a change inside a table compared cell by cell stands: the table's item number, the row
// and the column on the change's side ("col": null for a row added or removed whole); empty
// elsewhere.
std::string CellJson(const vellum::compare::Change& change)
{
    if (change.table < 0)
        return {};
    return ", \"cell\": {\"table\": " + std::to_string(change.table) + ", \"row\": " + std::to_string(change.row) +
           ", \"col\": " + (change.col >= 0 ? std::to_string(change.col) : std::string("null")) + "}";
}

std::string ChangesJson(const SnapshotComparison& compared)
{
    using namespace vellum::compare;
    const Comparison& comparison = *compared.Details();
    const ComparisonSummary& summary = compared.Summary();
    std::string out = "{\"same\": " + std::string(summary.same ? "true" : "false") +
                      ", \"inserted\": " + std::to_string(summary.inserted) +
                      ", \"deleted\": " + std::to_string(summary.deleted) + ", \"changes\": [";
    bool first = true;
    for (const Change& change : compared.Changes()) {
        const CompareSource& side = change.inserted ? comparison.newer : comparison.older;
        const std::string place = PlaceJson(change.place);
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"op\": \"" + std::string(change.inserted ? "insert" : "delete") + "\", \"kind\": \"" +
               ItemKindName(change.styleNo) + "\", \"text\": " +
               JsonString(VisibleText(side, change.begin, change.end, false)) +
               ", \"old\": " + (change.inserted ? "null" : place) + ", \"new\": " + (change.inserted ? place : "null") +
               (change.moveId ? ", \"moveId\": " + std::to_string(change.moveId) : std::string()) +
               CellJson(change) + "}";
    }
    out += first ? "]" : "\n]";
    // Only when there are any, so that a comparison without them prints what it always did.
    if (!comparison.formatChanges.empty()) {
        out += ", \"formatChanges\": [";
        first = true;
        for (const FormatChange& change : comparison.formatChanges) {
            out += first ? "\n  " : ",\n  ";
            first = false;
            std::string what;
            for (const char* key : change.what)
                what += (what.empty() ? "\"" : ", \"") + std::string(key) + "\"";
            out += "{\"text\": " + JsonString(VisibleText(comparison.newer, change.newBegin, change.newEnd, false)) +
                   ", \"old\": " + PlaceJson(comparison.older.PlaceOf(change.oldBegin)) +
                   ", \"new\": " + PlaceJson(comparison.newer.PlaceOf(change.newBegin)) + ", \"what\": [" + what +
                   "], \"words\": " + JsonString(platform::ToUtf8(change.words)) +
                   CellJson({true, 0, 0, 0, {}, 0, change.table, change.row, change.col}) + "}";
        }
        out += "\n]";
    }
    // Only when a switch let something pass, so that a plain comparison prints what it always did.
    if (Ignores(comparison.options))
        out += ", \"ignored\": " + std::to_string(summary.ignoredChanges) +
               ", \"ignoredFormatChanges\": " + std::to_string(summary.ignoredFormatChanges);
    out += "}\n";
    return out;
}

// "picture -1, line +1" for the non-text items among CHANGES, kinds in the order first met;
// empty when there are none.
std::string NonTextSummary(const std::vector<vellum::compare::Change>& changes)
{
    struct Counts {
        std::string kind;
        uint64_t deleted = 0;
        uint64_t inserted = 0;
    };
    std::vector<Counts> kinds;
    for (const vellum::compare::Change& change : changes) {
        if (change.styleNo >= 0)
            continue;
        const std::string kind = vellum::compare::ItemKindName(change.styleNo);
        auto found = std::find_if(kinds.begin(), kinds.end(), [&](const Counts& c) { return c.kind == kind; });
        if (found == kinds.end())
            found = kinds.insert(kinds.end(), {kind});
        (change.inserted ? found->inserted : found->deleted) += 1;
    }
    std::string out;
    for (const Counts& c : kinds) {
        out += (out.empty() ? "" : ", ") + c.kind;
        out += c.deleted ? " -" + std::to_string(c.deleted) : "";
        out += c.inserted ? " +" + std::to_string(c.inserted) : "";
    }
    return out;
}

// The comparison on printed pages, as the window's 另存为 PDF writes it.
bool WritePdf(SnapshotComparison& compared, const DiffArgs& args)
{
    const std::string heading =
        PageHeading(NotebookOfPath(args.newer), SaveNameOfPath(args.older), SaveNameOfPath(args.newer));
    return WritePdfOutput("diff", args.out.value_or(std::string()), heading, [&](platform::PageSurface& surface) {
        return PrintComparison(compared, heading, surface) > 0;
    });
}

// Writes the comparison as the file asked for; false when it could not be written.
bool WriteExport(SnapshotComparison& compared, const DiffArgs& args)
{
    std::string bytes;
    if (!RenderComparison(compared, {SaveNameOfPath(args.older), SaveNameOfPath(args.newer)}, *args.file, bytes)) {
        std::fprintf(stderr, "wenlocke-cli diff: the comparison could not be written\n");
        return false;
    }
    if (!args.out) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return true;
    }
    const std::string reason = platform::WriteUserFile(*args.out, bytes, true).reason;
    if (!reason.empty())
        std::fprintf(stderr, "wenlocke-cli diff: cannot write \"%s\": %s\n", args.out->c_str(), reason.c_str());
    return reason.empty();
}

int RunDiff(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("diff", problem, kUsage);
    ComparisonRequest request;
    request.limits.options = parsed->options;
    SnapshotComparison compared(parsed->older, parsed->newer, request);
    if (!ReportRead(compared, *parsed))
        return kExitUsage;
    const vellum::compare::Comparison& comparison = *compared.Details();
    const ComparisonSummary& summary = compared.Summary();
    if (summary.textIncomplete)
        std::fprintf(stderr, "wenlocke-cli diff: the text of a snapshot could not be written whole; the part before the error is compared\n");
    // Formatting alone changes the status only when asked to.
    const int status = summary.same || (summary.formatOnly && !parsed->formatting) ? kExitOk : kExitFailure;
    if (parsed->file)
        return WriteExport(compared, *parsed) ? status : kExitUsage;
    if (parsed->pdf)
        return WritePdf(compared, *parsed) ? status : kExitUsage;
    std::string out = parsed->json ? ChangesJson(compared) : vellum::compare::MarkedText(comparison, parsed->formatting);
    if (parsed->context)
        out = vellum::compare::MarkedTextInContext(out, *parsed->context);
    std::fwrite(out.data(), 1, out.size(), stdout);
    const std::string nonText = parsed->json ? std::string() : NonTextSummary(compared.Changes());
    if (!nonText.empty())
        std::fprintf(stderr, "wenlocke-cli diff: non-text items: %s\n", nonText.c_str());
    if (parsed->formatting && !parsed->json)
        std::fprintf(stderr, "wenlocke-cli diff: formatting changes: %zu\n", comparison.formatChanges.size());
    if (Ignores(parsed->options) && !parsed->json)
        std::fprintf(stderr, "wenlocke-cli diff: ignored: %llu changes, %llu formatting changes\n",
                     static_cast<unsigned long long>(summary.ignoredChanges),
                     static_cast<unsigned long long>(summary.ignoredFormatChanges));
    return status;
}

const bool registered = RegisterCommand({"diff", kUsage, RunDiff});

} // namespace
} // namespace wenlocke::cli
