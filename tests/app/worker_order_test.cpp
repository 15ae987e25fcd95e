// What the window does while a comparison is still on its worker thread: another comparison, the
// other form, leaving it, another notebook or closing the window before the result comes back.
// The result of the comparison replaced is never shown, and nothing is left touching what was
// replaced (the sanitizer builds check that).
#include "app/main_window.h"

#include "window_test_util.h"

#include "tests/platform/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

struct OrderCase {
    const char* name;
    // Done at once after the comparison of rows 0 and 1 has started.
    std::function<void(MainWindow&)> meanwhile;
    bool comparingAfter;
    int olderRow; // the rows, as listed at the start, of the comparison shown at the end
    int newerRow;
};

const OrderCase kCases[] = {
    {"another comparison", [](MainWindow& w) { w.CompareWithRow(3); }, true, 1, 3},
    {"side by side", [](MainWindow& w) { w.Parts().sideBySideAction->trigger(); }, true, 0, 1},
    {"leaving it", [](MainWindow& w) { w.Parts().leaveComparisonAction->trigger(); }, false, 0, 0},
    {"the list stepped on and compared again", [](MainWindow& w) {
         w.Parts().snapshotList->setCurrentRow(2);
         w.Parts().compareWithPreviousAction->trigger();
     }, true, 1, 2},
    // The view keeps what it shows until a row of the other notebook is chosen.
    {"another notebook", [](MainWindow& w) { w.Parts().notebookList->setCurrentRow(0); }, true, 0, 1},
};

// Each case while the worker still runs, and once its result waits in the event queue.
std::vector<std::pair<const OrderCase&, bool>> Cases()
{
    std::vector<std::pair<const OrderCase&, bool>> cases;
    for (const OrderCase& test : kCases)
        for (const bool queued : {false, true})
            cases.emplace_back(test, queued);
    return cases;
}

constexpr std::chrono::milliseconds kWorkerTime{300};

class WorkerOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        const fs::path sample = fs::path(WENLOCKE_BIN_DIR) / "sample";
        ASSERT_TRUE(fs::exists(sample / "data3" / "3002")) << "build the sample_data target first";
        m_dir = m_folder.Path();
        fs::copy(sample, m_dir, fs::copy_options::recursive);
    }

    std::unique_ptr<MainWindow> OpenWindow()
    {
        MainWindowEnvironment environment;
        environment.dataArgument = m_dir.string();
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        auto window = std::make_unique<MainWindow>(std::move(environment));
        window->show();
        QApplication::setActiveWindow(window.get());
        window->Parts().groupList->setCurrentRow(2);
        window->Parts().notebookList->setCurrentRow(2);
        window->Parts().snapshotList->setCurrentRow(1);
        return window;
    }

    static void Settle(const MainWindow& window)
    {
        for (int i = 0; i < 500 && window.ComparisonRunning(); ++i)
            QTest::qWait(10);
        // A result queued for a comparison already replaced would come in now.
        QTest::qWait(50);
    }

    platform::testing::TempFolder m_folder;
    fs::path m_dir;
    testing::RecordingSink m_sink;
};

TEST_F(WorkerOrderTest, ResultOfAReplacedComparisonIsDropped)
{
    for (const auto& [test, queued] : Cases()) {
        const auto window = OpenWindow();
        window->CompareWithPrevious();
        ASSERT_TRUE(window->ComparisonRunning()) << test.name;
        // Without the event loop, the small comparison's result is soon queued and waits.
        if (queued)
            std::this_thread::sleep_for(kWorkerTime);
        QStringList rows;
        for (int row = 0; row < window->Parts().snapshotList->count(); ++row)
            rows << window->Parts().snapshotList->item(row)->text();
        test.meanwhile(*window);
        Settle(*window);
        EXPECT_FALSE(window->ComparisonRunning()) << test.name << (queued ? " (queued)" : "");
        EXPECT_EQ(window->Comparing(), test.comparingAfter) << test.name << (queued ? " (queued)" : "");
        if (!test.comparingAfter)
            continue;
        const QString shown = QStringLiteral("旧：") + rows[test.olderRow] + QStringLiteral("  新：") +
                              rows[test.newerRow] + QStringLiteral("（");
        EXPECT_TRUE(window->StatusText().startsWith(shown))
            << test.name << (queued ? " (queued)" : "") << ": " << window->StatusText().toStdString();
    }
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(WorkerOrderTest, WindowClosedWhileComparing)
{
    for (const bool sideBySide : {false, true}) {
        auto window = OpenWindow();
        window->Parts().sideBySideAction->setChecked(sideBySide);
        window->CompareWithPrevious();
        ASSERT_TRUE(window->ComparisonRunning());
        window.reset();
        // What the worker queued for the window is dropped with it.
        QTest::qWait(50);
    }
}

} // namespace
} // namespace wenlocke
