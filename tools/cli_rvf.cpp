// wenlocke-cli rvf FILE [--select-all | --range SI:SO-EI:EO] [-o OUT]: reads FILE as the snapshot
// view does and writes it back as RVF: whole, or as a selection of every item or of the given
// item positions (items from 0; text offsets from 1, other items 0 before and 1 after).
#include "core/snapshot_document.h"
#include "tools/cli_command.h"
#include "tools/cli_input.h"
#include "tools/cli_output.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_writer.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

using namespace vellum;

constexpr const char* kUsage = "rvf FILE [--select-all | --range SI:SO-EI:EO] [-o OUT]";

struct RvfArgs {
    std::string file;
    std::string out;
    bool selectAll = false;
    std::optional<std::string> range;
};

// One number of a range, with what follows it: SEPARATOR or the end.
bool ReadNumber(std::string_view& text, char separator, int32_t& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || value < 0)
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    if (separator == '\0')
        return text.empty();
    if (text.empty() || text.front() != separator)
        return false;
    text.remove_prefix(1);
    return true;
}

std::optional<RvfItemRange> ParseRange(std::string_view text)
{
    RvfItemRange range;
    if (ReadNumber(text, ':', range.StartItemNo) && ReadNumber(text, '-', range.StartOffset) &&
        ReadNumber(text, ':', range.EndItemNo) && ReadNumber(text, '\0', range.EndOffset))
        return range;
    return std::nullopt;
}

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<RvfArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    RvfArgs parsed;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--select-all" && !parsed.selectAll && !parsed.range)
            parsed.selectAll = true;
        else if (arg == "--range" && hasValue && !parsed.selectAll && !parsed.range)
            parsed.range = args[++i];
        else if (arg == "-o" && hasValue && parsed.out.empty())
            parsed.out = args[++i];
        else if (!arg.starts_with("-") && parsed.file.empty())
            parsed.file = arg;
        else
            problem = CannotTake(arg);
    }
    if (problem.empty() && parsed.file.empty())
        problem = Missing("FILE");
    if (!problem.empty())
        return std::nullopt;
    return parsed;
}

int RunRvf(const std::vector<std::string>& args)
{
    std::string problem;
    std::optional<RvfArgs> parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("rvf", problem, kUsage);
    std::optional<RvfItemRange> range;
    if (parsed->range && !(range = ParseRange(*parsed->range)))
        return UsageError("rvf", CannotTake(*parsed->range, "a range is SI:SO-EI:EO"), kUsage);
    // A file that cannot be opened stops the command before OUT is made or touched.
    std::optional<std::string> bytes = ReadCommandInput("rvf", parsed->file);
    if (!bytes)
        return kExitFailure;
    SnapshotDocument doc;
    TRVMemoryStream input(std::move(*bytes));
    const bool readOk = OpenSnapshot(doc, input);
    if (parsed->selectAll)
        range = WholeDocumentRange(doc.Data);
    if (parsed->range && !IsValidRange(doc.Data, *range))
        return UsageError("rvf", "the range lies outside the document or starts after its end", kUsage);
    TRVMemoryStream stream;
    const bool selection = range && range->StartItemNo >= 0;
    const bool writeOk = WriteRvf(doc.Data, stream, selection ? &*range : nullptr);
    if (!WriteOutput(parsed->out, stream.Bytes())) {
        std::fprintf(stderr, "wenlocke-cli rvf: cannot write %s\n", parsed->out.c_str());
        return kExitFailure;
    }
    if (!readOk)
        std::fprintf(stderr, "wenlocke-cli rvf: reading stopped before the end of %s\n", parsed->file.c_str());
    if (!writeOk)
        std::fprintf(stderr, "wenlocke-cli rvf: writing failed\n");
    return readOk && writeOk ? kExitOk : kExitFailure;
}

const bool registered = RegisterCommand({"rvf", kUsage, RunRvf});

} // namespace
} // namespace wenlocke::cli
