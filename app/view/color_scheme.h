// Light or dark, as the desktop prefers. The window's chrome (lists, fields, boxes, labels)
// follows the desktop: the settings portal's org.freedesktop.appearance color-scheme when a
// portal answers, else the palette Qt got from the platform theme; WENLOCKE_COLOR_SCHEME=dark or
// light overrides both. A dark desktop whose palette Qt left light gets Qt's Fusion style with a
// dark palette, a light desktop whose palette Qt left dark the same style with its light one.
// While the program runs, the portal's SettingChanged for that key applies the new scheme at
// once. The snapshot keeps its own colours on its own background, as a document viewer shows a
// document; 深色页面 in the view's context menu turns the page dark, and the window remembers the
// choice.
#pragma once

#include <QObject>
#include <QPalette>
#include <QVariant>

#include <functional>

class QAction;
class QDBusConnection;
class QDBusVariant;

namespace wenlocke {

class MainWindow;

enum class ColorScheme { NoPreference, Light, Dark };

// The portal's answer for color-scheme (a number, possibly wrapped in variants): 1 prefers dark,
// 2 prefers light, anything else says nothing.
ColorScheme ColorSchemeFromPortal(const QVariant& value);
// What the portal says, asked on the session bus with a short timeout; NoPreference without one.
ColorScheme PortalColorScheme();
// WENLOCKE_COLOR_SCHEME ("dark" or "light"); NoPreference when unset or anything else.
ColorScheme ColorSchemeFromEnvironment();
// A palette whose window is darker than its text.
bool IsDarkPalette(const QPalette& palette);
// The chrome's palette for a dark desktop.
QPalette DarkPalette();
// The scheme the chrome takes: the variable's, else the portal's, else the palette's.
ColorScheme DesktopColorScheme(const QPalette& platformPalette);
// The window's labels drawn in fixed colours (the open snapshot's name in blue, the other
// systems' text in black) in colours readable on the chrome's palette.
void AdaptWindowColours(MainWindow& window);
// The window's ground in PALETTE's button colour, as the forms it copies were drawn.
void PaintWindowGround(QWidget& window, QPalette palette);
// After the application's palette changed: the window's ground and its fixed-colour labels again.
void FollowApplicationPalette(MainWindow& window);

// Gives the application a scheme, at start and whenever the desktop's changes. Made before the
// window, it keeps the style and palette the platform gave, so that a scheme can be taken back.
class ColorSchemeFollower : public QObject {
    Q_OBJECT
public:
    explicit ColorSchemeFollower(QObject* parent = nullptr);

    // A scheme the platform's palette does not have takes Qt's Fusion style with DarkPalette()
    // or Fusion's own light palette; the platform's (and no preference) gives its style and
    // palette back. Changed is called when the palette changed.
    void Apply(ColorScheme scheme);
    // Hears the settings portal's SettingChanged on BUS; false when the bus refuses the match.
    bool ListenToPortal(QDBusConnection bus);

    std::function<void()> Changed;

public slots:
    // The portal's signal: a new color-scheme of org.freedesktop.appearance is applied unless
    // WENLOCKE_COLOR_SCHEME fixes one; every other setting is left alone.
    void OnSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QString m_platformStyle;
    QPalette m_platformPalette;
    // Whether the application shows another look than the platform's.
    bool m_replaced = false;
};

// 深色页面: a checkable entry at the end of the view's context menu.
class DarkPageOption : public QObject {
    Q_OBJECT
public:
    explicit DarkPageOption(MainWindow& window);

    bool Enabled() const;
    void SetEnabled(bool enabled);

    QAction* Action = nullptr;

private:
    MainWindow& m_window;
};

} // namespace wenlocke
