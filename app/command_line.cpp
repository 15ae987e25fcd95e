/*
 * Turns the window program's arguments into ProgramOptions. ParseProgramOptions walks them and
 * hands each "--" argument to ParseOption, which may take the next argument as its value. The
 * first plain argument is kept as the data argument. A failure anywhere stops the walk and leaves
 * its message in *error.
 */
#include "app/command_line.h"

#include <charconv>

namespace wenlocke {
namespace {

constexpr int kMaxSelectRows = 3;

bool ParseRow(std::string_view text, int* row)
{
    const char* end = text.data() + text.size();
    const auto [next, status] = std::from_chars(text.data(), end, *row);
    // from_chars must use up the whole text, so "", "1x" and "+1" fail, a value too big for int
    // fails with out-of-range, and negatives are refused.
    return status == std::errc() && next == end && *row >= 0;
}

std::optional<std::vector<int>> ParseSelect(std::string_view text)
{
    std::vector<int> rows;
    // Each pass takes the text up to the next comma, so "0,1" gives [0,1]. A trailing comma fails
    // on the empty last piece, and a fourth row ends the loop unreturned.
    while (rows.size() < kMaxSelectRows) {
        const size_t comma = text.find(',');
        int row = 0;
        if (!ParseRow(text.substr(0, comma), &row))
            return std::nullopt;
        rows.push_back(row);
        if (comma == std::string_view::npos)
            return rows;
        text.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

bool Fail(std::string* error, std::string text)
{
    *error = std::move(text);
    return false;
}

// Handles the option at ARGS[*I], moving *I past its value.
bool ParseOption(const std::vector<std::string>& args, size_t* i, ProgramOptions* options,
                 std::string* error)
{
    const std::string& name = args[*i];
    if (name == "--compare") {
        options->comparePrevious = true;
        return true;
    }
    if (name == "--new-window") {
        options->newWindow = true;
        return true;
    }
    if (name != "--screenshot" && name != "--select")
        return Fail(error, "unknown option " + name);
    // Tested before the increment, so a value option given as the last argument fails here instead
    // of reading past the end.
    if (*i + 1 >= args.size())
        return Fail(error, name + " needs a value");
    const std::string& value = args[++*i];
    if (name == "--screenshot") {
        options->screenshotPath = value;
        return true;
    }
    std::optional<std::vector<int>> rows = ParseSelect(value);
    if (!rows)
        return Fail(error, "--select takes up to three row numbers: G,N,S");
    options->selectRows = std::move(*rows);
    return true;
}

} // namespace

const char kUsage[] =
    "usage: wenlocke [DATA] [--select G,N,S] [--new-window] [--screenshot PATH [--compare]] [--help] [--version]";

std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args,
                                                  std::string* error)
{
    ProgramOptions options;
    bool haveData = false;
    // ParseOption moves i past a value it took. With ["--select","0,1","dir"], i goes from 0 to 1,
    // then the loop's ++i reaches "dir".
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].starts_with("--")) {
            if (!ParseOption(args, &i, &options, error))
                return std::nullopt;
            continue;
        }
        if (!haveData)
            options.dataArgument = args[i];
        haveData = true;
    }
    // Checked only after the walk, so --compare may come before or after --screenshot.
    if (options.comparePrevious && options.screenshotPath.empty()) {
        *error = "--compare needs --screenshot";
        return std::nullopt;
    }
    return options;
}

} // namespace wenlocke
