// What a screen reader is told of the find bar: its field and count carry names, and each new
// count becomes the description of the focused field and of the count label. (Qt sends the
// description change to assistive tools itself, only while one listens, which the offscreen
// platform never has; the AT-SPI check is where it is heard.)
#include "app/find/find_bar.h"
#include "app/main_window.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class FindBarAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        ASSERT_TRUE(testing::CopySample(m_folder.Path())) << testing::kBuildSampleFirst;
        m_window = testing::ShowWindow(m_folder.Path(), m_sink);
    }
    // The description a screen reader gets for WIDGET.
    static QString Description(QWidget* widget)
    {
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Description) : QStringLiteral("(none)");
    }

    platform::testing::TempFolder m_folder;
    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(FindBarAccessibilityTest, FieldAndCountAreNamed)
{
    FindBar& bar = *m_window->Parts().findBar;
    bar.Open();
    for (QWidget* widget : {static_cast<QWidget*>(bar.Field()), static_cast<QWidget*>(bar.CountLabel())}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), widget->accessibleName());
    }
    EXPECT_EQ(bar.Field()->accessibleName(), U("查找"));
    EXPECT_EQ(bar.CountLabel()->accessibleName(), U("匹配数"));
}

TEST_F(FindBarAccessibilityTest, EveryNewCountIsAnnounced)
{
    m_window->Parts().groupList->setCurrentRow(0);
    m_window->Parts().notebookList->setCurrentRow(0);
    m_window->Parts().snapshotList->setCurrentRow(4); // 购物清单, 2024-03-13 20:33
    FindBar& bar = *m_window->Parts().findBar;
    bar.Open();
    const struct {
        const char* typed;
        const char* shown;
        const char* spoken;
    } rows[] = {
        {"超市", "1/3", "第 1 个，共 3 个匹配"},
        {"会员", "1/1", "第 1 个，共 1 个匹配"},
        {"卡号", "无结果", "无结果"},
    };
    for (const auto& row : rows) {
        bar.Field()->insert(U(row.typed)); // as an input method commits it
        EXPECT_EQ(bar.CountLabel()->text(), U(row.shown)) << row.typed;
        EXPECT_EQ(Description(bar.Field()), U(row.spoken)) << row.typed;
        EXPECT_EQ(Description(bar.CountLabel()), U(row.spoken)) << row.typed;
    }
    // Stepping to the next match is a new count too; closing takes the count away.
    bar.Field()->setText(U("超市"));
    bar.FindNext();
    EXPECT_EQ(Description(bar.Field()), U("第 2 个，共 3 个匹配"));
    // Coming round is heard with the count.
    bar.FindNext();
    bar.FindNext();
    EXPECT_EQ(Description(bar.Field()), U("第 1 个，共 3 个匹配，已从头开始"));
    bar.FindPrevious();
    EXPECT_EQ(Description(bar.Field()), U("第 3 个，共 3 个匹配，已从末尾开始"));
    // F3 in the view is heard through the view, which has the focus.
    QWidget* view = m_window->Parts().snapshotView->Widget();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(Description(view), U("第 1 个，共 3 个匹配，已从头开始"));
    bar.Close();
    EXPECT_EQ(Description(bar.CountLabel()), QString());
    EXPECT_EQ(Description(bar.Field()), QString());
    EXPECT_TRUE(m_sink.errors.empty());
}

} // namespace
} // namespace wenlocke
