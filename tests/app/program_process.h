// The real window program started as a user starts it, offscreen, for the tests of what only the
// whole process does: its memory at SIGTERM, one window per memory file.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace wenlocke::testing {

// Starts the window program with ARGS, offscreen, its memory under CONFIG.
inline pid_t StartProgram(const std::filesystem::path& config, const std::vector<std::string>& args)
{
    const std::string program = std::string(WENLOCKE_BIN_DIR) + "/wenlocke";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
}

inline bool WaitForFile(const std::filesystem::path& path, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(path);
}

// PID's exit status once it ended within LIMIT; -1 when it is still running then.
inline int WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

// Ends PID with SIGTERM, as a logout does; its exit status.
inline int Terminate(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

} // namespace wenlocke::testing
