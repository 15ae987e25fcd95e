// What the programs say about themselves without opening a window: the application id that
// names the installed files, the version, and the answers to --help and --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wenlocke {

// Names the desktop entry, the metainfo file and the icons, so desktops match the running
// window to its menu entry.
inline constexpr char kApplicationId[] = "org.wenlocke.Wenlocke";

// The project's version, as the build sets it.
const char* ProgramVersion();

// The text --help prints for the window program.
extern const char kProgramHelp[];

// "--help" or "--version" among ARGS (without the program name) gives the text to print on
// stdout before any window system is touched; the values of --screenshot and --select are not
// looked at. PROGRAM names the program in the version line; HELP is the --help text.
std::optional<std::string> ImmediateAnswer(const std::vector<std::string>& args, const char* program,
                                           const char* help);

} // namespace wenlocke
