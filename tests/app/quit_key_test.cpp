// Ctrl+Q closes the window from the window and from the history search window, and the key
// table (F1) lists it.
#include "app/main_window.h"

#include "app/search/history_search.h"
#include "app/shortcut_list.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

TEST(QuitKey, CtrlQClosesTheWindowFromEitherWindow)
{
    testing::EnsureApplication();
    platform::testing::TempFolder folder;
    ASSERT_TRUE(testing::CopySample(folder.Path())) << testing::kBuildSampleFirst;
    testing::RecordingSink sink;
    // Each pass builds a fresh window, because a pass ends with the window hidden.
    for (const bool fromSearch : {false, true}) {
        SCOPED_TRACE(fromSearch ? "from the history search" : "from the window");
        const auto window = testing::ShowWindow(folder.Path(), sink);
        QWidget* target = window->Parts().groupList;
        if (fromSearch) {
            window->Parts().historySearch->Open();
            QApplication::setActiveWindow(window->Parts().historySearch);
            // From the search window, the key goes to whatever widget holds focus there, or to the
            // search window itself when nothing has focus.
            target = QApplication::focusWidget() ? QApplication::focusWidget() : window->Parts().historySearch;
        }
        ASSERT_TRUE(window->isVisible());
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST(QuitKey, KeyTableListsIt)
{
    testing::EnsureApplication();
    platform::testing::TempFolder folder;
    ASSERT_TRUE(testing::CopySample(folder.Path())) << testing::kBuildSampleFirst;
    testing::RecordingSink sink;
    const auto window = testing::ShowWindow(folder.Path(), sink);
    int found = 0;
    // A Ctrl+Q row with the expected label adds 1, and one with any other label adds 100. So the
    // sum is 1 only when exactly one Ctrl+Q row exists and it carries that label.
    for (const ShortcutRow& row : WindowShortcuts(*window))
        if (row.keys == QStringLiteral("Ctrl+Q"))
            found += row.what == QString::fromUtf8("退出") ? 1 : 100;
    EXPECT_EQ(found, 1);
}

} // namespace
} // namespace wenlocke
