// Commands of wenlocke-cli. Each command lives in its own file and registers itself here, so
// adding a command never touches the others.
#pragma once

#include <string>
#include <vector>

namespace wenlocke::cli {

// Exit codes shared by all commands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Command {
    const char* name;
    const char* usage; // e.g. "dump FILE"
    int (*run)(const std::vector<std::string>& args); // args after the command name
};

// A usage error, on stderr: the argument COMMAND could not take (quoted), or, when every
// argument was taken, what it still lacks, then its usage line. Returns kExitUsage.
int UsageError(const char* command, const std::string& problem, const char* usage);
// PROBLEM for an argument that could not be taken, followed by WHY when there is one to give.
std::string CannotTake(const std::string& argument, const std::string& why = {});
// PROBLEM for an argument the command needs and was not given, WHAT as its usage line names it.
std::string Missing(const std::string& what);

// Call from a namespace-scope initialiser: `static const bool r = RegisterCommand({...});`
bool RegisterCommand(const Command& command);

} // namespace wenlocke::cli
