// The window program: sets up the process, opens the main window and runs until it is closed.
#include "app/command_line.h"
#include "app/client_area_follower.h"
#include "app/main_window.h"
#include "core/program_info.h"
#include "app/screenshot.h"
#include "app/startup.h"
#include "app/view/view_zoom.h"
#include "app/memory/recent_folders.h"
#include "app/rows/row_marks.h"
#include "app/rows/session_rows.h"
#include "app/view/color_scheme.h"
#include "app/compare/compare_options_menu.h"
#include "platform/files.h"
#include "app/memory/memory_keeper.h"
#include "app/memory/snapshot_argument.h"
#include "app/memory/window_memory.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "platform/locale.h"
#include "vellum/table/item_kinds.h"

#include <QApplication>
#include <QTimer>
#include <QDBusConnection>
#include <QFileInfo>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Without anyone to close a dialog, notices and errors go to stderr.
class StderrMessageSink : public wenlocke::MessageSink {
public:
    void ShowMessage(const QString& text) override { Print(text); }
    void ShowError(const QString& text) override { Print(text); }

private:
    static void Print(const QString& text)
    {
        std::fprintf(stderr, "wenlocke: %s\n", text.toUtf8().constData());
    }
};

// Once the picture is written the process ends at once: taking the window and a big document
// apart object by object would only delay the exit, and nothing of them is kept.
[[noreturn]] void RunScreenshot(const wenlocke::ProgramOptions& options)
{
    StderrMessageSink messages;
    wenlocke::MainWindowEnvironment environment;
    environment.dataArgument = options.dataArgument;
    environment.messages = &messages;
    auto* window = new wenlocke::MainWindow(std::move(environment));
    const int status =
        wenlocke::SaveScreenshot(*window, options.selectRows, options.screenshotPath, options.comparePrevious);
    std::fflush(nullptr);
    std::_Exit(status);
}

bool HasArgument(int argc, char** argv, const char* wanted)
{
    return std::any_of(argv + 1, argv + argc, [wanted](const char* a) { return !std::strcmp(a, wanted); });
}

// Qt reads an empty variable as an unset one.
bool HasVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether Qt will find a platform to start on: a display, or a platform named for it.
bool HasPlatform(int argc, char** argv)
{
    return HasVariable("DISPLAY") || HasVariable("WAYLAND_DISPLAY") || HasVariable("QT_QPA_PLATFORM") ||
           HasArgument(argc, argv, "-platform") || HasArgument(argc, argv, "--platform");
}

// A screenshot needs no screen: without a display, Qt's offscreen platform renders it.
std::vector<char*> QtArguments(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    if (HasArgument(argc, argv, "--screenshot") && !HasPlatform(argc, argv)) {
        static char platform[] = "-platform";
        static char offscreen[] = "offscreen";
        args.insert(args.begin() + 1, {platform, offscreen});
    }
    args.push_back(nullptr);
    return args;
}

// The remembered state; a file that cannot be used is said on stderr and left for the next save.
wenlocke::WindowMemory ReadMemory(const QString& path)
{
    QString reason;
    const std::optional<wenlocke::WindowMemory> memory = wenlocke::ReadWindowMemory(path, &reason);
    if (memory)
        return *memory;
    std::fprintf(stderr, "wenlocke: 已忽略配置文件 %s：%s\n", path.toUtf8().constData(), reason.toUtf8().constData());
    return {};
}

bool IsDataFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/groups.txt")).isFile();
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread reads a document (the history search reads them on workers).
    vellum::RegisterItemKinds();
    // Answered before Qt starts, so that they work without any display.
    const std::optional<std::string> answer = wenlocke::ImmediateAnswer(
        std::vector<std::string>(argv + 1, argv + argc), "wenlocke", wenlocke::kProgramHelp);
    if (answer) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    // Without a platform Qt would stop the process as it starts: a mistyped command line is said
    // first, and then what is missing.
    if (!HasPlatform(argc, argv) && !HasArgument(argc, argv, "--screenshot")) {
        std::string error;
        if (!wenlocke::ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), &error)) {
            std::fprintf(stderr, "wenlocke: %s\n%s\n", error.c_str(), wenlocke::kUsage);
            return 2;
        }
        std::fputs("wenlocke: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "--screenshot PNG renders it without one\n",
                   stderr);
        return 1;
    }
    platform::ApplyStartupLocale();
    // Qt takes its own options (-platform, ...) out of the arguments first.
    std::vector<char*> args = QtArguments(argc, argv);
    argc = int(args.size()) - 1;
    argv = args.data();
    QApplication application(argc, argv);
    std::string error;
    const std::optional<wenlocke::ProgramOptions> options =
        wenlocke::ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "wenlocke: %s\n%s\n", error.c_str(), wenlocke::kUsage);
        return 2;
    }
    wenlocke::PrepareApplication();
    auto* colorScheme = new wenlocke::ColorSchemeFollower(&application);
    // A screenshot does not depend on the desktop it is made on, only on the variable.
    if (!options->screenshotPath.empty()) {
        colorScheme->Apply(wenlocke::ColorSchemeFromEnvironment());
        RunScreenshot(*options);
    }
    // After the screenshot, which draws every picture whole at once.
    wenlocke::PlayPicturesInBackground();
    const QString memoryPath = wenlocke::WindowMemoryPath();
    // One window per memory file: a second start hands its argument and rows to the first and
    // ends. A window of its own (--new-window) neither hands over nor listens.
    auto* instance = new wenlocke::InstanceServer(&application);
    wenlocke::InstanceRequest request =
        wenlocke::RequestForArgument(options->dataArgument, std::string(), platform::ProgramFolder());
    request.selectRows = options->selectRows;
    if (!options->newWindow && wenlocke::HandOverOrListen(*instance, wenlocke::InstanceSocketPath(memoryPath), request))
        return 0;
    colorScheme->Apply(wenlocke::DesktopColorScheme(QApplication::palette()));
    const wenlocke::WindowMemory memory = ReadMemory(memoryPath);
    // Without an argument the last data folder opens again while it still is one.
    const bool reopen = options->dataArgument.empty() && IsDataFolder(memory.lastFolder);
    wenlocke::MainWindowEnvironment environment;
    environment.dataArgument = reopen ? memory.lastFolder.toStdString() : options->dataArgument;
    // A snapshot file (from a file manager) opens the data folder holding it.
    const bool snapshotFile = wenlocke::IsFileArgument(options->dataArgument);
    if (snapshotFile)
        environment.dataArgument = wenlocke::DataFolderOfSnapshot(options->dataArgument).value_or(std::string());
    wenlocke::MainWindow window(std::move(environment));
    window.Parts().viewZoom->SetPercent(memory.zoomPercent, false);
    window.Parts().darkPage->SetEnabled(memory.darkPage);
    window.Parts().sessionRows->SetGrouped(memory.sessionRows);
    window.Parts().rowMarks->SetOnlyStarred(memory.onlyStarred);
    window.Parts().compareOptions->SetOptions(memory.compareOptions);
    window.Parts().onlyChangesAction->setChecked(memory.onlyChanges);
    window.Parts().recentFolders->SetFolders(memory.recentFolders);
    window.Parts().recentFolders->SetInstalledSample(wenlocke::FindInstalledSample(platform::ProgramFolder()));
    if (memory.geometry.isEmpty() || !window.restoreGeometry(memory.geometry)) {
        // The frame, not the client area, goes to the work area's corner, so that the title bar
        // stays on the screen when the window is restored from maximized.
        window.move(window.WorkArea().topLeft());
        // The size it is restored to fits the screen, whatever the compositor says of its panels.
        window.Parts().clientArea->FitToScreen();
        window.showMaximized();
    } else {
        window.show();
        // Remembered on a larger screen, or where the compositor did not tell its panels.
        QTimer::singleShot(0, window.Parts().clientArea, &wenlocke::ClientAreaFollower::FitToScreen);
    }
    if (reopen && options->selectRows.empty())
        wenlocke::RestoreRows(window, memory);
    if (snapshotFile)
        wenlocke::ChooseSnapshotArgument(window, options->dataArgument);
    // Rows that do not exist are reported; the window stays open with those chosen before.
    const std::string selectError = wenlocke::SelectRows(window, options->selectRows);
    if (!selectError.empty())
        std::fprintf(stderr, "wenlocke: --select: %s\n", selectError.c_str());
    // A window of its own reads the memory but leaves the file to the window it belongs to, so
    // that the file keeps one writer.
    wenlocke::MemoryKeeper* keeper = options->newWindow ? nullptr : new wenlocke::MemoryKeeper(window, memoryPath, memory);
    colorScheme->Changed = [&window] { wenlocke::FollowApplicationPalette(window); };
    instance->SetReceiver([&window](const wenlocke::InstanceRequest& request) { wenlocke::ApplyInstanceRequest(window, request); });
    colorScheme->ListenToPortal(QDBusConnection::sessionBus());
    wenlocke::QuitOnTerminationSignals(&application);
    const int status = application.exec();
    if (keeper && !keeper->Save())
        std::fprintf(stderr, "wenlocke: 无法保存配置文件 %s\n", memoryPath.toUtf8().constData());
    return status;
}
