// Keeps the window's memory file up to date while the program runs, so that a crash, a logout or
// a kill loses at most the last moments: what the user does (a key, a click, the wheel, the
// window moved or resized) and what the window reports (another folder, rows or snapshot) is
// written within kSaveDelayMs, and only when it changed what the file holds.
#pragma once

#include "app/memory/window_memory.h"

#include <QObject>
#include <QString>

class QTimer;

namespace wenlocke {

class MainWindow;

class MemoryKeeper : public QObject {
public:
    static constexpr int kSaveDelayMs = 1500;

    // EARLIER is what PATH holds now.
    MemoryKeeper(MainWindow& window, QString path, WindowMemory earlier);
    ~MemoryKeeper() override;

    // Writes what the window shows now (at the end: a file removed or replaced meanwhile is
    // written again); false when the file could not be written.
    bool Save();
    // The same when it differs from what was written last.
    bool SaveIfChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Schedule();

    MainWindow& m_window;
    QString m_path;
    WindowMemory m_written;
    QTimer* m_timer = nullptr;
};

} // namespace wenlocke
