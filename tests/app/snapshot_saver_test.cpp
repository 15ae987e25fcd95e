// 另存为… on the sample in the real view: each format of the whole snapshot, the selection, the
// menu entry and Ctrl+S, nothing asked while no snapshot is open, and a failed save that leaves
// no file and keeps an old one as it was; PDF and 打印… (Ctrl+P).
#include "app/main_window.h"
#include "app/view/snapshot_printer.h"
#include "app/view/snapshot_saver.h"
#include "app/view/vellum_snapshot_view.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text pdftotext (poppler-utils, which scripts/setup installs) reads from the PDF at PATH.
std::string PdfText(const std::string& path)
{
    const std::string command = "pdftotext -enc UTF-8 '" + path + "' - 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

// The first snapshot of 购物清单 as text: its first paragraphs.
constexpr char kTextStart[] = "购物清单\n更新于 2024-03-11\n要买的东西\n● 牛奶 2盒\n";

class SnapshotSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        MainWindowEnvironment environment;
        environment.dataArgument = std::string(WENLOCKE_BIN_DIR) + "/sample";
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        m_window = std::make_unique<MainWindow>(std::move(environment));
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        m_window->Parts().saver->SetChooser([this](QWidget*, const QString& suggested) {
            m_suggested.push_back(suggested);
            return m_answer;
        });
    }
    void Choose()
    {
        m_window->Parts().groupList->setCurrentRow(0);
        m_window->Parts().notebookList->setCurrentRow(0);
        m_window->Parts().snapshotList->setCurrentRow(0);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(m_window->Parts().snapshotView->Widget(), key, modifiers);
        QApplication::processEvents();
    }
    std::string SaveAs(SaveFormat format, const std::string& name)
    {
        m_answer = SaveTarget{m_folder / name, format};
        m_window->Parts().saver->SaveAs();
        return ReadFile(m_folder / name);
    }
    size_t FilesInFolder() const
    {
        return size_t(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()));
    }

    platform::testing::TempFolder m_folder;
    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
    std::optional<SaveTarget> m_answer;
    std::vector<QString> m_suggested;
};

TEST_F(SnapshotSaverTest, EachFormatOfTheWholeSnapshot)
{
    Choose();
    const std::string text = SaveAs(SaveFormat::Text, "a.txt");
    EXPECT_EQ(text.substr(0, std::string(kTextStart).size()), kTextStart);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find("附近超市：华联超市 或 家乐福"), std::string::npos);
    const std::string rtf = SaveAs(SaveFormat::Rtf, "a.rtf");
    EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
    EXPECT_EQ(rtf.substr(rtf.size() - 1), "}");
    const std::string rvf = SaveAs(SaveFormat::Rvf, "a.rvf");
    // The saved RVF opens in the view again and shows the same text.
    m_window->Parts().snapshotView->LoadRvfFile(m_folder / "a.rvf");
    m_window->Parts().snapshotView->FormatDocument();
    EXPECT_EQ(SaveAs(SaveFormat::Text, "b.txt"), text);
    EXPECT_FALSE(rvf.empty());
    EXPECT_EQ(m_suggested, (std::vector<QString>(4, QStringLiteral("20240311081502.rtf"))));
    EXPECT_TRUE(m_sink.errors.empty());
    EXPECT_EQ(FilesInFolder(), 4u);
}

// During a comparison 保存比较结果 hands it over as RTF with tracked changes or as a web page,
// made from the two compared files.
TEST_F(SnapshotSaverTest, ComparisonHandedOverWithItsMarks)
{
    Choose();
    m_window->Parts().snapshotList->setCurrentRow(1);
    m_window->CompareWithPrevious();
    for (int i = 0; i < 500 && m_window->ComparisonRunning(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(m_window->Comparing());
    m_window->Parts().saver->SetContentChooser([](QWidget*) { return std::optional(SaveContent::Comparison); });
    m_answer = SaveTarget{m_folder / "diff", SaveFormat::Rtf, ComparisonExport::RevisionRtf};
    m_window->Parts().saver->SaveAs();
    const std::string rtf = ReadFile(m_folder / "diff.rtf");
    EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
    EXPECT_NE(rtf.find("{\\*\\revtbl {Unknown;}{20240311081502;}{20240311084007;}}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\revised\\revauth2\\revdttm"), std::string::npos) << rtf;
    m_answer = SaveTarget{m_folder / "diff", SaveFormat::Rtf, ComparisonExport::Html};
    m_window->Parts().saver->SaveAs();
    const std::string html = ReadFile(m_folder / "diff.html");
    EXPECT_EQ(html.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_NE(html.find("<ins>"), std::string::npos) << html;
    EXPECT_NE(html.find("<a href=\"#change-1\">"), std::string::npos) << html;
    EXPECT_NE(html.find("<a id=\"change-1\"></a>"), std::string::npos) << html;
    EXPECT_TRUE(m_sink.errors.empty());
    EXPECT_EQ(FilesInFolder(), 2u);
}

// 另存为 PDF: the pages 打印… prints, of the snapshot and during a comparison of the comparison,
// read back with pdftotext.
TEST_F(SnapshotSaverTest, PdfOfTheSnapshotAndOfTheComparison)
{
    Choose();
    m_answer = SaveTarget{m_folder / "snap", SaveFormat::Rtf, std::nullopt, true};
    m_window->Parts().saver->SaveAs();
    const std::string snapshot = PdfText(m_folder / "snap.pdf");
    EXPECT_NE(snapshot.find("购物清单 · 2024年3月11日 08:15\n"), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("第 1 页，共 1 页"), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("附近超市：华联超市 或 家乐福"), std::string::npos) << snapshot;

    m_window->Parts().snapshotList->setCurrentRow(1);
    m_window->CompareWithPrevious();
    for (int i = 0; i < 500 && m_window->ComparisonRunning(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(m_window->Comparing());
    m_window->Parts().saver->SetContentChooser([](QWidget*) { return std::optional(SaveContent::Comparison); });
    m_answer = SaveTarget{m_folder / "diff.pdf", SaveFormat::Rtf};
    m_window->Parts().saver->SaveAs();
    const std::string comparison = PdfText(m_folder / "diff.pdf");
    EXPECT_NE(comparison.find("购物清单 · 2024年3月11日 08:15 → 2024年3月11日 08:40"), std::string::npos) << comparison;
    EXPECT_TRUE(m_sink.errors.empty());
    EXPECT_EQ(FilesInFolder(), 2u);
}

// 打印… (Ctrl+P) prints onto the printer the dialog set up (here a PDF file); nothing is asked
// while no snapshot is open, and a cancelled dialog prints nothing.
TEST_F(SnapshotSaverTest, PrintGoesToThePrinterTheDialogSetUp)
{
    int asked = 0;
    bool accept = false;
    const std::string path = m_folder / "printed.pdf";
    m_window->Parts().printer->SetChooser([&](QWidget*, QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        return accept;
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(asked, 0);
    Choose();
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fs::exists(path));
    accept = true;
    EXPECT_EQ(m_window->Parts().printer->PrintAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    m_window->Parts().printer->PrintAction->trigger();
    EXPECT_EQ(asked, 2);
    const std::string text = PdfText(path);
    EXPECT_NE(text.find("购物清单 · 2024年3月11日 08:15\n"), std::string::npos) << text;
    EXPECT_NE(text.find("第 1 页，共 1 页"), std::string::npos) << text;
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(SnapshotSaverTest, TheSelectionWhenThereIsOne)
{
    Choose();
    m_window->Parts().snapshotView->Widget()->setFocus();
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(m_window->Parts().snapshotView->SelectionExists());
    EXPECT_EQ(SaveAs(SaveFormat::Text, "first.txt"), "购物清单");
    const std::string rtf = SaveAs(SaveFormat::Rtf, "first.rtf");
    EXPECT_NE(rtf.find("\\rtf1"), std::string::npos);
    EXPECT_EQ(rtf.find("2024-03-11"), std::string::npos);
}

TEST_F(SnapshotSaverTest, MenuEntryAndCtrlS)
{
    QAction* save = m_window->Parts().saver->SaveAction;
    EXPECT_EQ(save->text(), QString::fromUtf8("另存为…"));
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // 另存为… and 打印… side by side in the view's menu (their places: CopyActionsTest).
    const QList<QAction*> entries = m_window->Parts().viewMenu->actions();
    const qsizetype at = entries.indexOf(save);
    ASSERT_GE(at, 0);
    EXPECT_EQ(entries.value(at + 1), m_window->Parts().printer->PrintAction);
    // Nothing open: greyed in the menu, and Ctrl+S asks for nothing.
    emit m_window->Parts().viewMenu->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    emit m_window->Parts().viewMenu->aboutToHide();
    m_answer = SaveTarget{m_folder / "x.rtf", SaveFormat::Rtf};
    m_window->Parts().snapshotView->Widget()->setFocus();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_suggested.empty());
    Choose();
    emit m_window->Parts().viewMenu->aboutToShow();
    EXPECT_TRUE(save->isEnabled());
    emit m_window->Parts().viewMenu->aboutToHide();
    m_window->Parts().snapshotView->Widget()->setFocus();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_suggested.size(), 1u);
    EXPECT_EQ(ReadFile(m_folder / "x.rtf").substr(0, 6), "{\\rtf1");
}

TEST_F(SnapshotSaverTest, AFailedSaveLeavesNoFileAndKeepsTheOldOne)
{
    Choose();
    // A cancelled dialog writes nothing.
    m_answer.reset();
    m_window->Parts().saver->SaveAs();
    EXPECT_EQ(FilesInFolder(), 0u);
    // A folder that is not there.
    m_answer = SaveTarget{m_folder / "missing/a.txt", SaveFormat::Text};
    m_window->Parts().saver->SaveAs();
    ASSERT_EQ(m_sink.errors.size(), 1u);
    EXPECT_TRUE(m_sink.errors[0].startsWith(QString::fromStdString("无法保存文件 \"" + m_folder / "missing/a.txt" + "\"：")))
        << m_sink.errors[0].toStdString();
    EXPECT_EQ(FilesInFolder(), 0u);
    // A target that is a folder: the save fails and the folder stays as it was.
    m_folder.MakeFolder("taken.txt");
    m_answer = SaveTarget{m_folder / "taken.txt", SaveFormat::Text};
    m_window->Parts().saver->SaveAs();
    EXPECT_EQ(m_sink.errors.size(), 2u);
    EXPECT_TRUE(fs::is_directory(m_folder / "taken.txt"));
    EXPECT_EQ(FilesInFolder(), 1u);
    // Replacing an existing file (the dialog asked) leaves only the new file.
    m_folder.Write("old.txt", "old contents");
    EXPECT_EQ(SaveAs(SaveFormat::Text, "old.txt").substr(0, std::string(kTextStart).size()), kTextStart);
    EXPECT_EQ(FilesInFolder(), 2u);
}

} // namespace
} // namespace wenlocke

namespace wenlocke {
namespace {

// The typed extension decides when it is one of ours (in any letter case); else the filter's
// format does and its extension is added. A comparison keeps its marks: plain text is not
// offered for it, so a typed .txt is only a name then.
TEST(SaveTargetTest, TypedExtensionOrFilter)
{
    struct Case {
        const char* typed;
        SaveFormat filter;
        SaveContent content;
        const char* path;
        SaveFormat format;
    };
    const Case cases[] = {
        {"/d/second.txt", SaveFormat::Rtf, SaveContent::Shown, "/d/second.txt", SaveFormat::Text},
        {"/d/second.RVF", SaveFormat::Text, SaveContent::Shown, "/d/second.RVF", SaveFormat::Rvf},
        {"/d/second.rtf", SaveFormat::Rvf, SaveContent::Snapshot, "/d/second.rtf", SaveFormat::Rtf},
        {"/d/second", SaveFormat::Rtf, SaveContent::Shown, "/d/second.rtf", SaveFormat::Rtf},
        {"/d/second", SaveFormat::Text, SaveContent::Shown, "/d/second.txt", SaveFormat::Text},
        {"/d/notes.doc", SaveFormat::Rvf, SaveContent::Shown, "/d/notes.doc.rvf", SaveFormat::Rvf},
        {"/d/v1.2/name", SaveFormat::Rtf, SaveContent::Shown, "/d/v1.2/name.rtf", SaveFormat::Rtf},
        {"/d/.txt", SaveFormat::Rtf, SaveContent::Shown, "/d/.txt.rtf", SaveFormat::Rtf},
        {"/d/diff.txt", SaveFormat::Rtf, SaveContent::Comparison, "/d/diff.txt.rtf", SaveFormat::Rtf},
        {"/d/diff.rvf", SaveFormat::Rtf, SaveContent::Comparison, "/d/diff.rvf", SaveFormat::Rvf},
        {"/d/snap.txt", SaveFormat::Rtf, SaveContent::Snapshot, "/d/snap.txt", SaveFormat::Text},
    };
    for (const Case& c : cases) {
        const SaveTarget target = ResolveSaveTarget(c.typed, c.filter, c.content);
        EXPECT_EQ(target.path, c.path) << c.typed;
        EXPECT_EQ(target.format, c.format) << c.typed;
    }
    EXPECT_EQ(SaveDialogFilters(SaveContent::Comparison),
              QString::fromUtf8("RTF 文档 (*.rtf);;RVF 文档 (*.rvf);;修订标记文档 (*.rtf);;网页 (*.html);;PDF 文档 (*.pdf)"));
    EXPECT_EQ(SaveDialogFilters(SaveContent::Snapshot), SaveDialogFilters());
    EXPECT_EQ(HandOverForFilter(QString::fromUtf8("修订标记文档 (*.rtf)")), ComparisonExport::RevisionRtf);
    EXPECT_EQ(HandOverForFilter(QString::fromUtf8("RTF 文档 (*.rtf)")), std::nullopt);
    // A comparison handed over: its own extension typed keeps it; another of ours wins.
    struct HandOverCase {
        const char* typed;
        ComparisonExport filter;
        const char* path;
        std::optional<ComparisonExport> handOver;
        SaveFormat format;
    };
    const HandOverCase handOvers[] = {
        {"/d/diff.rtf", ComparisonExport::RevisionRtf, "/d/diff.rtf", ComparisonExport::RevisionRtf, SaveFormat::Rtf},
        {"/d/diff", ComparisonExport::RevisionRtf, "/d/diff.rtf", ComparisonExport::RevisionRtf, SaveFormat::Rtf},
        {"/d/diff.HTML", ComparisonExport::Html, "/d/diff.HTML", ComparisonExport::Html, SaveFormat::Rtf},
        {"/d/diff", ComparisonExport::Html, "/d/diff.html", ComparisonExport::Html, SaveFormat::Rtf},
        {"/d/diff.rtf", ComparisonExport::Html, "/d/diff.rtf", std::nullopt, SaveFormat::Rtf},
        {"/d/diff.rvf", ComparisonExport::Html, "/d/diff.rvf", std::nullopt, SaveFormat::Rvf},
        {"/d/diff.txt", ComparisonExport::Html, "/d/diff.txt.html", ComparisonExport::Html, SaveFormat::Rtf},
    };
    for (const HandOverCase& c : handOvers) {
        const SaveTarget target = ResolveSaveTarget(c.typed, SaveFormat::Rtf, SaveContent::Comparison, c.filter);
        EXPECT_EQ(target.path, c.path) << c.typed;
        EXPECT_EQ(target.handOver, c.handOver) << c.typed;
        EXPECT_EQ(target.format, c.format) << c.typed;
    }
    // PDF is offered for every content: its filter adds .pdf, a typed .pdf wins over any filter.
    struct PdfCase {
        const char* typed;
        SaveContent content;
        bool pdfFilter;
        const char* path;
        bool pdf;
    };
    const PdfCase pdfs[] = {
        {"/d/snap", SaveContent::Shown, true, "/d/snap.pdf", true},
        {"/d/snap.rtf", SaveContent::Snapshot, true, "/d/snap.rtf", false},
        {"/d/diff.Pdf", SaveContent::Comparison, false, "/d/diff.Pdf", true},
        {"/d/snap.pdf", SaveContent::Shown, false, "/d/snap.pdf", true},
        {"/d/diff.txt", SaveContent::Comparison, true, "/d/diff.txt.pdf", true},
    };
    for (const PdfCase& c : pdfs) {
        const SaveTarget target = ResolveSaveTarget(c.typed, SaveFormat::Rtf, c.content, std::nullopt, c.pdfFilter);
        EXPECT_EQ(target.path, c.path) << c.typed;
        EXPECT_EQ(target.pdf, c.pdf) << c.typed;
        EXPECT_EQ(target.handOver, std::nullopt) << c.typed;
    }
}

TEST_F(SnapshotSaverTest, TypedTextNameWithTheRtfFilterWritesText)
{
    Choose();
    m_answer = SaveTarget{m_folder / "second.txt", SaveFormat::Rtf};
    m_window->Parts().saver->SaveAs();
    const std::string text = ReadFile(m_folder / "second.txt");
    EXPECT_EQ(text.substr(0, std::string(kTextStart).size()), kTextStart);
    m_answer = SaveTarget{m_folder / "third", SaveFormat::Rtf};
    m_window->Parts().saver->SaveAs();
    EXPECT_EQ(ReadFile(m_folder / "third.rtf").substr(0, 6), "{\\rtf1");
    EXPECT_EQ(FilesInFolder(), 2u);
}

} // namespace
} // namespace wenlocke
