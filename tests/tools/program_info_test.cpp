// --help and --version of both programs: printed on stdout with exit 0 before any window system
// is touched (a platform plugin that does not exist would make Qt abort), and unknown options
// still refused with exit 2.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
};

// Runs a program of the build with ARGUMENTS, no display and an impossible Qt platform unless
// PLATFORM names one (an empty one: none at all); stderr is dropped.
ProgramRun RunProgram(const std::string& program, const std::string& arguments, const char* platform = "no-such-platform")
{
    const std::string platformSetting = *platform ? std::string("QT_QPA_PLATFORM=") + platform : "-u QT_QPA_PLATFORM";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + platformSetting + " '" +
                                WENLOCKE_BIN_DIR + "/" + program + "' " + arguments + " 2>/dev/null";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ProgramInfo, HelpAndVersionNeedNoDisplay)
{
    struct Case {
        const char* program;
        const char* arguments;
        const char* expectedStart;
    };
    const Case cases[] = {
        {"wenlocke", "--version", "wenlocke 0.9.0\n"},
        {"wenlocke", "sample --version", "wenlocke 0.9.0\n"},
        {"wenlocke", "--help", "用法：wenlocke [数据文件夹] [--select 组,记事本,快照] [--new-window] [--screenshot 图片.png [--compare]]\n"},
        {"wenlocke", "--screenshot /tmp/x.png --help", "用法：wenlocke"},
        {"wenlocke-cli", "--version", "wenlocke-cli 0.9.0\n"},
        {"wenlocke-cli", "--help", "usage: wenlocke-cli COMMAND ...\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.program << ' ' << c.arguments;
        EXPECT_EQ(run.out.substr(0, std::string(c.expectedStart).size()), c.expectedStart)
            << c.program << ' ' << c.arguments << ":\n" << run.out;
    }
    EXPECT_NE(RunProgram("wenlocke", "--help").out.find("否则相对于程序所在的文件夹"), std::string::npos);
    EXPECT_NE(RunProgram("wenlocke-cli", "--help").out.find("  wenlocke-cli catalog DATADIR"), std::string::npos);
}

TEST(ProgramInfo, UnknownOptionsKeepExitTwo)
{
    // "--help" as the value of --select is a malformed row list, not a request for help; --compare
    // only means something for a screenshot.
    // Without any display they are said before Qt, which would stop the process, starts.
    const char* arguments[] = {"--bogus", "--select --help", "--compare sample"};
    for (const char* platform : {"offscreen", ""}) {
        for (const char* args : arguments) {
            const ProgramRun run = RunProgram("wenlocke", args, platform);
            EXPECT_EQ(run.exitCode, 2) << args << " on '" << platform << "'";
            EXPECT_EQ(run.out, "") << args;
        }
    }
    // A sound command line with no display at all is an error of its own, not Qt's abort.
    EXPECT_EQ(RunProgram("wenlocke", "sample", "").exitCode, 1);
    EXPECT_EQ(RunProgram("wenlocke-cli", "--bogus").exitCode, 2);
    EXPECT_EQ(RunProgram("wenlocke-cli", "").exitCode, 2);
}

} // namespace
