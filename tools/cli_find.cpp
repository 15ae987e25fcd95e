// wenlocke-cli find FILE TEXT [--case]: reads FILE as the snapshot view does and prints every
// match of TEXT, one line each: "START END", a tab and the matched text, positions as the rvf
// command's --range takes them (ITEM:OFFSET; inside a table cell TABLE/ROW,COL/ITEM:OFFSET, inside
// any other nested document, a note's text, HOLDER/INDEX/ITEM:OFFSET). The last line counts them.
#include "core/snapshot_document.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "tools/cli_command.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/search/text_matcher.h"
#include "vellum/table/table_item_info.h"

#include <cstdio>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

struct FindArgs {
    std::string file;
    std::optional<std::string> text;
    bool matchCase = false;
};

constexpr const char* kUsage = "find FILE TEXT [--case]";

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<FindArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    FindArgs parsed;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--case" && !parsed.matchCase)
            parsed.matchCase = true;
        else if (parsed.file.empty() && !arg.empty() && arg[0] != '-')
            parsed.file = arg;
        else if (!parsed.file.empty() && !parsed.text && (arg.empty() || arg[0] != '-' || arg.size() == 1))
            parsed.text = arg;
        else
            problem = CannotTake(arg);
    }
    if (problem.empty() && (parsed.file.empty() || !parsed.text))
        problem = Missing(parsed.file.empty() ? "FILE" : "TEXT");
    if (!problem.empty())
        return std::nullopt;
    return parsed;
}

// The path to a nested document: a table's cell by row and column, anything else by index.
std::string PathText(const vellum::TCustomRVData& root, const std::vector<vellum::NestedStep>& path)
{
    std::string out;
    const vellum::TCustomRVData* data = &root;
    for (const vellum::NestedStep& step : path) {
        const vellum::TCustomRVItemInfo* item = data->ItemAt(step.itemNo);
        out += std::to_string(step.itemNo) + "/";
        const auto* table = dynamic_cast<const vellum::TRVTableItemInfo*>(item);
        if (table && table->ColCount() > 0)
            out += std::to_string(step.docIndex / table->ColCount()) + "," +
                   std::to_string(step.docIndex % table->ColCount()) + "/";
        else
            out += std::to_string(step.docIndex) + "/";
        data = item->NestedDocument(step.docIndex);
    }
    return out;
}

std::string MatchLine(const vellum::TCustomRVData& root, const vellum::TextMatch& match)
{
    const std::string path = PathText(root, match.path);
    return path + std::to_string(match.startItem) + ":" + std::to_string(match.startOffset) + " " + path +
           std::to_string(match.endItem) + ":" + std::to_string(match.endOffset) + "\t" +
           platform::Utf16ToUtf8(match.text) + "\n";
}

int RunFind(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("find", problem, kUsage);
    vellum::TRVMemoryStream input;
    try {
        input = vellum::TRVMemoryStream(platform::ReadWholeFile(parsed->file));
    } catch (const platform::FileError& error) {
        std::fprintf(stderr, "wenlocke-cli find: %s\n", error.what());
        return kExitUsage;
    }
    SnapshotDocument doc;
    if (!OpenSnapshot(doc, input))
        std::fprintf(stderr, "wenlocke-cli find: \"%s\" is not a complete RVF document; searching what was read\n",
                     parsed->file.c_str());
    const vellum::SearchableText text(doc.Data, vellum::MatchOptions{parsed->matchCase});
    const std::vector<vellum::TextMatch> matches = text.FindAll(platform::Utf8ToUtf16(*parsed->text));
    std::string out;
    for (const vellum::TextMatch& match : matches)
        out += MatchLine(doc.Data, match);
    out += std::to_string(matches.size()) + " matches\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return matches.empty() ? kExitFailure : kExitOk;
}

const bool registered = RegisterCommand({"find", kUsage, RunFind});

} // namespace
} // namespace wenlocke::cli
