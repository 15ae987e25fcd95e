// wenlocke-cli rtf FILE [-o OUT] [--select-all]: reads FILE as the snapshot view does and writes
// it as RTF with the viewer's default options, 15 twips per pixel and a fixed list seed; with
// --select-all it formats on the test canvas, selects everything and writes the selection (the
// bytes Copy places on the clipboard).
#include "core/snapshot_document.h"
#include "platform/files.h"
#include "platform/testing/recording_canvas.h"
#include "tools/cli_command.h"
#include "tools/cli_output.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"

#include <cstdio>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

struct RtfArgs {
    std::string file;
    std::string out;
    bool selectAll = false;
};

constexpr const char* kUsage = "rtf FILE [-o OUT] [--select-all]";

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<RtfArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    RtfArgs parsed;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--select-all" && !parsed.selectAll)
            parsed.selectAll = true;
        else if (arg == "-o" && i + 1 < args.size() && parsed.out.empty() && args[i + 1][0] != '-')
            parsed.out = args[++i];
        else if (parsed.file.empty() && !arg.empty() && arg[0] != '-')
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

int RunRtf(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("rtf", problem, kUsage);
    vellum::TRVMemoryStream input;
    try {
        input = vellum::TRVMemoryStream(platform::ReadWholeFile(parsed->file));
    } catch (const platform::FileError& error) {
        std::fprintf(stderr, "wenlocke-cli rtf: %s\n", error.what());
        return kExitFailure;
    }
    SnapshotDocument doc;
    const bool read = OpenSnapshot(doc, input);
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    vellum::RtfWriteOptions options;
    options.color = doc.Style.Color;
    if (parsed->selectAll) {
        doc.Data.SetCanvas(&canvas);
        doc.Data.SetClientSize(600, 1000000);
        doc.Data.FormatWhole();
        doc.Data.SelectAll();
        options.selectionOnly = true;
    }
    vellum::TRVMemoryStream rtf;
    const bool written = vellum::WriteRtf(doc.Data, rtf, options);
    if (!WriteOutput(parsed->out, rtf.Bytes())) {
        std::fprintf(stderr, "wenlocke-cli rtf: cannot write \"%s\"\n", parsed->out.empty() ? "-" : parsed->out.c_str());
        return kExitFailure;
    }
    if (!read)
        std::fprintf(stderr, "wenlocke-cli rtf: \"%s\" is not a complete RVF document; what was read before the error was written\n",
                     parsed->file.c_str());
    if (!written)
        std::fprintf(stderr, "wenlocke-cli rtf: an error stopped the writer; the RTF before it was written\n");
    return read && written ? kExitOk : kExitFailure;
}

const bool registered = RegisterCommand({"rtf", kUsage, RunRtf});

} // namespace
} // namespace wenlocke::cli
