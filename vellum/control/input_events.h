// Mouse and key input as the window adapter forwards it to the control and its document.
#pragma once

#include "platform/window_services.h"

#include <cstdint>

namespace vellum {

enum class MouseButton : uint8_t { Left, Right, Middle };

struct MouseInput {
    MouseButton button = MouseButton::Left;
    platform::Point at; // client coordinates
    bool shift = false;
    bool ctrl = false;
    bool leftDown = false; // the left button is held (after a press, during moves)
};

struct KeyInput {
    platform::VirtualKey key = platform::VirtualKey::Other;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The auto-scroll speed for a pointer at V along a client extent of EXTENT pixels: -10 more
// than 20 pixels before the area, -1 up to 20 before it, 0 inside (both edges included), 1 up
// to 20 beyond it, 10 further out.
inline int AutoScrollSpeed(int v, int extent)
{
    if (v < -20)
        return -10;
    if (v < 0)
        return -1;
    if (v <= extent)
        return 0;
    return v <= extent + 20 ? 1 : 10;
}

} // namespace vellum
