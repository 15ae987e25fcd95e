// Dragging data out of a window: one drag offers a data source to whatever program the user
// drops on. The source lists its types at the start and makes the data of one type only when a
// receiver asks for it, which may be during the drag or, on X11, after it has ended (the
// system keeps the drag's data for late requests). So a source must stay safe to ask for as
// long as the platform holds it, and answer empty data once it has nothing valid to give.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Picture;

// The type under which a drag offers a picture; the platform exports it in its image types
// (image/png and the others) and encodes it when a receiver asks for one.
inline constexpr const char* kDragImageType = "application/x-qt-image";

enum class DropAction : uint8_t { None = 0, Copy = 1, Move = 2 };
using DropActions = uint8_t; // DropAction values or-ed together

// The data of one type: bytes, or for kDragImageType a picture. Both empty for no data.
// The bytes are shared, not copied: a block may be tens of megabytes.
struct DragPayload {
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const Picture> picture;

    std::string_view Bytes() const { return bytes ? std::string_view(*bytes) : std::string_view(); }
    bool Empty() const { return Bytes().empty() && !picture; }
};

class DragData {
public:
    virtual ~DragData() = default;
    // The types offered, in the order receivers should prefer them.
    virtual std::vector<std::string> Formats() const = 0;
    // The data under TYPE, made now; empty for a type not offered or data no longer valid.
    virtual DragPayload Render(const std::string& type) const = 0;
};

class DragService {
public:
    virtual ~DragService() = default;
    // How far the pointer must move with the button held before a press becomes a drag.
    virtual int StartDistance() const = 0;
    // Runs the drag of DATA, allowing ALLOWED, until the user drops or cancels; answers the
    // action the receiver performed (None when cancelled or refused).
    virtual DropAction Run(std::shared_ptr<const DragData> data, DropActions allowed) = 0;
};

} // namespace platform
