/*
 * Builds the program's per-user folder from an XDG variable's value or from HOME; the second
 * overload reads the environment and passes to the first.
 */
#include "core/user_folders.h"

#include <cstdlib>

namespace wenlocke {

std::string UserFolder(std::string_view xdgValue, std::string_view home, std::string_view homeFallback)
{
    if (xdgValue.empty() || xdgValue[0] != '/') {
        if (home.empty())
            return {};
        return std::string(home) + '/' + std::string(homeFallback) + "/wenlocke/";
    }
    std::string folder(xdgValue);
    // Here the value is non-empty, so "/x" and "/x/" both give "/x/wenlocke/".
    if (folder.back() != '/')
        folder += '/';
    return folder + "wenlocke/";
}

std::string UserFolder(const char* xdgVariable, std::string_view homeFallback)
{
    const char* xdg = std::getenv(xdgVariable);
    const char* home = std::getenv("HOME");
    return UserFolder(xdg ? xdg : "", home ? home : "", homeFallback);
}

} // namespace wenlocke
