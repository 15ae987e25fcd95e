// wenlocke-cli text FILE [--utf16|--ansi] [-o OUT]: reads FILE as the snapshot view does and
// writes the whole document as plain text, text only, a horizontal line as 80 characters: UTF-8
// by default, UTF-16LE with the signature FF FE, or the 8-bit text of every item in its style's
// code page. Line breaks are CR LF, as Copy puts them on the clipboard.
#include "core/snapshot_document.h"
#include "platform/files.h"
#include "tools/cli_command.h"
#include "tools/cli_output.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"

#include <cstdio>
#include <optional>
#include <string>

namespace wenlocke::cli {
namespace {

enum class TextForm { Utf8, Utf16, Ansi };

struct TextArgs {
    std::string file;
    std::string out; // empty: standard output
    TextForm form = TextForm::Utf8;
};

constexpr const char* kUsage = "text FILE [--utf16|--ansi] [-o OUT]";

// The arguments, or in PROBLEM the first one that could not be taken or what is missing.
std::optional<TextArgs> ParseArgs(const std::vector<std::string>& args, std::string& problem)
{
    TextArgs parsed;
    bool formGiven = false;
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "--utf16" || arg == "--ansi") && !formGiven) {
            parsed.form = arg == "--utf16" ? TextForm::Utf16 : TextForm::Ansi;
            formGiven = true;
        } else if (arg == "-o" && i + 1 < args.size() && parsed.out.empty() && args[i + 1][0] != '-') {
            parsed.out = args[++i];
        } else if (parsed.file.empty() && !arg.empty() && arg[0] != '-') {
            parsed.file = arg;
        } else {
            problem = CannotTake(arg);
        }
    }
    if (problem.empty() && parsed.file.empty())
        problem = Missing("FILE");
    if (!problem.empty())
        return std::nullopt;
    return parsed;
}

// The text in the asked form; false when the writer stopped on an error.
bool DocumentText(const vellum::TCustomRVData& data, TextForm form, std::string& text)
{
    vellum::TRVMemoryStream stream;
    const bool unicode = form != TextForm::Ansi;
    const bool ok = vellum::WriteText(data, std::string(), stream, 80, false, true, unicode, form == TextForm::Utf16);
    text = form == TextForm::Utf8 ? vellum::Utf16TextToUtf8(stream.Bytes()) : stream.Bytes();
    return ok;
}

int RunText(const std::vector<std::string>& args)
{
    std::string problem;
    const auto parsed = ParseArgs(args, problem);
    if (!parsed)
        return UsageError("text", problem, kUsage);
    vellum::TRVMemoryStream input;
    try {
        input = vellum::TRVMemoryStream(platform::ReadWholeFile(parsed->file));
    } catch (const platform::FileError& error) {
        std::fprintf(stderr, "wenlocke-cli text: %s\n", error.what());
        return kExitFailure;
    }
    SnapshotDocument doc;
    const bool read = OpenSnapshot(doc, input);
    std::string text;
    const bool written = DocumentText(doc.Data, parsed->form, text);
    if (!WriteOutput(parsed->out, text)) {
        std::fprintf(stderr, "wenlocke-cli text: cannot write \"%s\"\n", parsed->out.empty() ? "-" : parsed->out.c_str());
        return kExitFailure;
    }
    if (!read)
        std::fprintf(stderr, "wenlocke-cli text: \"%s\" is not a complete RVF document; the text read before the error was written\n",
                     parsed->file.c_str());
    if (!written)
        std::fprintf(stderr, "wenlocke-cli text: an error stopped the writer; the text before it was written\n");
    return read && written ? kExitOk : kExitFailure;
}

const bool registered = RegisterCommand({"text", kUsage, RunText});

} // namespace
} // namespace wenlocke::cli
