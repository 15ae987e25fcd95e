/*
 * Builds the messages of both AppError kinds, putting the index or path into fixed text.
 */
#include "core/app_error.h"

namespace wenlocke {

AppError ListIndexError(int index)
{
    return AppError("List index out of bounds (" + std::to_string(index) + ")");
}

AppError WriteError(const std::string& path)
{
    return AppError("Unable to write to " + path);
}

} // namespace wenlocke
