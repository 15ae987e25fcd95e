// Qt's own buttons speak Chinese where Qt's translations are installed: the question a save
// asks during a comparison offers 取消, not Cancel.
#include "app/main_window.h"

#include "app/startup.h"
#include "app/view/snapshot_saver.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

TEST(QtTranslation, SaveQuestionDuringAComparisonSaysQuXiao)
{
    testing::EnsureApplication();
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    // The test is skipped, not failed, when Qt's Chinese translation file is absent from Qt's
    // translations path.
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "Qt's Chinese translations (qt6-translations-l10n) are not installed";
    platform::testing::TempFolder folder;
    ASSERT_TRUE(testing::CopySample(folder.Path())) << testing::kBuildSampleFirst;
    testing::RecordingSink sink;
    const auto window = testing::ShowWindow(folder.Path(), sink);
    window->Parts().groupList->setCurrentRow(2);
    window->Parts().notebookList->setCurrentRow(2);
    window->Parts().snapshotList->setCurrentRow(1);
    window->CompareWithPrevious();
    // Waits at most 500 rounds of 10 ms, about five seconds, for the comparison to finish before
    // asserting that it took effect.
    for (int i = 0; i < 500 && window->ComparisonRunning(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(window->Comparing());
    // The Qt translations are installed only after the window is built, so only the question asked
    // below depends on them.
    QTranslator* translator = InstallQtTranslations();
    ASSERT_NE(translator, nullptr);
    // This text is kept if no message box ever appears, so such a failure shows "(no question)"
    // rather than an empty string.
    QString cancel = QStringLiteral("(no question)");
    // Read and dismissed once the question shows.
    QTimer answer;
    // SaveAs runs its question modally and does not return on its own. This timer fires every 20
    // ms inside that modal loop, reads the Cancel button's text once a message box is active, and
    // rejects the box so SaveAs returns.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        cancel = box->button(QMessageBox::Cancel) ? box->button(QMessageBox::Cancel)->text() : QString();
        box->reject();
    });
    answer.start(20);
    window->Parts().saver->SaveAs();
    answer.stop();
    // The translator is removed before it is deleted, so tests that run later see untranslated
    // text.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(cancel.toStdString(), "取消");
}

} // namespace
} // namespace wenlocke
