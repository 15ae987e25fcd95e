// wenlocke-cli layout FILE --width N [--test-metrics] [--summary] [--image-list TAG=FILE.bmp]...:
// reads FILE as the snapshot view does (image lists answered by the strips given), formats it for a client area N pixels wide and prints the layout dump (or only
// the document line with counts and the time of the formatting pass).
#include "core/snapshot_document.h"
#include "platform/qt/qt_canvas.h"
#include "platform/testing/recording_canvas.h"
#include "tools/cli_command.h"
#include "tools/cli_image_lists.h"
#include "tools/cli_input.h"
#include "tools/cli_qt_app.h"
#include "vellum/layout/layout_dump.h"
#include "vellum/rvf/rvf_reader.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

constexpr const char* kUsage = "layout FILE --width N [--test-metrics] [--summary] [--image-list TAG=FILE.bmp]";

// A width of 0 means --width was not given, and ParseArgs refuses it; image lists are gathered
// here and attached to the reader later.
struct LayoutArgs {
    std::string file;
    int width = 0;
    bool testMetrics = false;
    bool summary = false;
    CliImageLists imageLists;
};

// The whole text must be a decimal number from 1 to 1000000, so "800px" fails because end stops at
// 'p', and "0" or "-5" fail on range.
std::optional<int> ParseWidth(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 1000000)
        return std::nullopt;
    return int(value);
}

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<LayoutArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    LayoutArgs parsed;
    // Stops at the first problem, so only that argument is reported.
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        // A --width with no value after it falls to the last branch, since it starts with "--",
        // and is reported itself.
        if (args[i] == "--width" && i + 1 < args.size()) {
            const auto width = ParseWidth(args[++i]);
            if (!width)
                problem = CannotTake(args[i], "--width 取 1 到 1000000 的整数");
            parsed.width = width.value_or(0);
        } else if (args[i] == "--test-metrics") {
            parsed.testMetrics = true;
        } else if (args[i] == "--summary") {
            parsed.summary = true;
        } else if (args[i] == "--image-list" && i + 1 < args.size()) {
            if (!parsed.imageLists.Add(args[++i]))
                problem = CannotTake(args[i]);
        } else if (parsed.file.empty() && args[i].rfind("--", 0) != 0) {
            parsed.file = args[i];
        } else {
            problem = CannotTake(args[i]);
        }
    }
    // When both are missing, FILE is named first.
    if (problem.empty() && (parsed.file.empty() || parsed.width == 0))
        problem = Missing(parsed.file.empty() ? "FILE" : "--width N");
    if (!problem.empty())
        return std::nullopt;
    return parsed;
}

int RunLayout(const std::vector<std::string>& args)
{
    std::string problem;
    auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("layout", problem, kUsage);
    std::optional<std::string> bytes = ReadCommandInput("layout", parsed->file);
    if (!bytes)
        return kExitFailure;
    // Declared before the canvas so that the canvas is destroyed first while the application still
    // exists; it stays empty when an application already exists or --test-metrics is given.
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<platform::Canvas> canvas;
    if (parsed->testMetrics) {
        // The recording canvas measures with fixed test metrics and needs no Qt application, so
        // none is made.
        canvas = std::make_unique<platform::RecordingCanvas>(1, 1, 96, 96);
    } else {
        app = EnsureApplication();
        canvas = std::make_unique<platform::QtImageCanvas>(1, 1, 96, 96);
    }
    SnapshotDocument doc;
    vellum::RvfReadTargets targets;
    // The strips must be attached before reading so that the reader can answer image-list
    // references from them.
    parsed->imageLists.Attach(targets);
    vellum::TRVMemoryStream input(std::move(*bytes));
    OpenSnapshot(doc, input, targets);
    doc.Data.SetCanvas(canvas.get());
    doc.Data.SetClientSize(parsed->width, 1000000);
    // Only the formatting pass is timed, not reading the file or building the output.
    const auto start = std::chrono::steady_clock::now();
    doc.Data.FormatWhole();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    // The summary is one line and gets its newline here; the full dump is written as it comes.
    const std::string out = parsed->summary ? vellum::LayoutSummary(doc.Data, elapsed.count()) + "\n"
                                            : vellum::LayoutDump(doc.Data);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOk;
}

// Registration runs during static initialisation, before main looks the command up by name.
const bool registered =
    RegisterCommand({"layout", kUsage, RunLayout});

} // namespace
} // namespace wenlocke::cli
