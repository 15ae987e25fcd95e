#include "app/startup.h"

#include "app/message_sink.h"
#include "app/queued_call.h"
#include "core/program_info.h"
#include "platform/qt/font_substitution.h"
#include "platform/qt/picture_cache.h"
#include "platform/qt/picture_ico.h"
#include "vellum/control/qt/scroller_widget.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QLibraryInfo>
#include <QTranslator>

namespace wenlocke {

// Qt's own dialogs (the folder and save dialogs, message box buttons) speak the window's
// language when the translations are installed (qt6-translations-l10n); otherwise English.
QTranslator* InstallQtTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        return translator;
    }
    delete translator;
    return nullptr;
}

QIcon BuiltInWindowIcon()
{
    // The SVG first: it decides the icon's engine, the SVG one where Qt has it; without it the
    // SVG is passed over and the rendered sizes make the icon.
    QIcon icon(QStringLiteral(":/icons/org.wenlocke.Wenlocke.svg"));
    for (const QFileInfo& png : QDir(QStringLiteral(":/icons/png")).entryInfoList(QDir::Files))
        icon.addFile(png.filePath());
    return icon;
}

QIcon WindowIcon()
{
    return QIcon::fromTheme(QString::fromLatin1(kApplicationId), BuiltInWindowIcon());
}

void PrepareApplication()
{
    // Qt's own formatting follows the program's locale, not the machine's.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication::setApplicationName(QString::fromUtf16(kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf16(kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion()));
    // Desktops find the menu entry and its icon for the window by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    platform::RegisterQtPictureDecoders();
    // X11 shows the window's own icon (Wayland takes it from the desktop file): the installed
    // icon by its theme name, else the built-in one.
    QApplication::setWindowIcon(WindowIcon());
    platform::InstallFontSubstitutions();
    InstallQtTranslations();
}

void PlayPicturesInBackground()
{
    platform::PictureCache::Shared().PlayInBackground([] {
        PostToThreadOf(qApp, [] {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (auto* view = dynamic_cast<vellum::ScrollerWidget*>(widget))
                    view->Viewport()->update();
            }
        });
    });
}

} // namespace wenlocke
