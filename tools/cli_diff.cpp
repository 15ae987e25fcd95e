// wenlocke-cli diff OLD NEW [--json]: reads two snapshots as the view does and prints what
// changed from the older to the newer: the newer text with deleted runs as [-…-] and inserted
// runs as {+…+} (the text's own \ [ ] { } escaped), or with --json one object listing the
// changes. Exit 0 when the texts and non-text items are the same (formatting is not compared),
// 1 when they differ, 2 for bad arguments or a file that cannot be opened.
#include "core/snapshot_document.h"
#include "platform/files.h"
#include "tools/cli_command.h"
#include "core/json_string.h"
#include "vellum/compare/marked_text.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

struct DiffArgs {
    std::string older;
    std::string newer;
    bool json = false;
};

std::optional<DiffArgs> ParseArgs(const std::vector<std::string>& args)
{
    DiffArgs parsed;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--json" && !parsed.json)
            parsed.json = true;
        else if (!arg.empty() && arg[0] != '-')
            files.push_back(arg);
        else
            return std::nullopt;
    }
    if (files.size() != 2)
        return std::nullopt;
    parsed.older = files[0];
    parsed.newer = files[1];
    return parsed;
}

// The snapshot as the view reads it; null when the file cannot be opened. A document read only
// in part is kept with a warning: what was read is compared.
std::unique_ptr<SnapshotDocument> ReadSnapshot(const std::string& file)
{
    vellum::TRVMemoryStream input;
    try {
        input = vellum::TRVMemoryStream(platform::ReadWholeFile(file));
    } catch (const platform::FileError& error) {
        std::fprintf(stderr, "wenlocke-cli diff: %s\n", error.what());
        return nullptr;
    }
    auto doc = std::make_unique<SnapshotDocument>();
    if (!OpenSnapshot(*doc, input))
        std::fprintf(stderr, "wenlocke-cli diff: \"%s\" is not a complete RVF document; the part read before the error is compared\n",
                     file.c_str());
    return doc;
}

std::string PlaceJson(const vellum::compare::ItemPlace& place)
{
    return "{\"item\": " + std::to_string(place.item) + ", \"offset\": " + std::to_string(place.offset) + "}";
}

std::string ChangesJson(const vellum::compare::Comparison& comparison)
{
    using namespace vellum::compare;
    std::string out = "{\"same\": " + std::string(comparison.Same() ? "true" : "false") +
                      ", \"inserted\": " + std::to_string(comparison.InsertedChars()) +
                      ", \"deleted\": " + std::to_string(comparison.DeletedChars()) + ", \"changes\": [";
    bool first = true;
    for (const Change& change : ListChanges(comparison)) {
        const CompareSource& side = change.inserted ? comparison.newer : comparison.older;
        const std::string place = PlaceJson(change.place);
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"op\": \"" + std::string(change.inserted ? "insert" : "delete") + "\", \"kind\": \"" +
               ItemKindName(change.styleNo) + "\", \"text\": " +
               JsonString(VisibleText(side, change.begin, change.end, false)) +
               ", \"old\": " + (change.inserted ? "null" : place) + ", \"new\": " + (change.inserted ? place : "null") +
               "}";
    }
    out += first ? "]}\n" : "\n]}\n";
    return out;
}

int RunDiff(const std::vector<std::string>& args)
{
    const auto parsed = ParseArgs(args);
    if (!parsed) {
        std::fprintf(stderr, "usage: wenlocke-cli diff OLD NEW [--json]\n");
        return kExitUsage;
    }
    const auto older = ReadSnapshot(parsed->older);
    const auto newer = older ? ReadSnapshot(parsed->newer) : nullptr;
    if (!older || !newer)
        return kExitUsage;
    const auto comparison = vellum::compare::CompareDocuments(older->Data, newer->Data);
    if (!comparison->olderComplete || !comparison->newerComplete)
        std::fprintf(stderr, "wenlocke-cli diff: the text of a snapshot could not be written whole; the part before the error is compared\n");
    const std::string out = parsed->json ? ChangesJson(*comparison) : vellum::compare::MarkedText(*comparison);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return comparison->Same() ? kExitOk : kExitFailure;
}

const bool registered = RegisterCommand({"diff", "diff OLD NEW [--json]", RunDiff});

} // namespace
} // namespace wenlocke::cli
