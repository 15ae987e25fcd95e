// wenlocke-cli picture FILE (-o OUT.png | --calls) [--width W] [--height H]: draws a picture file
// (BMP, ICO, JPEG, WMF or EMF) on white at its own size or stretched to W x H, as the view draws
// it. --calls plays it on the recording canvas instead and prints its draw calls, then, for a
// metafile, a last line with how playback ended.
#include "platform/picture/metafile_player.h"
#include "platform/picture/picture_decode.h"
#include "platform/qt/qt_canvas.h"
#include "platform/testing/recording_canvas.h"
#include "tools/cli_command.h"
#include "tools/cli_input.h"
#include "tools/cli_qt_app.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

constexpr const char* kUsage = "picture FILE (-o OUT.png | --calls) [--width W] [--height H]";
constexpr int kMaxSide = 16384;

struct PictureArgs {
    std::string file;
    std::string out;
    bool calls = false;
    int width = 0;
    int height = 0;
};

bool TakeSide(const std::vector<std::string>& args, size_t& i, int& target)
{
    if (i + 1 >= args.size())
        return false;
    char* end = nullptr;
    const long value = std::strtol(args[++i].c_str(), &end, 10);
    if (*end != '\0' || value < 1 || value > kMaxSide)
        return false;
    target = int(value);
    return true;
}

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<PictureArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    PictureArgs parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool ok = true;
        if (a == "-o" && i + 1 < args.size())
            parsed.out = args[++i];
        else if (a == "--calls")
            parsed.calls = true;
        else if (a == "--width")
            ok = TakeSide(args, i, parsed.width);
        else if (a == "--height")
            ok = TakeSide(args, i, parsed.height);
        else if (parsed.file.empty() && a.rfind("-", 0) != 0)
            parsed.file = a;
        else
            ok = false;
        if (!ok) {
            // A side that is not a number in range names the value, anything else itself.
            problem = CannotTake(i < args.size() ? args[i] : a);
            return std::nullopt;
        }
    }
    if (parsed.file.empty())
        problem = Missing("FILE");
    else if (parsed.out.empty() == !parsed.calls)
        problem = "需要 -o OUT.png 或 --calls 之一";
    return problem.empty() ? std::optional(parsed) : std::nullopt;
}

int PrintCalls(const platform::Picture& picture, const platform::Rect& rect)
{
    platform::RecordingCanvas canvas(rect.right, rect.bottom, 96, 96);
    if (!picture.IsMetafile()) {
        canvas.StretchPicture(picture, rect);
        std::fputs(canvas.Dump().c_str(), stdout);
        return kExitOk;
    }
    platform::MetafilePlayOptions options;
    options.decodeDib = &platform::DecodeDibPicture;
    const platform::MetafilePlayResult result = platform::PlayMetafile(picture.Bytes(), canvas, rect, options);
    // Written whole: a text record may hold U+0000, which fputs would stop at.
    const std::string calls = canvas.Dump();
    std::fwrite(calls.data(), 1, calls.size(), stdout);
    std::printf("played %u records: %s%s%s", result.records, platform::MetafilePlayStatusName(result.status),
                result.reason.empty() ? "" : ", ", result.reason.c_str());
    if (result.leftOut > 0)
        std::printf(", %u costly steps left out", result.leftOut);
    std::printf("\n");
    return kExitOk;
}

int RunPicture(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("picture", problem, kUsage);
    const std::optional<std::string> bytes = ReadCommandInput("picture", parsed->file);
    if (!bytes)
        return kExitFailure;
    const auto picture = platform::DecodePictureGuessingFormat(*bytes);
    if (!picture) {
        std::fprintf(stderr, "picture: %s is not a picture this program reads\n", parsed->file.c_str());
        return kExitFailure;
    }
    const int width = parsed->width ? parsed->width : std::min(picture->Width(), kMaxSide);
    const int height = parsed->height ? parsed->height : std::min(picture->Height(), kMaxSide);
    const platform::Rect rect{0, 0, width, height};
    if (parsed->calls)
        return PrintCalls(*picture, rect);
    const auto app = EnsureApplication();
    platform::QtImageCanvas canvas(width, height, 96, 96);
    canvas.StretchPicture(*picture, rect);
    canvas.Flush();
    return SavePng(canvas.Image(), parsed->out, "picture");
}

const bool registered = RegisterCommand({"picture", kUsage, RunPicture});

} // namespace
} // namespace wenlocke::cli
