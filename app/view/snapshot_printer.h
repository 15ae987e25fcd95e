// 打印… (Ctrl+P, in the view's menu) and what 另存为 PDF writes: the open snapshot, or during a
// comparison the comparison as the view shows it inline, laid out by the engine for the page's
// width, each page headed by the notebook and the saves and numbered (core/printed_pages.h).
// The print dialog is a thin shell around printing onto any paged device, which tests call
// with a PDF printer instead.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QPrinter;
class QWidget;

namespace platform {
class PageSurface;
}

namespace wenlocke {

class MainWindow;

// The pages of what the window puts on paper, ready to print: HEADING names the notebook and the
// saves, PRINT draws the pages and returns how many (0 when it could not).
struct PrintJob {
    std::string heading;
    std::function<int(platform::PageSurface&)> print;
};

// During a comparison (COMPARISON true) the two compared snapshots compared again from their
// files, else the chosen snapshot read again from its file, so that either is laid out for the
// page rather than for the view. Nothing while no snapshot is open.
std::optional<PrintJob> WindowPrintJob(const MainWindow& window, bool comparison);

class SnapshotPrinter : public QObject {
    Q_OBJECT
public:
    // Asks where and how to print; false when cancelled. Tests set up a PDF printer instead.
    using PrinterChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;

    explicit SnapshotPrinter(MainWindow& window);

    void SetChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }
    // What Ctrl+P and the menu entry do. Nothing happens while no snapshot is open.
    void Print();

    QAction* PrintAction = nullptr;

private:
    MainWindow& m_window;
    PrinterChooser m_chooser;
};

} // namespace wenlocke
