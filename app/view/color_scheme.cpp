/*
 * Decides whether the window's chrome is light or dark, and applies that choice.
 * DesktopColorScheme checks the environment variable first, then the settings portal over D-Bus
 * with a blocking call, then the lightness of the platform palette. ColorSchemeFollower records
 * the platform's style and palette once. Apply switches to Fusion only when the wanted darkness
 * differs from that palette, and restores the recorded pair otherwise. Portal signals reach Apply
 * through OnSettingChanged. FollowApplicationPalette then repaints the window's ground and its
 * fixed-colour labels. DarkPageOption passes a checkable action straight to the snapshot view's
 * dark page.
 */
#include "app/view/color_scheme.h"

#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

namespace wenlocke {
namespace {

// The Read call and the SettingChanged match both use these names, so one edit here keeps both in
// step.
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
// A portal that does not answer at once is taken as none: the window must not wait for it.
constexpr int kPortalTimeoutMs = 300;
// The open snapshot's name on a dark chrome: the light blue that reads as the blue does on grey.
const QColor kDarkStatusBlue(0x8A, 0xB4, 0xF8);

// Works on a copy of the widget's current palette and changes only WindowText, so the label's
// other roles stay as they were.
void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

// Peels off at most three QDBusVariant layers and stops as soon as the value is no longer one. For
// example, QDBusVariant(QDBusVariant(uint 1)) takes two passes, ends at 1 and gives Dark.
ColorScheme ColorSchemeFromPortal(const QVariant& value)
{
    QVariant inner = value;
    // The portal's Read wraps the value in a variant of its own, and D-Bus adds one more.
    for (int depth = 0; depth < 3 && inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>();
         ++depth)
        inner = inner.value<QDBusVariant>().variant();
    // A value that will not convert to a number gives NoPreference, and so do 0 and anything above
    // 2.
    bool ok = false;
    const uint number = inner.toUInt(&ok);
    if (!ok)
        return ColorScheme::NoPreference;
    switch (number) {
    case 1: return ColorScheme::Dark;
    case 2: return ColorScheme::Light;
    default: return ColorScheme::NoPreference;
    }
}

// Blocks the window's thread for up to kPortalTimeoutMs. No session bus, an error reply, a timeout
// or a reply with no arguments all give NoPreference. Only the first argument is read.
ColorScheme PortalColorScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ColorScheme::NoPreference;
    QDBusMessage message =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    message << kAppearance << kColorSchemeKey;
    const QDBusMessage reply = bus.call(message, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return ColorScheme::NoPreference;
    return ColorSchemeFromPortal(reply.arguments().front());
}

// The value is trimmed and lower-cased, so " Dark " counts as dark. An unset variable reads as
// empty and gives NoPreference.
ColorScheme ColorSchemeFromEnvironment()
{
    const QString value = qEnvironmentVariable("WENLOCKE_COLOR_SCHEME").trimmed().toLower();
    if (value == QStringLiteral("dark"))
        return ColorScheme::Dark;
    if (value == QStringLiteral("light"))
        return ColorScheme::Light;
    return ColorScheme::NoPreference;
}

// Compares the HSL lightness of the two roles. In DarkPalette the window is 0x35 and the text
// 0xE6, so it counts as dark. Equal lightness counts as light.
bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// Starts from a default palette. Each setColor without a group sets that role in every colour
// group. Link takes the same light blue as the status label, so links and the snapshot's name
// match on the dark chrome.
QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x25, 0x25, 0x25);
    const QColor text(0xE6, 0xE6, 0xE6);
    const QColor disabled(0x80, 0x80, 0x80);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, QColor(0x45, 0x45, 0x45));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, kDarkStatusBlue);
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    palette.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::Dark, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::Shadow, Qt::black);
    // Only the Disabled group is overridden here, so the three text roles turn grey on disabled
    // widgets and keep the light text everywhere else.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// Never returns NoPreference, because the last fallback is always Dark or Light. The variable wins
// over the portal, and the portal wins over the palette.
ColorScheme DesktopColorScheme(const QPalette& platformPalette)
{
    const ColorScheme chosen = ColorSchemeFromEnvironment();
    if (chosen != ColorScheme::NoPreference)
        return chosen;
    const ColorScheme portal = PortalColorScheme();
    if (portal != ColorScheme::NoPreference)
        return portal;
    return IsDarkPalette(platformPalette) ? ColorScheme::Dark : ColorScheme::Light;
}

// Judges dark or light from the window's own palette, not the application's, so the window's
// palette must already be the new one.
void AdaptWindowColours(MainWindow& window)
{
    const QPalette palette = window.palette();
    const bool dark = IsDarkPalette(palette);
    SetTextColour(window.Parts().statusLabel, dark ? kDarkStatusBlue : QColor(Qt::blue));
    SetTextColour(window.Parts().otherSystemsText, dark ? palette.color(QPalette::WindowText) : QColor(Qt::black));
}

// Takes PALETTE by value, so the caller's copy is left alone. Window takes Button's colour in each
// group.
void PaintWindowGround(QWidget& window, QPalette palette)
{
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window.setPalette(palette);
}

// The application's new palette reaches the widgets by events still to come: the window takes it
// from the application at once.
void FollowApplicationPalette(MainWindow& window)
{
    // PaintWindowGround has to come first, because AdaptWindowColours reads the palette it has
    // just set.
    PaintWindowGround(window, QApplication::palette());
    AdaptWindowColours(window);
}

// Whatever style and palette are current at construction count as the platform's. If it were built
// after a swap, it would later restore Fusion.
ColorSchemeFollower::ColorSchemeFollower(QObject* parent)
    : QObject(parent), m_platformStyle(QApplication::style()->name()), m_platformPalette(QApplication::palette())
{
}

// Example with a light platform. Dark brings Fusion with DarkPalette and calls Changed. A second
// Dark returns early without calling Changed. NoPreference then gives dark false, which matches
// the platform, so the recorded pair returns and Changed is called.
void ColorSchemeFollower::Apply(ColorScheme scheme)
{
    const bool platformDark = IsDarkPalette(m_platformPalette);
    const bool dark = scheme == ColorScheme::NoPreference ? platformDark : scheme == ColorScheme::Dark;
    if (dark == platformDark) {
        if (!m_replaced)
            return;
        // The palette is set after the style, so the palette chosen here is the one left in place.
        QApplication::setStyle(m_platformStyle);
        QApplication::setPalette(m_platformPalette);
        m_replaced = false;
    } else {
        if (m_replaced)
            return;
        // If Qt has no Fusion style, nothing changes: m_replaced stays false and Changed is not
        // called. QApplication takes ownership of the style.
        QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        if (!fusion)
            return;
        // A light scheme on a dark platform gets Fusion's own light palette.
        const QPalette palette = dark ? DarkPalette() : fusion->standardPalette();
        QApplication::setStyle(fusion);
        QApplication::setPalette(palette);
        m_replaced = true;
    }
    if (Changed)
        Changed();
}

// The string-based slot must match OnSettingChanged's (QString, QString, QDBusVariant) exactly;
// otherwise connect returns false.
bool ColorSchemeFollower::ListenToPortal(QDBusConnection bus)
{
    return bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(OnSettingChanged(QString, QString, QDBusVariant)));
}

// The variable is read again on every signal, so setting it makes the window ignore later portal
// changes. The QDBusVariant is wrapped in a QVariant here, which ColorSchemeFromPortal unwraps.
void ColorSchemeFollower::OnSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != kAppearance || key != kColorSchemeKey || ColorSchemeFromEnvironment() != ColorScheme::NoPreference)
        return;
    Apply(ColorSchemeFromPortal(QVariant::fromValue(value)));
}

// The window owns both this object and its action. The entry is appended after a separator at the
// end of the view menu, and each toggle goes to SetDarkPage.
DarkPageOption::DarkPageOption(MainWindow& window) : QObject(&window), m_window(window)
{
    Action = new QAction(QStringLiteral("深色页面"), &window);
    Action->setCheckable(true);
    connect(Action, &QAction::toggled, this, [this](bool on) { m_window.Parts().snapshotView->SetDarkPage(on); });
    window.Parts().viewMenu->addSeparator();
    window.Parts().viewMenu->addAction(Action);
}

bool DarkPageOption::Enabled() const
{
    return Action->isChecked();
}

// setChecked emits toggled only when the state changes, so the direct call below also covers an
// unchanged state. When the state does change, SetDarkPage is called twice.
void DarkPageOption::SetEnabled(bool enabled)
{
    Action->setChecked(enabled);
    m_window.Parts().snapshotView->SetDarkPage(enabled);
}

} // namespace wenlocke
