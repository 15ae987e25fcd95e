// The program's own folders in the user's home, as the XDG base directory rules place them: the
// cache (figures, the paragraph store) and the data (marks). Never in a notebook's data folder.
#pragma once

#include <string>
#include <string_view>

namespace wenlocke {

// "wenlocke/" inside the folder that the variable's value XDGVALUE names, else inside HOME's
// HOMEFALLBACK (".cache", ".local/share"); ends in '/'. Empty when neither gives a folder. A
// relative value is invalid and ignored, as the rules say.
std::string UserFolder(std::string_view xdgValue, std::string_view home, std::string_view homeFallback);
// The same from the process's environment variable XDGVARIABLE and HOME.
std::string UserFolder(const char* xdgVariable, std::string_view homeFallback);

} // namespace wenlocke
