// The data folders a user came back to, and the sample to try the window on. 打开最近 in the
// group list's context menu lists the folders opened last (most recent first, as the
// configuration file keeps them); 打开示例 opens the user's own copy of the installed sample
// folder, made on first use under $XDG_DATA_HOME/wenlocke/ (~/.local/share without the
// variable), since the installed one is read-only and its settings could not be confirmed.
// While no data folder is open, a 打开示例 link under the group list's hint offers the sample.
#pragma once

#include <QObject>
#include <QStringList>

#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;

namespace wenlocke {

class MainWindow;

// The installed sample folder (ending in '/'), looked for beside the program first
// (PROGRAMFOLDER/sample in a build, PROGRAMFOLDER/../share/wenlocke/sample in an installed
// tree), then in $XDG_DATA_DIRS; empty when there is none.
std::string FindInstalledSample(const std::string& programFolder);
// Where the user's copy of the sample lies: $XDG_DATA_HOME/wenlocke/sample/ (absolute values
// only, as the base directory rules ask), else ~/.local/share/wenlocke/sample/.
std::string UserSampleFolder();
// Copies the folder INSTALLED to USER unless USER already holds a data folder; the copied files
// are the user's to write. False with *ERROR set when the copy failed.
bool EnsureUserSample(const std::string& installed, const std::string& user, std::string* error);

class RecentFolders : public QObject {
    Q_OBJECT
public:
    explicit RecentFolders(MainWindow& window);

    // The folders remembered from earlier runs, most recent first.
    void SetFolders(const QStringList& folders);
    QStringList Folders() const { return m_folders; }
    // The installed sample to offer (ending in '/'); empty hides 打开示例.
    void SetInstalledSample(const std::string& folder);
    // Opens the user's copy of the sample, making it first when needed.
    void OpenSample();

    QMenu* RecentMenu = nullptr;
    QAction* OpenSampleAction = nullptr;
    QLabel* SampleLink = nullptr;

    // Stops following the group list's size; the window calls it before it starts to close.
    void StopWatching();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillMenu();
    void NoteOpenFolder();
    void UpdateLink();

    MainWindow& m_window;
    QStringList m_folders;
    std::string m_installedSample;
};

} // namespace wenlocke
