// wenlocke-cli pdf FILE [-o OUT]: reads FILE as the snapshot view does and writes it as PDF, as
// the window's 另存为 PDF writes a snapshot: A4 pages laid out by the engine for the page's width,
// broken between lines, each headed by the notebook folder's name and the save's time and
// numbered at its foot. Also the PDF output `diff --pdf` uses (tools/cli_qt_app.h).
#include "core/printed_pages.h"
#include "core/comparison_export.h"
#include "core/snapshot_document.h"
#include "platform/qt/qt_page_surface.h"
#include "tools/cli_command.h"
#include "tools/cli_input.h"
#include "tools/cli_output.h"
#include "tools/cli_qt_app.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace wenlocke::cli {

std::string NotebookOfPath(const std::string& path)
{
    return std::filesystem::path(path).parent_path().filename().string();
}

bool WritePdfOutput(const char* command, const std::string& path, const std::string& title,
                    const std::function<bool(platform::PageSurface&)>& print)
{
    const auto app = EnsureApplication();
    const std::string pdf = platform::WritePdf(title, print);
    if (pdf.empty()) {
        std::fprintf(stderr, "wenlocke-cli %s: the PDF could not be made\n", command);
        return false;
    }
    if (!WriteOutput(path, pdf)) {
        std::fprintf(stderr, "wenlocke-cli %s: cannot write \"%s\"\n", command, path.empty() ? "-" : path.c_str());
        return false;
    }
    return true;
}

namespace {

struct PdfArgs {
    std::string file;
    std::string out;
};

constexpr const char* kUsage = "pdf FILE [-o OUT]";

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<PdfArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    PdfArgs parsed;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" && i + 1 < args.size() && parsed.out.empty())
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

int RunPdf(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("pdf", problem, kUsage);
    std::optional<std::string> bytes = ReadCommandInput("pdf", parsed->file);
    if (!bytes)
        return kExitFailure;
    SnapshotDocument doc;
    vellum::TRVMemoryStream input(std::move(*bytes));
    if (!OpenSnapshot(doc, input))
        std::fprintf(stderr, "wenlocke-cli pdf: \"%s\" is not a complete RVF document; the part read is written\n",
                     parsed->file.c_str());
    const std::string save = SaveNameOfPath(parsed->file);
    const std::string heading = PageHeading(NotebookOfPath(parsed->file), save);
    const bool written = WritePdfOutput("pdf", parsed->out, heading, [&](platform::PageSurface& surface) {
        return PrintDocument(doc.Data, heading, surface) > 0;
    });
    return written ? kExitOk : kExitFailure;
}

const bool registered = RegisterCommand({"pdf", kUsage, RunPdf});

} // namespace
} // namespace wenlocke::cli
