// How the tool windows show a snapshot's save time.
#pragma once

#include <QString>

#include <string>

namespace wenlocke {

// "2024-03-13 20:33:48" for a 14-digit stamp (UTF-8); anything shorter as it is.
QString StampText(const std::string& stamp);

} // namespace wenlocke
