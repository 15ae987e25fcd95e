// wenlocke-cli render FILE --width N (-o OUT.png | --calls) [--height H] [--top Y] [--select-all]
// [--special] [--image-list TAG=FILE.bmp]...: reads and formats FILE as `layout` does and writes
// what a view of that client size, scrolled to Y, shows: the background in the view's colour and
// the painted document. --calls measures and paints on the recording canvas (its fixed test
// metrics) and prints its draw calls instead of writing a picture.
#include "core/snapshot_document.h"
#include "platform/qt/qt_canvas.h"
#include "platform/testing/recording_canvas.h"
#include "tools/cli_command.h"
#include "tools/cli_image_lists.h"
#include "tools/cli_input.h"
#include "tools/cli_qt_app.h"
#include "vellum/control/rv_background.h"
#include "vellum/paint/paint_document.h"
#include "vellum/rvf/rvf_reader.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

using namespace vellum;

// Qt images and the views that show them stay below this height.
constexpr int kMaxHeight = 16384;
constexpr const char* kUsage = "render FILE --width N (-o OUT.png | --calls) [--height H] [--top Y] [--select-all] "
                               "[--special] [--image-list TAG=FILE.bmp]";

struct RenderArgs {
    std::string file;
    std::string out;
    int width = 0;
    std::optional<int> height;
    int top = 0;
    bool selectAll = false;
    bool special = false;
    bool calls = false;
    CliImageLists imageLists;
};

std::optional<int> ParseNumber(const std::string& text, long low, long high)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return int(value);
}

// The value after option ARGS[I], parsed into TARGET; when it is not a number in range, PROBLEM
// names it.
bool TakeNumber(const std::vector<std::string>& args, size_t& i, long low, long high, int& target,
                std::string& problem)
{
    if (i + 1 >= args.size())
        return false;
    const std::string& option = args[i];
    const auto value = ParseNumber(args[++i], low, high);
    if (!value) {
        problem = CannotTake(args[i], option + " 取 " + std::to_string(low) + " 到 " + std::to_string(high) + " 的整数");
        return false;
    }
    target = *value;
    return true;
}

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<RenderArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    RenderArgs parsed;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& a = args[i];
        int height = 0;
        bool ok = true;
        if (a == "--width")
            ok = TakeNumber(args, i, 1, 32767, parsed.width, problem);
        else if (a == "--height" && (ok = TakeNumber(args, i, 1, kMaxHeight, height, problem)))
            parsed.height = height;
        else if (a == "--top")
            ok = TakeNumber(args, i, 0, 1000000000, parsed.top, problem);
        else if (a == "-o" && i + 1 < args.size())
            parsed.out = args[++i];
        else if (a == "--select-all")
            parsed.selectAll = true;
        else if (a == "--special")
            parsed.special = true;
        else if (a == "--calls")
            parsed.calls = true;
        else if (a == "--image-list" && i + 1 < args.size())
            ok = parsed.imageLists.Add(args[++i]);
        else if (parsed.file.empty() && a.rfind("-", 0) != 0)
            parsed.file = a;
        else
            ok = false;
        if (!ok && problem.empty())
            problem = CannotTake(args[i]);
    }
    if (problem.empty() && parsed.file.empty())
        problem = Missing("FILE");
    else if (problem.empty() && parsed.width == 0)
        problem = Missing("--width N");
    else if (problem.empty() && parsed.out.empty() == !parsed.calls)
        problem = "需要 -o OUT.png 或 --calls 之一";
    if (!problem.empty())
        return std::nullopt;
    return parsed;
}

int ViewHeight(const RenderArgs& parsed, const FixedClientData& data)
{
    if (parsed.height)
        return *parsed.height;
    const int64_t rest = std::max<int64_t>(1, int64_t(data.DocumentHeight()) - parsed.top);
    if (rest > kMaxHeight)
        std::fprintf(stderr, "render: the view is cut to %d of %lld pixels\n", kMaxHeight,
                     static_cast<long long>(rest));
    return int(std::min<int64_t>(rest, kMaxHeight));
}

// Reads, formats and paints the document onto what MAKECANVAS makes for the view's size;
// REFERENCE measures.
template <class MakeCanvas>
auto RenderOnto(RenderArgs& parsed, std::string bytes, platform::Canvas& reference, MakeCanvas makeCanvas)
{
    SnapshotDocument doc;
    platform::Color color = clNone;
    BackgroundReadResult backRecord;
    RvfReadTargets targets;
    targets.Color = &color;
    backRecord.Attach(targets);
    parsed.imageLists.Attach(targets);
    TRVMemoryStream input(std::move(bytes));
    if (!ReadNumberedRvfStream(doc.Data, input, targets))
        std::fprintf(stderr, "render: %s was not read to its end\n", parsed.file.c_str());
    if (parsed.special)
        doc.Data.Settings().Options |= OptionBit<TRVOptions>(rvoShowSpecialCharacters);
    doc.Data.SetCanvas(&reference);
    doc.Data.SetClientSize(parsed.width, parsed.height.value_or(kMaxHeight));
    doc.Data.FormatWhole();

    const int height = ViewHeight(parsed, doc.Data);
    auto canvas = makeCanvas(parsed.width, height);
    TRVBackground background;
    background.TakeReadResult(std::move(backRecord));
    const platform::Rect area{0, 0, parsed.width, height};
    background.Paint(*canvas, area, color != clNone ? color : doc.Style.Color, {parsed.width, height},
                     {0, parsed.top});
    PaintArgs paint;
    paint.canvas = canvas.get();
    paint.clip = area;
    paint.controlFocused = true;
    doc.Data.ScrollToY(parsed.top);
    if (parsed.selectAll)
        doc.Data.SelectAll();
    PaintDocument(doc.Data, paint);
    return canvas;
}

int RunRender(const std::vector<std::string>& args)
{
    std::string problem;
    auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("render", problem, kUsage);
    std::optional<std::string> bytes = ReadCommandInput("render", parsed->file);
    if (!bytes)
        return kExitFailure;
    if (parsed->calls) {
        platform::RecordingCanvas reference(1, 1, 96, 96);
        const auto canvas = RenderOnto(*parsed, std::move(*bytes), reference, [](int width, int height) {
            return std::make_unique<platform::RecordingCanvas>(width, height, 96, 96);
        });
        const std::string dump = canvas->Dump();
        std::fwrite(dump.data(), 1, dump.size(), stdout);
        return kExitOk;
    }
    const auto app = EnsureApplication();
    platform::QtImageCanvas reference(1, 1, 96, 96);
    const auto canvas = RenderOnto(*parsed, std::move(*bytes), reference, [](int width, int height) {
        return std::make_unique<platform::QtImageCanvas>(width, height, 96, 96);
    });
    return SavePng(canvas->Image(), parsed->out, "render");
}

const bool registered = RegisterCommand({"render", kUsage, RunRender});

} // namespace
} // namespace wenlocke::cli
