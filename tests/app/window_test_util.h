// Helpers shared by the window tests: one QApplication for the test program, and a message
// sink that keeps what the window would have shown.
#pragma once

#include "app/message_sink.h"
#include "app/startup.h"

#include <QApplication>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <vector>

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

} // namespace wenlocke::testing
