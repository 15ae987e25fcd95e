// Light or dark, as the desktop prefers. The window's chrome (lists, fields, boxes, labels)
// follows the desktop: the settings portal's org.freedesktop.appearance color-scheme when a
// portal answers, else the palette Qt got from the platform theme; WENLOCKE_COLOR_SCHEME=dark or
// light overrides both. A dark desktop whose palette Qt left light gets Qt's Fusion style with a
// dark palette. The snapshot keeps its own colours on its own background, as a document viewer
// shows a document; 深色页面 in the view's context menu draws only the page's white dark and its
// black light, and the window remembers the choice.
#pragma once

#include <QObject>
#include <QPalette>
#include <QVariant>

class QAction;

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
// Applies SCHEME to the application before the window is made: a dark scheme on a light
// palette sets the Fusion style and DarkPalette(); otherwise Qt's own stays.
void ApplyColorScheme(ColorScheme scheme);
// The window's labels drawn in fixed colours (the open snapshot's name in blue, the other
// systems' text in black) in colours readable on the chrome's palette.
void AdaptWindowColours(MainWindow& window);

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
