/*
 * Writes the window's memory to its file once the user and the window have been still for a while.
 * Signals from the window and an event filter on the whole application both restart one
 * single-shot timer. When it fires, a fresh RememberWindow is compared with m_written, the memory
 * last written, and the file is written only on a difference. A direct call to Save stops any
 * pending timer, so the same state is not written twice.
 */
#include "app/memory/memory_keeper.h"

#include "app/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace wenlocke {

MemoryKeeper::MemoryKeeper(MainWindow& window, QString path, WindowMemory earlier)
    : QObject(&window), m_window(window), m_path(std::move(path)), m_written(std::move(earlier)),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSaveDelayMs);
    // After a failed write, m_written keeps the older memory, so the next scheduled save still
    // sees a difference and tries again.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!SaveIfChanged())
            std::fprintf(stderr, "wenlocke: 无法保存配置文件 %s\n", m_path.toUtf8().constData());
    });
    for (auto changed : {&MainWindow::DataFolderChanged, &MainWindow::RowsChanged, &MainWindow::DocumentChanged})
        connect(&window, changed, this, &MemoryKeeper::Schedule);
    // The filter is on the application, so input to any widget schedules a save, not only input to
    // the window itself.
    qApp->installEventFilter(this);
    // The rows chosen at start-up are a change too.
    Schedule();
}

MemoryKeeper::~MemoryKeeper()
{
    qApp->removeEventFilter(this);
}

bool MemoryKeeper::Save()
{
    m_timer->stop();
    const WindowMemory now = RememberWindow(m_window, m_written);
    if (!WriteWindowMemory(m_path, now))
        return false;
    m_written = now;
    return true;
}

bool MemoryKeeper::SaveIfChanged()
{
    // Checking first keeps a state that did not change, such as a click that chose nothing new,
    // from touching the file.
    return RememberWindow(m_window, m_written) == m_written || Save();
}

// The timer starts again with each event, so a scroll or a drag of the window is written once
// it rests.
void MemoryKeeper::Schedule()
{
    m_timer->start();
}

bool MemoryKeeper::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        Schedule();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // Move and resize events also reach the filter for child widgets, but only the window's
        // own change the saved geometry.
        if (watched == &m_window)
            Schedule();
        break;
    default:
        break;
    }
    // Events are only watched and never consumed.
    return false;
}

} // namespace wenlocke
