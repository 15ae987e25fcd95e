// wenlocke-cli: headless commands over the same code as the window.
#include "tools/cli_command.h"

#include "core/program_info.h"
#include "platform/qt/picture_ico.h"
#include "vellum/table/item_kinds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace wenlocke::cli {
namespace {

// A function-local static is created on first use, so commands that register from other files'
// static initialisers find it ready whatever order those files start in.
std::vector<Command>& Registry()
{
    static std::vector<Command> commands;
    return commands;
}

int PrintUsage(std::FILE* out, int exitCode)
{
    std::fprintf(out, "usage: wenlocke-cli COMMAND ...\n"
                      "Headless commands over the same code as the wenlocke window: read snapshots,\n"
                      "lay them out, render them, write them as text, RTF or RVF, export a notebook.\n"
                      "  wenlocke-cli --help | --version\n");
    // Sorted on a copy, so the registry keeps its registration order; names compare by byte.
    std::vector<Command> commands = Registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const Command& command : commands)
        std::fprintf(out, "  wenlocke-cli %s\n", command.usage);
    return exitCode;
}

} // namespace

// The problem comes first, then the command's own usage line, and the exit status marks bad
// arguments.
int UsageError(const char* command, const std::string& problem, const char* usage)
{
    std::fprintf(stderr, "wenlocke-cli %s: %s\nusage: wenlocke-cli %s\n", command, problem.c_str(), usage);
    return kExitUsage;
}

std::string CannotTake(const std::string& argument, const std::string& why)
{
    // A reason is added after a full-width colon only when one is given.
    return "无法接受参数 \"" + argument + "\"" + (why.empty() ? "" : "：" + why);
}

std::string Missing(const std::string& what)
{
    return "缺少参数 " + what;
}

bool RegisterCommand(const Command& command)
{
    Registry().push_back(command);
    return true;
}

} // namespace wenlocke::cli

int main(int argc, char** argv)
{
    using namespace wenlocke::cli;
    // Item kinds and picture decoders are registered before any command runs, so every command
    // reads documents and pictures the same way.
    vellum::RegisterItemKinds();
    platform::RegisterQtPictureDecoders();
    if (argc < 2)
        return PrintUsage(stderr, kExitUsage);
    if (!std::strcmp(argv[1], "--help"))
        return PrintUsage(stdout, kExitOk);
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("wenlocke-cli %s\n", wenlocke::ProgramVersion());
        return kExitOk;
    }
    // The first command registered under a name wins; the rest of argv goes to it without the
    // program and command names.
    for (const Command& command : Registry()) {
        if (std::strcmp(command.name, argv[1]) != 0)
            continue;
        // An exception derived from std::exception that leaves a command is reported in that
        // command's name and ends the run with the failure status, not as an abort.
        try {
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "wenlocke-cli %s: %s\n", command.name, error.what());
            return kExitFailure;
        }
    }
    // An unknown command gets its own message and then the full list on stderr.
    std::fprintf(stderr, "wenlocke-cli: %s\n", CannotTake(argv[1], "没有这个命令").c_str());
    return PrintUsage(stderr, kExitUsage);
}
