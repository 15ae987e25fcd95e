/*
 * Keeps the list of recent data folders behind 打开最近 and provides the sample folder. The list is
 * set from the stored memory by SetFolders and updated by NoteOpenFolder whenever the group list's
 * model changes while a folder is open and has groups; every change refills the menu.
 * FindInstalledSample finds the sample among install locations. EnsureUserSample, with
 * CopyMissing, copies it into the user's data directory, and it is then opened from an action or
 * from a link label along the bottom of the empty group list's viewport. Viewport resizes and the
 * model's signals keep that link placed and shown.
 */
#include "app/memory/recent_folders.h"

#include "app/main_window.h"
#include "app/memory/window_memory.h"
#include "platform/files.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

constexpr int kLinkMargin = 4;

// A folder counts as data when groups.txt in it is a regular file; a missing folder or any other
// error gives false instead of an exception.
bool HoldsDataFolder(const std::string& folder)
{
    std::error_code error;
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / "groups.txt", error);
}

// Adds one '/' unless the path is empty or already ends in one: "a" becomes "a/", and "" stays "".
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A folder as a user names it: without the trailing '/'.
QString FolderName(const std::string& folder)
{
    QString name = QString::fromStdString(folder);
    // A lone "/" is kept, so the root still has a name.
    if (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    return name;
}

// Copies what of FROM is missing in TO, never through a link: an entry already at a target's
// name (a link among them) is left as it is, with everything under it. Installed files may be
// read-only; what was copied, and only that, is made the user's to write.
void CopyMissing(const fs::path& from, const fs::path& to, std::error_code& error)
{
    std::vector<fs::path> copied;
    // Only the error_code overloads are used, so the first failure stops the walk with ERROR set
    // instead of throwing.
    for (auto it = fs::recursive_directory_iterator(from, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path target = to / fs::relative(it->path(), from, error);
        if (error)
            return;
        // symlink_status does not follow links, so a link at the target is seen as a link, not as
        // what it points to.
        const fs::file_status there = fs::symlink_status(target, error);
        // A target that does not exist may come with an error next to the type not_found; that is
        // exactly the case to copy, so only other errors stop the walk.
        if (error && there.type() != fs::file_type::not_found)
            return;
        error.clear();
        if (fs::exists(there)) {
            // An existing directory over a source directory is still walked into, so its missing
            // entries are filled in. Any other entry already there keeps the whole source subtree
            // out.
            if (there.type() != fs::file_type::directory || !it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        // Links in the source are neither copied nor followed.
        if (it->is_symlink()) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory())
            fs::create_directory(target, error);
        else if (it->is_regular_file())
            fs::copy_file(it->path(), target, error);
        else
            continue;
        if (error)
            return;
        // Only entries created by this call are recorded, so the modes of files the user already
        // had are never changed.
        copied.push_back(target);
    }
    for (const fs::path& path : copied) {
        // Owner read and write are added to whatever mode each copy has, never taken away.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add | fs::perm_options::nofollow, error);
        if (error)
            return;
    }
}

// Whether the user's sample's place, as named or without its trailing slash, is a link.
bool IsLink(const std::string& path)
{
    std::string name = path;
    // Every trailing '/' is stripped, except from a lone "/", because a path ending in '/'
    // resolves through a link to its target: "/x/sample//" is checked as "/x/sample".
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    std::error_code error;
    // A missing path, or any error, gives a status that is not a link, so the result is false.
    return fs::is_symlink(fs::symlink_status(name, error));
}

} // namespace

std::string FindInstalledSample(const std::string& programFolder)
{
    std::vector<std::string> candidates;
    // An empty program folder adds no candidates beside the program.
    if (!programFolder.empty()) {
        candidates.push_back(WithSlash(programFolder) + "sample");
        candidates.push_back(WithSlash(programFolder) + "../share/wenlocke/sample");
    }
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The default list the XDG base directory rules give when the variable is unset or empty.
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        if (!QDir::isRelativePath(dir))
            candidates.push_back(WithSlash(dir.toStdString()) + "wenlocke/sample");
    for (const std::string& candidate : candidates) {
        if (!HoldsDataFolder(candidate))
            continue;
        std::error_code error;
        // The first candidate that holds groups.txt wins. weakly_canonical resolves the '..' in
        // the installed-tree candidate, so "/opt/w/bin/../share/wenlocke/sample" becomes
        // "/opt/w/share/wenlocke/sample/". If it fails, the path is kept as it was built.
        const fs::path canonical = fs::weakly_canonical(candidate, error);
        return WithSlash(error ? candidate : canonical.string());
    }
    return {};
}

std::string UserSampleFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return WithSlash(base.toStdString()) + "wenlocke/sample/";
}

bool EnsureUserSample(const std::string& installed, const std::string& user, std::string* error)
{
    // A link planted at the copy's place would take the copy, and the window, elsewhere.
    if (IsLink(user)) {
        *error = "示例的位置是一个链接";
        return false;
    }
    // A folder that already holds groups.txt is taken as an earlier copy and left as it is, even
    // if other files are missing from it.
    if (HoldsDataFolder(user))
        return true;
    std::error_code code;
    // create_directories does not fail when the folder exists, so a copy left incomplete is filled
    // in by CopyMissing.
    fs::create_directories(user, code);
    if (!code)
        CopyMissing(installed, user, code);
    // The copy counts only if groups.txt is there at the end. Without an error code, the message
    // names that file.
    if (code || !HoldsDataFolder(user)) {
        *error = code ? code.message() : "groups.txt";
        return false;
    }
    return true;
}

RecentFolders::RecentFolders(MainWindow& window) : QObject(&window), m_window(window)
{
    RecentMenu = new QMenu(QStringLiteral("打开最近"), &window);
    RecentMenu->setObjectName(QStringLiteral("recentMenu"));
    connect(RecentMenu, &QMenu::aboutToShow, this, &RecentFolders::FillMenu);
    OpenSampleAction = new QAction(QStringLiteral("打开示例"), &window);
    // Stays hidden until SetInstalledSample names a sample.
    OpenSampleAction->setVisible(false);
    connect(OpenSampleAction, &QAction::triggered, this, &RecentFolders::OpenSample);
    window.Parts().groupList->addAction(RecentMenu->menuAction());
    window.Parts().groupList->addAction(OpenSampleAction);
    // Filling the menu here makes 打开最近 start out disabled while no folder is known.
    FillMenu();

    SampleLink = new QLabel(QStringLiteral("<a href=\"sample\">打开示例</a>"), window.Parts().groupList->viewport());
    SampleLink->setObjectName(QStringLiteral("sampleLink"));
    SampleLink->setFont(window.Parts().groupList->font());
    SampleLink->setAlignment(Qt::AlignCenter);
    SampleLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    SampleLink->setAccessibleName(QStringLiteral("打开示例"));
    // The href is not read, so any activation of the link opens the sample.
    connect(SampleLink, &QLabel::linkActivated, this, [this] { OpenSample(); });
    window.Parts().groupList->viewport()->installEventFilter(this);
    QAbstractItemModel* model = window.Parts().groupList->model();
    const auto changed = [this] {
        NoteOpenFolder();
        UpdateLink();
    };
    // The label is the context of these connections, so they end when the label is deleted.
    connect(model, &QAbstractItemModel::rowsInserted, SampleLink, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, SampleLink, changed);
    connect(model, &QAbstractItemModel::modelReset, SampleLink, changed);
    NoteOpenFolder();
    UpdateLink();
}

void RecentFolders::SetFolders(const QStringList& folders)
{
    // The front entry is kept before the list is replaced, since NoteOpenFolder may have put this
    // run's folder there. With "/new" open and first, the incoming ["/a", "/b", "/new"] becomes
    // ["/new", "/a", "/b"].
    const QString open = m_folders.isEmpty() ? QString() : m_folders.front();
    // Lists longer than kRecentFolders are cut.
    m_folders = folders.mid(0, kRecentFolders);
    // A folder already open in this run stays the most recent.
    if (!open.isEmpty() && !m_window.DataFolder().empty())
        m_folders = WithRecentFolder(m_folders, open);
    FillMenu();
}

void RecentFolders::SetInstalledSample(const std::string& folder)
{
    m_installedSample = folder;
    // An empty folder hides the action. UpdateLink applies the same rule to the link.
    OpenSampleAction->setVisible(!folder.empty());
    UpdateLink();
}

void RecentFolders::OpenSample()
{
    // Without an installed sample, there is nothing to copy or open.
    if (m_installedSample.empty())
        return;
    const std::string user = UserSampleFolder();
    std::string error;
    if (!EnsureUserSample(m_installedSample, user, &error)) {
        m_window.Messages().ShowError(QStringLiteral("无法把示例复制到 %1：%2")
                                          .arg(QString::fromStdString(user), QString::fromStdString(error)));
        return;
    }
    m_window.OpenDataFolder(user);
}

void RecentFolders::FillMenu()
{
    // The menu owns the entries it made, so clear deletes them along with their connections.
    RecentMenu->clear();
    for (const QString& folder : m_folders) {
        QAction* entry = RecentMenu->addAction(folder);
        // The folder is opened by its name, not by the entry's text, which Qt may mark up.
        connect(entry, &QAction::triggered, this, [this, folder] { m_window.OpenChosenFolder(folder.toStdString()); });
    }
    // An empty list disables 打开最近 rather than showing an empty submenu.
    RecentMenu->menuAction()->setEnabled(!m_folders.isEmpty());
}

// A folder whose groups were read is the most recent one.
void RecentFolders::NoteOpenFolder()
{
    // Nothing is noted until the open folder has listed at least one group, so a folder that could
    // not be read does not enter the list.
    if (m_window.DataFolder().empty() || m_window.Parts().groupList->count() == 0)
        return;
    const QString folder = FolderName(m_window.DataFolder());
    // Leaving the list alone when the folder is already first avoids refilling the menu on every
    // model change.
    if (!m_folders.isEmpty() && m_folders.front() == folder)
        return;
    m_folders = WithRecentFolder(m_folders, folder);
    FillMenu();
}

void RecentFolders::UpdateLink()
{
    QWidget* viewport = m_window.Parts().groupList->viewport();
    SampleLink->adjustSize();
    const int height = SampleLink->sizeHint().height();
    // The link lies along the viewport's bottom edge, 4 in from each side. A 300x200 viewport and
    // a 20-high label give (4, 176, 292, 20), and the width never goes below 0.
    SampleLink->setGeometry(kLinkMargin, viewport->height() - height - kLinkMargin,
                            std::max(viewport->width() - 2 * kLinkMargin, 0), height);
    // Shown only while a sample exists and the group list is empty.
    SampleLink->setVisible(!m_installedSample.empty() && m_window.Parts().groupList->count() == 0);
}

void RecentFolders::StopWatching()
{
    m_window.Parts().groupList->viewport()->removeEventFilter(this);
}

bool RecentFolders::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.Parts().groupList->viewport() && event->type() == QEvent::Resize)
        UpdateLink();
    // Viewport events are never consumed.
    return false;
}

} // namespace wenlocke
