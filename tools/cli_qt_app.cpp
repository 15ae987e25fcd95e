#include "tools/cli_qt_app.h"

#include "tools/cli_command.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace wenlocke::cli {

std::unique_ptr<QGuiApplication> EnsureApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "wenlocke-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int SavePng(const QImage& image, const std::string& path, const char* command)
{
    if (image.save(QString::fromStdString(path), "PNG"))
        return kExitOk;
    std::fprintf(stderr, "%s: cannot write %s\n", command, path.c_str());
    return kExitFailure;
}

} // namespace wenlocke::cli
