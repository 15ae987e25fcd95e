// The window's icon: the built-in one stands in when the icon theme has no installed icon (as
// under the offscreen platform, which has no theme), in every size X11 asks for.
#include "app/main_window.h"
#include "app/startup.h"
#include "window_test_util.h"

#include <QApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

TEST(WindowIconTest, BuiltInIconHasEverySize)
{
    testing::EnsureApplication();
    const QIcon icon = BuiltInWindowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 256}) {
        const QPixmap pixmap = icon.pixmap(size, size);
        ASSERT_FALSE(pixmap.isNull()) << size;
        EXPECT_EQ(pixmap.width(), size);
        // Drawn, not empty: the middle of the icon is not transparent.
        EXPECT_GT(pixmap.toImage().pixelColor(size / 2, size / 2).alpha(), 0) << size;
    }
}

TEST(WindowIconTest, WindowHasAnIcon)
{
    testing::EnsureApplication();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    testing::RecordingSink sink;
    MainWindowEnvironment environment;
    environment.workArea = QRect(0, 0, 1280, 1040);
    environment.messages = &sink;
    MainWindow window(std::move(environment));
    window.show();
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowHandle()->icon().isNull());
}

} // namespace
} // namespace wenlocke
