// Helpers shared by the window tests: one QApplication for the test program, a message sink
// that keeps what the window would have shown, and the window opened on a copy of the sample.
#pragma once

#include "app/main_window.h"
#include "app/message_sink.h"
#include "app/startup.h"
#include "tests/platform/temp_folder.h"

#include <QApplication>
#include <QListWidget>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace wenlocke::testing {

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    // The window remembers its place, zoom and folders in the user's configuration; a test
    // program keeps its own, so that neither the user's file nor another test program running at
    // the same time changes what a test sees.
    static char configHome[] = "/tmp/wenlocke-test-config-XXXXXX";
    if (mkdtemp(configHome)) {
        qputenv("XDG_CONFIG_HOME", configHome);
        std::atexit([] { std::filesystem::remove_all(configHome); });
    }
    new QApplication(argc, argv);
    PrepareApplication();
}

class RecordingSink : public MessageSink {
public:
    void ShowMessage(const QString& text) override { messages.push_back(text); }
    void ShowError(const QString& text) override { errors.push_back(text); }
    std::vector<QString> messages;
    std::vector<QString> errors;
};

// Copies the bundled sample data folder into FOLDER; false when the sample is not built.
[[nodiscard]] inline bool CopySample(const std::filesystem::path& folder)
{
    const std::filesystem::path sample = std::filesystem::path(WENLOCKE_BIN_DIR) / "sample";
    if (!std::filesystem::exists(sample / "groups.txt"))
        return false;
    std::filesystem::copy(sample, folder, std::filesystem::copy_options::recursive);
    return true;
}

constexpr const char* kBuildSampleFirst = "build the sample_data target first";

// The window on the data folder DATA as the window tests open it: a 1280 x 1040 work area, its
// messages kept in SINK, shown and active (window shortcuts reach only the active window).
inline std::unique_ptr<MainWindow> ShowWindow(const std::string& data, MessageSink& sink)
{
    MainWindowEnvironment environment;
    environment.dataArgument = data;
    environment.workArea = QRect(0, 0, 1280, 1040);
    environment.messages = &sink;
    auto window = std::make_unique<MainWindow>(std::move(environment));
    window->show();
    QApplication::setActiveWindow(window.get());
    return window;
}

// A window on a fresh copy of the sample, its figure cache and marks in a folder of its own.
class SampleWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        setenv("XDG_CACHE_HOME", m_cache.Path().c_str(), 1);
        // The marks on snapshots too: never the user's own.
        setenv("XDG_DATA_HOME", m_cache.Path().c_str(), 1);
        ASSERT_TRUE(CopySample(m_folder.Path())) << kBuildSampleFirst;
        m_window = ShowWindow(m_folder.Path(), m_sink);
    }
    void TearDown() override
    {
        m_window.reset();
        unsetenv("XDG_CACHE_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    void Choose(int group, int notebook, int snapshot = -1)
    {
        m_window->Parts().groupList->setCurrentRow(group);
        m_window->Parts().notebookList->setCurrentRow(notebook);
        if (snapshot >= 0)
            m_window->Parts().snapshotList->setCurrentRow(snapshot);
    }

    platform::testing::TempFolder m_folder;
    platform::testing::TempFolder m_cache;
    RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace wenlocke::testing
