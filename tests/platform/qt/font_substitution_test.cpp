#include "platform/qt/font_substitution.h"

#include "tests/platform/qt_test_app.h"

#include <QFont>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The faces documents and the window name find the families a Debian desktop installs, whatever
// case a document spells the face in.
TEST(FontSubstitution, WindowsFacesFindInstalledFamilies)
{
    platform::testing::EnsureQtApplication();
    platform::InstallFontSubstitutions();
    // Qt keeps faces and families in lower case.
    const struct {
        const char16_t* face;
        const char* families;
    } cases[] = {
        {u"宋体", "ar pl uming cn, noto serif cjk sc"},
        {u"simsun", "ar pl uming cn, noto serif cjk sc"},
        {u"微软雅黑", "noto sans cjk sc, ar pl uming cn"},
        {u"Arial", "liberation sans"},
        {u"Tahoma", "liberation sans, dejavu sans"},
        {u"Courier New", "liberation mono"},
        {u"Liberation Sans", ""},
    };
    for (const auto& c : cases) {
        const QString face = QString::fromUtf16(c.face);
        EXPECT_EQ(QFont::substitutes(face).join(", ").toStdString(), c.families) << face.toStdString();
    }
}

} // namespace
