/*
 * Builds resolution pairs from canvases, raising each reported resolution to at least 1. It
 * converts lengths between screen and device pixels by scaling with MulDiv.
 */
#include "vellum/style/resolution_pair.h"

#include "platform/canvas.h"
#include "platform/checked_math.h"

#include <algorithm>

namespace vellum {
namespace {

int Positive(int ppi)
{
    return std::max(1, ppi);
}

} // namespace

ResolutionPair ResolutionPair::FromCanvases(const platform::Canvas& screen,
                                            const platform::Canvas& device)
{
    return {Positive(screen.PixelsPerInchX()), Positive(screen.PixelsPerInchY()),
            Positive(device.PixelsPerInchX()), Positive(device.PixelsPerInchY())};
}

ResolutionPair ResolutionPair::FromCanvas(const platform::Canvas& device)
{
    // The same canvas serves as both, so every conversion is the identity.
    return FromCanvases(device, device);
}

int ResolutionPair::XToDevice(int v) const
{
    // With a screen at 96 and a device at 600, 16 screen pixels become 16 * 600 / 96 = 100.
    return platform::MulDiv(v, DevicePpiX, ScreenPpiX);
}

int ResolutionPair::YToDevice(int v) const
{
    return platform::MulDiv(v, DevicePpiY, ScreenPpiY);
}

int ResolutionPair::XFromDevice(int v) const
{
    return platform::MulDiv(v, ScreenPpiX, DevicePpiX);
}

int ResolutionPair::YFromDevice(int v) const
{
    return platform::MulDiv(v, ScreenPpiY, DevicePpiY);
}

} // namespace vellum
