// Process-wide start-up settings of the window program.
#pragma once

#include <QIcon>

class QTranslator;

namespace wenlocke {

// The icon built into the program: the SVG and the sizes rendered from it.
QIcon BuiltInWindowIcon();
// The installed icon by its theme name, else the built-in one.
QIcon WindowIcon();

// Qt's own texts (dialog buttons, the file dialogs) in Chinese: the translator installed, owned
// by the application; null when Qt's Chinese translations are not installed.
QTranslator* InstallQtTranslations();

// Program start once the application object exists: application title, Qt's locale, fonts.
void PrepareApplication();

// Metafile pictures are played on a worker from now on, the views showing a placeholder until
// each is played and painting again then.
void PlayPicturesInBackground();

} // namespace wenlocke
