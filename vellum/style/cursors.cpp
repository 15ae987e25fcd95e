#include "vellum/style/cursors.h"

#include <map>
#include <mutex>

namespace vellum {

namespace {
// Style sheets are made on worker threads too (a snapshot read for a comparison or a search)
// while the window asks for pointers: the table is locked.
struct CursorTable {
    std::mutex mutex;
    std::map<CursorId, CursorImage> images;
};

CursorTable& Cursors()
{
    static CursorTable table;
    return table;
}
} // namespace

void RegisterCursor(CursorId number, CursorImage image)
{
    CursorTable& table = Cursors();
    const std::lock_guard lock(table.mutex);
    table.images[number] = image;
}

std::optional<CursorImage> RegisteredCursor(CursorId number)
{
    CursorTable& table = Cursors();
    const std::lock_guard lock(table.mutex);
    auto it = table.images.find(number);
    if (it == table.images.end())
        return std::nullopt;
    return it->second;
}

} // namespace vellum
