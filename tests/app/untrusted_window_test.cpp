// The window on planted files: choosing a row whose file is a pipe, a link to a device or a
// link loop empties the view at once (nothing waits for a writer or reads without end) and names
// no error, as a vanished file does; 另存为… onto a link replaces the link, never its target.
#include "app/main_window.h"
#include "app/view/snapshot_saver.h"
#include "app/view/vellum_snapshot_view.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

// One real snapshot from the bundled sample, copied in so the notebook always has a readable
// snapshot beside the planted file.
const std::string kSnapshot = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/1001/20240311081502.txt";

// Reads the whole file in binary mode, so the test can compare the saved text byte for byte.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UntrustedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        // One group "g" and one notebook "n" inside it, so that selecting row 0 in each list
        // reaches the notebook folder data3/n.
        m_data.Write("groups.txt", "g,Group,2024-01-01\r\n");
        m_data.Write("items.txt", "g,n,Notebook,2024-01-01\r\n");
        m_data.MakeFolder("data3/n");
        // Named one second before the planted file; the test expects this one in row 0 and the
        // planted one in row 1.
        fs::copy_file(kSnapshot, m_data / "data3/n/20990101000001.txt");
    }
    // Each call builds a new window on m_data and replaces any earlier one, so every planted case
    // sees a fresh listing; it leaves the snapshot list filled for the single notebook.
    MainWindow& Open()
    {
        MainWindowEnvironment environment;
        environment.dataArgument = m_data.Path();
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        m_window = std::make_unique<MainWindow>(std::move(environment));
        m_window->Parts().groupList->setCurrentRow(0);
        m_window->Parts().notebookList->setCurrentRow(0);
        return *m_window;
    }
    int32_t ViewItems() const
    {
        // The reference dynamic_cast throws std::bad_cast if the window's view is not a
        // VellumSnapshotView.
        return dynamic_cast<VellumSnapshotView&>(*m_window->Parts().snapshotView).Edit().RVData().CountItems();
    }

    platform::testing::TempFolder m_data;
    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(UntrustedWindowTest, ASpecialFileNamedLikeASnapshotShowsAnEmptyView)
{
    const std::string planted = m_data / "data3/n/20990101000002.txt";
    // Three special files, each with a snapshot's name: a FIFO with no writer, a link to a device
    // that reads without end, and a link that points at itself.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(planted.c_str(), 0644), 0); }},
        {"zero", [&] { fs::create_symlink("/dev/zero", planted); }},
        {"loop", [&] { fs::create_symlink(planted, planted); }},
    };
    for (const auto& [name, make] : cases) {
        // Clears the previous case's entry; std::filesystem::remove deletes a link itself, not its
        // target, and does nothing if the name is free.
        fs::remove(planted);
        make();
        MainWindow& window = Open();
        ASSERT_EQ(window.Parts().snapshotList->count(), 2) << name;
        window.Parts().snapshotList->setCurrentRow(0);
        // Showing the real snapshot first means switching to row 1 must actively clear the view,
        // not just leave it empty.
        EXPECT_GT(ViewItems(), 1) << name;
        window.Parts().snapshotList->setCurrentRow(1);
        EXPECT_LE(ViewItems(), 1) << name; // the editor's one empty line at most
        // The status line still names the planted snapshot by its time, as it would for any
        // snapshot.
        EXPECT_TRUE(window.Parts().statusLabel->text().endsWith(QString::fromUtf8("00点00分02秒 保存的"))) << name;
        EXPECT_TRUE(m_sink.errors.empty()) << name;
    }
}

TEST_F(UntrustedWindowTest, SaveAsReplacesALinkAtTheChosenName)
{
    MainWindow& window = Open();
    window.Parts().snapshotList->setCurrentRow(0);
    platform::testing::TempFolder out;
    // The file the link points at, in another folder, with known content.
    const std::string victim = out.Write("elsewhere/victim.txt", "victim");
    const std::string target = out / "saved.txt";
    fs::create_symlink(victim, target);
    // The chooser is replaced so no dialog opens; it always answers with the link's path and
    // plain-text format.
    window.Parts().saver->SetChooser([&](QWidget*, const QString&) { return std::optional<SaveTarget>(SaveTarget{target, SaveFormat::Text}); });
    window.Parts().saver->SaveAs();
    EXPECT_TRUE(m_sink.errors.empty());
    // symlink_status does not follow links, so this checks that the name now holds a regular file.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
    // rfind with position 0 matches only at the start, so this tests that the saved text begins
    // with the notebook's title line.
    EXPECT_EQ(ReadFile(target).rfind("购物清单\n", 0), 0u);
    EXPECT_EQ(ReadFile(victim), "victim");
}

} // namespace
} // namespace wenlocke
