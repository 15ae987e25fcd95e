// Every control a screen reader stops at carries a name: the fields, lists, trees and tables,
// the choice boxes and the panes (the view, its sides and the change overview), in the window
// with its find bar and a comparison side by side, and in the history search window.
#include "app/main_window.h"

#include "app/find/find_bar.h"
#include "app/search/history_search.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

// A control the user reaches (a field, a list, a choice, a scrolling pane) or one that only
// shows a state (the progress bar); a scroll area's own viewport and bars are parts of it.
bool NeedsName(const QWidget& widget)
{
    if (widget.objectName() == QStringLiteral("qt_scrollarea_viewport"))
        return false;
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractItemView*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QProgressBar*>(&widget) ||
           qobject_cast<const QAbstractScrollArea*>(&widget) || widget.focusPolicy() == Qt::StrongFocus;
}

// The class and object name of each control below ROOT that lacks a name, one a line.
std::string Unnamed(const QWidget& root)
{
    std::string out;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!NeedsName(*widget) || !widget->accessibleName().isEmpty())
            continue;
        // A combo box's editor and popup list belong to it, a tree's header to the tree.
        if (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
            qobject_cast<const QAbstractItemView*>(widget->parentWidget()))
            continue;
        if (qobject_cast<const QAbstractButton*>(widget))
            continue; // named by its text
        out += std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString() + "\n";
    }
    return out;
}

TEST(AccessibleNames, EveryControlIsNamed)
{
    testing::EnsureApplication();
    platform::testing::TempFolder folder;
    ASSERT_TRUE(testing::CopySample(folder.Path())) << testing::kBuildSampleFirst;
    testing::RecordingSink sink;
    const auto window = testing::ShowWindow(folder.Path(), sink);
    window->Parts().groupList->setCurrentRow(2);
    window->Parts().notebookList->setCurrentRow(2);
    window->Parts().snapshotList->setCurrentRow(1);
    window->Parts().findBar->Open();
    window->Parts().sideBySideAction->setChecked(true);
    window->CompareWithPrevious();
    for (int i = 0; i < 500 && window->ComparisonRunning(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(window->Comparing());
    EXPECT_EQ(Unnamed(*window), "");
    HistorySearch& search = *window->Parts().historySearch;
    search.Open();
    EXPECT_EQ(Unnamed(search), "");
    search.close();
}

} // namespace
} // namespace wenlocke
