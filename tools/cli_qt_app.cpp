/*
 * Provides the Qt application object for the commands that draw or measure with Qt, and the PNG
 * writer that `render` and `picture` use. SavePng encodes into memory and hands the bytes to
 * WriteOutput, so an empty path goes to standard output.
 */
#include "tools/cli_qt_app.h"

#include "tools/cli_command.h"
#include "tools/cli_output.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace wenlocke::cli {

std::unique_ptr<QGuiApplication> EnsureApplication()
{
    // Only one Qt application may exist at a time, so an existing one is left in charge and the
    // caller's pointer stays empty.
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because Qt keeps the argc and argv it is given for as long as the application lives.
    static int argc = 1;
    static char name[] = "wenlocke-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int SavePng(const QImage& image, const std::string& path, const char* command)
{
    QByteArray png;
    // Any failure, whether opening the buffer, encoding or writing, leads to the same message and
    // the failure exit status.
    QBuffer buffer(&png);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
        WriteOutput(path, std::string(png.constData(), size_t(png.size()))))
        return kExitOk;
    std::fprintf(stderr, "%s: cannot write %s\n", command, path.c_str());
    return kExitFailure;
}

} // namespace wenlocke::cli
