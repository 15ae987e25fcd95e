// Plays any bytes as a metafile on the recording canvas and on the Qt canvas, into a target
// whose size the first two bytes pick. Playback must end on its own, within its limits, and
// leave each canvas's clip as it found it. The recording canvas draws nothing, so only the Qt
// one finds a record that costs the toolkit seconds (crossing clip figures, long dashed lines).
#include "platform/picture/metafile_player.h"
#include "platform/picture/picture_decode.h"
#include "platform/qt/qt_canvas.h"
#include "platform/testing/recording_canvas.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Fonts need an application object; made once, under the offscreen platform.
void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "metafile_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int width = 1 + data[0] * 4, height = 1 + data[1] * 4;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    platform::RecordingCanvas canvas(width, height);
    platform::MetafilePlayOptions options;
    options.decodeDib = &platform::DecodeDibPicture;
    const platform::Rect target{0, 0, width, height};
    const auto result = platform::PlayMetafile(bytes, canvas, target, options);
    Check(result.records <= platform::kMaxMetafileRecords);
    Check(canvas.ClipBox() == target);
    EnsureGuiApplication();
    platform::QtImageCanvas qtCanvas(width, height);
    const auto drawn = platform::PlayMetafile(bytes, qtCanvas, target, options);
    Check(drawn.records <= platform::kMaxMetafileRecords);
    Check(qtCanvas.ClipBox() == target);
    // The walk that picks the page below a picture reads the same records without playing them.
    (void)platform::MetafileReadsPage(bytes);
    // The picture decoder and the player agree on what they read at all.
    if (const auto picture = platform::DecodePictureGuessingFormat(bytes); picture && picture->IsMetafile())
        Check(result.status != platform::MetafilePlayStatus::Refused || bytes.size() > platform::kMaxMetafileBytes);
    return 0;
}
