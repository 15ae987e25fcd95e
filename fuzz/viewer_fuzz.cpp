// Opens arbitrary bytes in the viewer control as a click on a snapshot row does (clear, load
// the file, lay out), on a fake window with scroll bars and the recording canvas, then paints it
// at the top, the middle and the end, and again after the window narrows and widens: no crash,
// the scroll position stays inside its range, and no paint ends in an error.
#include "core/snapshot_style.h"
#include "platform/testing/fake_window.h"
#include "platform/testing/recording_canvas.h"
#include "vellum/control/vellum_edit.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace vellum;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The file the input is written to; one per process.
const std::string& InputPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("wenlocke_viewer_fuzz_" + std::to_string(::getpid()) + ".rvf"))
            .string();
    return path;
}

void PaintAt(TVellumEdit& edit, int units)
{
    edit.VertScrollTo(units, false);
    Require(edit.VertPos() >= 0 && edit.VertPos() <= std::max(edit.VertMax(), 0));
    platform::RecordingCanvas screen(400, 300);
    const platform::Size client = edit.ClientSize();
    edit.Paint(screen, {0, 0, client.cx, client.cy});
    Require(edit.RVData().LastPaintError().empty());
}

void PaintThrough(TVellumEdit& edit)
{
    for (int units : {0, edit.DocHeightUnits() / 2, edit.DocHeightUnits()})
        PaintAt(edit, units);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::ofstream(InputPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    platform::FakeWindow window({400, 300}, 16);
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    TRVStyle style;
    wenlocke::SetupSnapshotStyle(style);
    TVellumEdit edit;
    edit.SetReadOnly(true);
    edit.SetStyle(&style);
    edit.SetRVFOptions(wenlocke::kSnapshotRvfOptions);
    edit.SetCanvas(&canvas);
    edit.CreateWnd(window);
    window.OnClientResize = [&edit] { edit.ClientResized(); };
    edit.ClearDocument();
    edit.LoadRvfFile(InputPath());
    std::filesystem::remove(InputPath());
    edit.FormatDocument();
    PaintThrough(edit);
    for (platform::Size size : {platform::Size{60, 300}, platform::Size{700, 120}}) {
        window.SetWindowSize(size);
        PaintThrough(edit);
    }
    edit.DestroyWnd();
    return 0;
}
