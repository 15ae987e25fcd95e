#include "app/screenshot.h"

#include "app/main_window.h"
#include "app/rows/snapshot_figures.h"
#include "platform/files.h"
#include "platform/qt/png_encoder.h"

#include <QApplication>
#include <QListWidget>
#include <QPixmap>

#include <cstdio>

namespace wenlocke {

std::string SelectRows(MainWindow& window, const std::vector<int>& rows)
{
    QListWidget* lists[] = {window.Parts().groupList, window.Parts().notebookList, window.Parts().snapshotList};
    const char* names[] = {"group", "notebook", "snapshot"};
    for (size_t i = 0; i < rows.size() && i < std::size(lists); ++i) {
        if (rows[i] >= lists[i]->count())
            return std::string("no ") + names[i] + " row " + std::to_string(rows[i]);
        lists[i]->setCurrentRow(rows[i]);
        QApplication::processEvents();
    }
    return std::string();
}

int SaveScreenshot(MainWindow& window, const std::vector<int>& rows, const std::string& path, bool comparePrevious)
{
    // Without a window manager nothing maximizes the window, so it gets the work area's size.
    window.setGeometry(window.WorkArea());
    window.showMaximized();
    QApplication::processEvents();
    const std::string error = SelectRows(window, rows);
    if (!error.empty()) {
        std::fprintf(stderr, "wenlocke: --select: %s\n", error.c_str());
        return 1;
    }
    if (comparePrevious) {
        window.CompareWithPrevious();
        while (window.ComparisonRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The comparison selects its first change when shown, as it does for a user.
    }
    // The rows in view show their change figures in the picture.
    while (window.Parts().figures->Busy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    const std::string png = platform::EncodeFastPng(window.grab().toImage());
    if (png.empty() || !platform::WriteUserFile(path, png, /*replace=*/true).Ok()) {
        std::fprintf(stderr, "wenlocke: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

} // namespace wenlocke
