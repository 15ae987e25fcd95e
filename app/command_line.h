// The window program's command line: wenlocke [DATA] [--select G,N,S] [--new-window]
// [--screenshot PATH [--compare]] (--help and --version are answered earlier, in
// core/program_info.h).
// DATA is the data folder (app/data_folder.h says where a relative one lies); further
// plain arguments are ignored. --select chooses group row G, notebook row N and snapshot row S
// (0-based; a prefix such as "0" or "0,1" chooses fewer) once the window is shown, as clicks
// would. --screenshot renders the window into a PNG after that and exits; with --compare it
// first compares the open snapshot with the one saved before it. --new-window opens a window of
// its own even when one is running, which leaves the memory file alone (app/single_instance.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wenlocke {

struct ProgramOptions {
    std::string dataArgument;
    std::string screenshotPath;
    std::vector<int> selectRows;
    // Before the screenshot: compare the open snapshot with the one before it, first change selected.
    bool comparePrevious = false;
    // Not handed to a window already running; reads the memory file but never writes it.
    bool newWindow = false;
};

// ARGS without the program name. Returns nothing and sets *ERROR on a malformed command line.
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args,
                                                  std::string* error);

extern const char kUsage[];

} // namespace wenlocke
