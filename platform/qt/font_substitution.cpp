/*
 * Hands each face of FaceSubstitutions() to QFont::insertSubstitutions with its family names
 * converted to QString, so that Qt fonts asked for by that face resolve to those families.
 */
#include "platform/qt/font_substitution.h"

#include "platform/font_faces.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {
namespace {

QString ToQString(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

void InstallFontSubstitutions()
{
    for (const FaceSubstitution& entry : FaceSubstitutions()) {
        QStringList families;
        for (const std::u16string& family : entry.families)
            families << ToQString(family);
        QFont::insertSubstitutions(ToQString(entry.face), families);
    }
}

} // namespace platform
