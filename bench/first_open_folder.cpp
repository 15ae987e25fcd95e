// The first open a user waits for, as whole processes: this program writes a data folder whose
// one group, notebook and snapshot hold W1, with the same runs as HTML beside it, and is also the
// peer: a read-only QTextEdit that opens that HTML and saves the window as PNG, as the window
// program does with --screenshot. bench/first_open.sh times the two side by side.
//
// usage: first_open_folder write DIR        the data folder, and DIR/w1.html
//        first_open_folder peer HTML OUT.png
#include "bench/workloads.h"
#include "platform/qt/font_substitution.h"
#include "platform/qt/picture_ico.h"
#include "vellum/table/item_kinds.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTextEdit>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace wenlocke::bench;

bool WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

int WriteFolder(const fs::path& dir)
{
    const Workload& w1 = W1();
    EnsureQtApplication();
    const QByteArray html = ToHtml(w1).toUtf8();
    const bool ok = WriteFile(dir / "groups.txt", "g1,W1,2024-01-01\r\n") &&
                    WriteFile(dir / "items.txt", "g1,1,W1,2024-01-01\r\n") &&
                    WriteFile(dir / "lishi.ini", "[load]\r\nmeige_time=5\r\nzuiduo_file=40\r\n") &&
                    WriteFile(dir / "data3" / "1" / "20240101120000.txt", w1.Rvf()) &&
                    WriteFile(dir / "w1.html", std::string(html.constData(), size_t(html.size())));
    if (!ok)
        std::fprintf(stderr, "first_open_folder: cannot write %s\n", dir.c_str());
    return ok ? 0 : 1;
}

// What the peer does for the user: read the file, show it read-only in a window of the screen's
// work area, paint it once and save that as PNG.
int RunPeer(const char* htmlPath, const char* outPath)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "first_open_peer";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    platform::InstallFontSubstitutions();
    QFile file(QString::fromLocal8Bit(htmlPath));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "first_open_folder: cannot read %s\n", htmlPath);
        return 1;
    }
    QTextEdit edit;
    edit.setReadOnly(true);
    edit.setHtml(QString::fromUtf8(file.readAll()));
    edit.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    edit.show();
    QApplication::processEvents();
    return edit.grab().save(QString::fromLocal8Bit(outPath), "PNG") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    vellum::RegisterItemKinds();
    platform::RegisterQtPictureDecoders();
    if (argc == 3 && !std::strcmp(argv[1], "write"))
        return WriteFolder(argv[2]);
    if (argc == 4 && !std::strcmp(argv[1], "peer"))
        return RunPeer(argv[2], argv[3]);
    std::fprintf(stderr, "usage: first_open_folder write DIR | peer HTML OUT.png\n");
    return 2;
}
