// Light and dark: the portal's answer and the variable read as the desktop means them, a dark
// palette recognised, the desktop's switch followed while running (over a private bus as the
// portal sends it), the window's fixed-colour labels readable on either chrome, and 深色页面
// turning only the page's white and black round while the document's other colours stay.
#include "app/view/color_scheme.h"

#include "app/compare/change_list.h"
#include "app/main_window.h"
#include "app/view/vellum_snapshot_view.h"
#include "recording_view.h"
#include "tests/platform/temp_folder.h"
#include "vellum/control/qt/vellum_widget.h"
#include "window_test_util.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QStyle>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <memory>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

TEST(ColorSchemeTest, PortalValuesAsTheDesktopMeansThem)
{
    struct Case {
        QVariant value;
        ColorScheme expected;
    };
    const Case cases[] = {
        {QVariant(1u), ColorScheme::Dark},
        {QVariant(2u), ColorScheme::Light},
        {QVariant(0u), ColorScheme::NoPreference},
        {QVariant(7u), ColorScheme::NoPreference},
        {QVariant::fromValue(QDBusVariant(QVariant(1u))), ColorScheme::Dark},
        {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(2u))))), ColorScheme::Light},
        {QVariant(QStringLiteral("dark")), ColorScheme::NoPreference},
        {QVariant(), ColorScheme::NoPreference},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorSchemeFromPortal(c.value), c.expected) << c.value.typeName();
}

TEST(ColorSchemeTest, VariableOverridesTheDesktop)
{
    struct Case {
        const char* value;
        ColorScheme expected;
    };
    const Case cases[] = {
        {"dark", ColorScheme::Dark},  {"Dark ", ColorScheme::Dark},          {"light", ColorScheme::Light},
        {"", ColorScheme::NoPreference}, {"blue", ColorScheme::NoPreference},
    };
    for (const Case& c : cases) {
        setenv("WENLOCKE_COLOR_SCHEME", c.value, 1);
        EXPECT_EQ(ColorSchemeFromEnvironment(), c.expected) << c.value;
        if (c.expected != ColorScheme::NoPreference) {
            // The variable decides whatever the palette says.
            EXPECT_EQ(DesktopColorScheme(QPalette(Qt::white)), c.expected) << c.value;
            EXPECT_EQ(DesktopColorScheme(DarkPalette()), c.expected) << c.value;
        }
    }
    unsetenv("WENLOCKE_COLOR_SCHEME");
}

TEST(ColorSchemeTest, DarkPalettesAreRecognised)
{
    testing::EnsureApplication();
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    EXPECT_FALSE(IsDarkPalette(light));
    EXPECT_TRUE(IsDarkPalette(dark));
    EXPECT_TRUE(IsDarkPalette(DarkPalette()));
    // Every text role of the dark palette stands out from the ground it is drawn on.
    const QPalette palette = DarkPalette();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button}, {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    for (const auto& [text, ground] : pairs)
        EXPECT_GT(palette.color(text).lightness() - palette.color(ground).lightness(), 100) << text;
}

// The two labels with colours of their own follow the chrome: readable on a dark window.
TEST(ColorSchemeTest, FixedColourLabelsFollowTheChrome)
{
    testing::EnsureApplication();
    for (const bool dark : {false, true}) {
        testing::RecordingSink sink;
        MainWindowEnvironment environment;
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &sink;
        environment.makeView = testing::RecordingViewFactory();
        MainWindow window(std::move(environment));
        if (dark)
            window.setPalette(DarkPalette());
        AdaptWindowColours(window);
        const int ground = window.palette().color(QPalette::Window).lightness();
        for (const QLabel* label : {window.Parts().statusLabel, window.Parts().otherSystemsText}) {
            const int text = label->palette().color(QPalette::WindowText).lightness();
            EXPECT_GT(std::abs(text - ground), 90) << dark << " " << label->text().left(10).toStdString();
        }
        EXPECT_EQ(window.Parts().statusLabel->palette().color(QPalette::WindowText) == QColor(Qt::blue), !dark);
    }
}

// The look the application shows: whether its palette is dark, and its style.
struct Look {
    bool dark = false;
    QString style;
};

Look CurrentLook()
{
    return {IsDarkPalette(QApplication::palette()), QApplication::style()->name()};
}

// A test that changes the application's look gives the platform's back when it ends.
class SchemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        unsetenv("WENLOCKE_COLOR_SCHEME");
        m_platformStyle = QApplication::style()->name();
        m_platformPalette = QApplication::palette();
        ASSERT_FALSE(IsDarkPalette(m_platformPalette)) << "the offscreen platform's palette is light";
    }
    void TearDown() override
    {
        unsetenv("WENLOCKE_COLOR_SCHEME");
        QApplication::setStyle(m_platformStyle);
        QApplication::setPalette(m_platformPalette);
    }

    QString m_platformStyle;
    QPalette m_platformPalette;
};

// Each setting the portal sends, in turn: only color-scheme of org.freedesktop.appearance
// changes the look, and the platform's own comes back whole.
TEST_F(SchemeTest, PortalChangesAreFollowed)
{
    ColorSchemeFollower follower;
    int changes = 0;
    follower.Changed = [&changes] { ++changes; };
    struct Step {
        const char* group;
        const char* key;
        uint value;
        bool dark;
        int changes;
    };
    const Step steps[] = {
        {"org.freedesktop.appearance", "color-scheme", 1, true, 1},
        {"org.freedesktop.appearance", "color-scheme", 1, true, 1},
        {"org.freedesktop.appearance", "accent-color", 2, true, 1},
        {"org.gnome.desktop.interface", "color-scheme", 2, true, 1},
        {"org.freedesktop.appearance", "color-scheme", 0, false, 2},
        {"org.freedesktop.appearance", "color-scheme", 1, true, 3},
        {"org.freedesktop.appearance", "color-scheme", 2, false, 4},
        {"org.freedesktop.appearance", "color-scheme", 2, false, 4},
    };
    for (const Step& step : steps) {
        follower.OnSettingChanged(QString::fromLatin1(step.group), QString::fromLatin1(step.key),
                                  QDBusVariant(QVariant(step.value)));
        EXPECT_EQ(CurrentLook().dark, step.dark) << step.group << " " << step.key << " " << step.value;
        EXPECT_EQ(changes, step.changes) << step.group << " " << step.key << " " << step.value;
    }
    EXPECT_EQ(QApplication::style()->name(), m_platformStyle);
    EXPECT_EQ(QApplication::palette(), m_platformPalette);
}

// The variable fixes the scheme: the desktop's switch is not followed past it.
TEST_F(SchemeTest, VariableOutranksTheDesktopsSwitch)
{
    ColorSchemeFollower follower;
    setenv("WENLOCKE_COLOR_SCHEME", "dark", 1);
    follower.Apply(ColorSchemeFromEnvironment());
    ASSERT_TRUE(CurrentLook().dark);
    follower.OnSettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                              QDBusVariant(QVariant(2u)));
    EXPECT_TRUE(CurrentLook().dark);
}

// A light desktop on a dark platform palette gets Fusion's light palette, and the dark one back.
TEST_F(SchemeTest, LightSchemeOnADarkPlatform)
{
    QApplication::setPalette(DarkPalette());
    ColorSchemeFollower follower;
    follower.Apply(ColorScheme::Light);
    EXPECT_FALSE(CurrentLook().dark);
    EXPECT_EQ(CurrentLook().style.toLower(), QStringLiteral("fusion"));
    follower.Apply(ColorScheme::NoPreference);
    EXPECT_TRUE(CurrentLook().dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), DarkPalette().color(QPalette::Window));
}

// The window follows a switch: its ground, its labels and the list of changes take the new
// palette's colours.
TEST_F(SchemeTest, WindowFollowsTheSwitch)
{
    testing::RecordingSink sink;
    MainWindowEnvironment environment;
    environment.workArea = QRect(0, 0, 1280, 1040);
    environment.messages = &sink;
    environment.makeView = testing::RecordingViewFactory();
    MainWindow window(std::move(environment));
    ColorSchemeFollower follower;
    follower.Changed = [&window] { FollowApplicationPalette(window); };
    // The list of changes, a window of its own with no palette of its own, follows a switch while
    // it is open, and shows the new palette when it opens after one.
    ChangeList& list = *window.Parts().changeList;
    const struct {
        ColorScheme scheme;
        bool listOpen;
    } switches[] = {{ColorScheme::Dark, true}, {ColorScheme::Light, true}, {ColorScheme::Dark, false}, {ColorScheme::Light, false}};
    for (const auto& [scheme, listOpen] : switches) {
        if (listOpen)
            list.Open();
        else
            list.close();
        follower.Apply(scheme);
        // The application's palette reaches the windows by events.
        QApplication::processEvents();
        if (!listOpen)
            list.Open();
        const bool dark = scheme == ColorScheme::Dark;
        const QPalette palette = window.palette();
        EXPECT_EQ(palette.color(QPalette::Window), QApplication::palette().color(QPalette::Button)) << dark;
        EXPECT_EQ(IsDarkPalette(palette), dark);
        const int ground = palette.color(QPalette::Window).lightness();
        for (const QLabel* label : {window.Parts().statusLabel, window.Parts().otherSystemsText, window.Parts().hintLabel}) {
            const int text = label->palette().color(QPalette::WindowText).lightness();
            EXPECT_GT(std::abs(text - ground), 90) << dark << " " << label->text().left(10).toStdString();
        }
        const QPalette rows = list.Rows()->palette();
        EXPECT_EQ(rows.color(QPalette::Base).lightness() < rows.color(QPalette::Text).lightness(), dark) << listOpen;
    }
}

// Waits up to five seconds, handling events, for WANTED to hold.
template <typename Predicate>
bool WaitFor(Predicate wanted)
{
    QElapsedTimer timer;
    timer.start();
    while (!wanted() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return wanted();
}

// A private session bus for one test: dbus-daemon started with posix_spawn rather than QProcess,
// whose vforked child runs instrumented code on this process's memory and, under ThreadSanitizer,
// leaves the window thread's lock bookkeeping broken for every later test.
class PrivateBus {
public:
    PrivateBus()
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                        const_cast<char*>("--nofork"), const_cast<char*>("--print-address"), nullptr};
        if (posix_spawnp(&m_pid, "dbus-daemon", &actions, nullptr, argv, environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        pollfd ready{out[0], POLLIN, 0};
        char line[512] = {};
        if (m_pid && poll(&ready, 1, 5000) == 1 && read(out[0], line, sizeof line - 1) > 0)
            m_address = QString::fromUtf8(line).trimmed();
        close(out[0]);
    }
    ~PrivateBus()
    {
        if (m_pid) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    // Empty when dbus-daemon could not be started.
    const QString& Address() const { return m_address; }

private:
    pid_t m_pid = 0;
    QString m_address;
};

// The portal's signal as it arrives on a session bus: a private dbus-daemon stands in for the
// desktop's bus and a second connection, owning the portal's name, sends SettingChanged.
TEST_F(SchemeTest, SignalFromThePortalOnTheBus)
{
    const PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon is not installed";
    const QString address = bus.Address();
    {
        QDBusConnection portal = QDBusConnection::connectToBus(address, QStringLiteral("test-portal"));
        QDBusConnection program = QDBusConnection::connectToBus(address, QStringLiteral("test-program"));
        ASSERT_TRUE(portal.isConnected() && program.isConnected()) << address.toStdString();
        ASSERT_TRUE(portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        ColorSchemeFollower follower;
        ASSERT_TRUE(follower.ListenToPortal(program));
        const auto send = [&portal](uint value) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                             QStringLiteral("org.freedesktop.portal.Settings"),
                                                             QStringLiteral("SettingChanged"));
            signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                   << QVariant::fromValue(QDBusVariant(QVariant(value)));
            return portal.send(signal);
        };
        ASSERT_TRUE(send(1));
        EXPECT_TRUE(WaitFor([] { return CurrentLook().dark; }));
        ASSERT_TRUE(send(2));
        EXPECT_TRUE(WaitFor([] { return !CurrentLook().dark; }));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("test-portal"));
    QDBusConnection::disconnectFromBus(QStringLiteral("test-program"));
}

TEST(DarkPageTest, OptionIsInTheViewMenuAndReachesTheView)
{
    testing::EnsureApplication();
    testing::RecordingSink sink;
    MainWindowEnvironment environment;
    environment.workArea = QRect(0, 0, 1280, 1040);
    environment.messages = &sink;
    environment.makeView = testing::RecordingViewFactory();
    MainWindow window(std::move(environment));
    auto& view = dynamic_cast<testing::RecordingView&>(*window.Parts().snapshotView);
    ASSERT_TRUE(window.Parts().viewMenu->actions().contains(window.Parts().darkPage->Action));
    EXPECT_EQ(window.Parts().darkPage->Action->text(), QStringLiteral("深色页面"));
    for (const bool on : {true, false, true}) {
        window.Parts().darkPage->Action->trigger();
        EXPECT_EQ(window.Parts().darkPage->Enabled(), on);
        EXPECT_EQ(view.darkPage, on);
    }
    window.Parts().darkPage->SetEnabled(false);
    EXPECT_FALSE(window.Parts().darkPage->Action->isChecked());
    EXPECT_FALSE(view.darkPage);
}

// The share of pixels of IMAGE that are exactly COLOUR.
double Share(const QImage& image, QRgb colour)
{
    int64_t count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return double(count) / (int64_t(image.width()) * image.height());
}

TEST(DarkPageTest, RealViewTurnsOnlyWhiteAndBlackRound)
{
    testing::EnsureApplication();
    platform::testing::TempFolder folder;
    ASSERT_TRUE(testing::CopySample(folder.Path())) << testing::kBuildSampleFirst;
    testing::RecordingSink sink;
    const std::unique_ptr<MainWindow> shown = testing::ShowWindow(folder.Path(), sink);
    MainWindow& window = *shown;
    window.Parts().groupList->setCurrentRow(0);
    window.Parts().notebookList->setCurrentRow(0);
    window.Parts().snapshotList->setCurrentRow(0);
    QWidget* viewport = dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView).View().Viewport();
    const QImage light = viewport->grab().toImage();
    window.Parts().darkPage->SetEnabled(true);
    const QImage dark = viewport->grab().toImage();
    window.Parts().darkPage->SetEnabled(false);
    const QImage again = viewport->grab().toImage();
    // Most of the page is its background: white, then the dark page's grey, then white again.
    EXPECT_GT(Share(light, 0xFFFFFF), 0.5);
    EXPECT_LT(Share(dark, 0xFFFFFF), 0.01);
    EXPECT_GT(Share(dark, 0x1E1E1E), 0.5);
    EXPECT_EQ(light, again);
    // Colours other than white and black stay where they were: the title's blue, for one.
    EXPECT_NEAR(Share(light, 0x0000FF), Share(dark, 0x0000FF), 0.002);
}

} // namespace
} // namespace wenlocke
