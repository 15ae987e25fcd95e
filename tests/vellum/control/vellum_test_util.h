// A viewer control on a fake window, for the control tests: the editor class as the main
// window uses it, laid out on the recording canvas (an em of 13 pixels at Arial 10 pt, lines 16
// pixels high with their leading), with RVF files written to a fresh folder.
#pragma once

#include "platform/testing/fake_window.h"
#include "platform/testing/recording_canvas.h"
#include "tests/platform/temp_folder.h"
#include "vellum/control/vellum_edit.h"

#include <string>

namespace vellum::testing {

inline const std::string kRvfVersion = "-8 1 3\r\n";

// COUNT paragraphs of TEXT in text style 0, paragraph style 0, as an RVF document.
inline std::string RvfParagraphs(int count, const std::string& text = "line")
{
    std::string rvf = kRvfVersion;
    for (int i = 0; i < count; ++i)
        rvf += "0 1 0 0 0 0\r\n" + text + "\r\n";
    return rvf;
}

// The style sheet's defaults with every text style Arial 10 pt.
inline void SetupControlStyle(TRVStyle& style)
{
    for (int i = 0; i < style.TextStyles().Count(); ++i)
        style.TextStyles()[i].FontName = u"Arial";
}

struct ControlOnWindow {
    explicit ControlOnWindow(platform::Size size = {400, 300}, int barThickness = 16)
        : window(size, barThickness)
    {
        SetupControlStyle(style);
        control.Name = "snapshotView";
        control.SetCanvas(&canvas);
        control.SetStyle(&style);
        control.CreateWnd(window);
        window.OnClientResize = [this] { control.ClientResized(); };
    }
    ~ControlOnWindow() { control.DestroyWnd(); }

    // Loads RVF into the control through a file and lays it out; returns the load's result.
    bool Open(const std::string& rvf)
    {
        const bool ok = control.LoadRvfFile(files.Write("doc.rvf", rvf));
        control.FormatDocument();
        return ok;
    }
    // Paints the whole client area onto a fresh recording canvas and returns what it drew.
    std::string PaintAll()
    {
        screen.ClearLog();
        const platform::Size client = control.ClientSize();
        control.Paint(screen, {0, 0, client.cx, client.cy});
        return screen.Dump();
    }
    int32_t ScrollPixels() const { return control.RVData().GetVScrollPos(); }

    platform::testing::TempFolder files;
    platform::FakeWindow window;
    platform::RecordingCanvas canvas;
    platform::RecordingCanvas screen{400, 300};
    TRVStyle style;
    TVellumEdit control;
};

} // namespace vellum::testing
