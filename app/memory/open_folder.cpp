/*
 * Lets the user open a data folder after start-up, in two ways that both end in
 * MainWindow::OpenChosenFolder. One is the Ctrl+O action, which asks the chooser: the platform's
 * folder dialog unless a test replaced it. The other is a local folder dropped on the window. One
 * event filter serves both the window and the group list's viewport: it accepts or refuses drags
 * and keeps a hint label fitted over the empty list, while the list model's signals switch the
 * hint on and off. StopWatching must run before the window's controls are deleted.
 */
#include "app/memory/open_folder.h"

#include "app/search/history_search.h"

#include "core/catalog.h"
#include "core/data_folder.h"
#include "app/main_window.h"
#include "app/memory/recent_folders.h"
#include "core/settings.h"
#include "platform/files.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>

namespace wenlocke {
namespace {

constexpr char16_t kOpenCaption[] = u"打开数据文件夹…";
constexpr char16_t kDialogTitle[] = u"选择数据文件夹（含 groups.txt 的文件夹）";
constexpr char16_t kHintText[] = u"没有打开数据文件夹。\n按 Ctrl+O 选择文件夹，\n或把文件夹拖到窗口上。";
constexpr int kHintMargin = 4;

// The dialog starts in STARTFOLDER.
std::optional<std::string> AskWithDialog(QWidget* parent, const std::string& startFolder)
{
    // The dialog gives an empty string on cancel, which becomes no folder.
    const QString folder =
        QFileDialog::getExistingDirectory(parent, QString::fromUtf16(kDialogTitle), QString::fromStdString(startFolder));
    if (folder.isEmpty())
        return std::nullopt;
    return folder.toStdString();
}

std::string DroppedFolderOf(const QMimeData* data)
{
    // Null data, or data without URLs, gives the empty string, which the filter takes as nothing
    // to accept.
    return data && data->hasUrls() ? DroppedFolder(data->urls()) : std::string();
}

} // namespace

std::string DroppedFolder(const QList<QUrl>& urls)
{
    // Only the first URL that is a local file and names an existing folder counts; remote URLs and
    // plain files are passed over.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const std::string path = url.toLocalFile().toStdString();
        // One trailing '/' is dropped, but a lone "/" stays the root: "/data/" becomes "/data".
        if (platform::FolderExists(path))
            return path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    }
    return {};
}

DataFolderOpener::DataFolderOpener(MainWindow& window) : QObject(&window), m_window(window),
      m_chooser([this](QWidget* parent) { return AskWithDialog(parent, StartFolder()); })
{
    OpenAction = new QAction(QString::fromUtf16(kOpenCaption), &window);
    OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Ctrl+O is limited to this window and its children.
    OpenAction->setShortcutContext(Qt::WindowShortcut);
    window.addAction(OpenAction);
    connect(OpenAction, &QAction::triggered, this, &DataFolderOpener::ChooseAndOpen);
    // The group list offers the entry in its context menu, where a user looks for the data.
    window.Parts().groupList->setContextMenuPolicy(Qt::ActionsContextMenu);
    window.Parts().groupList->addAction(OpenAction);
    // Drops are allowed on the window itself; the event filter decides which ones are taken.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    CreateHint();
}

std::string DataFolderOpener::StartFolder() const
{
    // The open folder comes first. With no folder open and no recent list, or an empty one, the
    // empty string is returned. With no folder open and recent ["/a", "/b"], the result is "/a".
    if (!m_window.DataFolder().empty() || !m_window.Parts().recentFolders || m_window.Parts().recentFolders->Folders().isEmpty())
        return m_window.DataFolder();
    return m_window.Parts().recentFolders->Folders().front().toStdString();
}

void DataFolderOpener::StopWatching()
{
    m_window.removeEventFilter(this);
    m_window.Parts().groupList->viewport()->removeEventFilter(this);
    // Removes every connection from the list model to the hint, the three made in CreateHint among
    // them.
    QObject::disconnect(m_window.Parts().groupList->model(), nullptr, Hint, nullptr);
}

void DataFolderOpener::ChooseAndOpen()
{
    const std::optional<std::string> folder = m_chooser(&m_window);
    // A cancelled dialog or an empty answer opens nothing.
    if (folder && !folder->empty())
        m_window.OpenChosenFolder(*folder);
}

void DataFolderOpener::CreateHint()
{
    QWidget* viewport = m_window.Parts().groupList->viewport();
    // As a child of the viewport, the hint is drawn over the list's area and deleted along with
    // the viewport.
    Hint = new QLabel(QString::fromUtf16(kHintText), viewport);
    Hint->setFont(m_window.Parts().groupList->font());
    Hint->setAlignment(Qt::AlignCenter);
    Hint->setWordWrap(true);
    // Mouse events pass through to the list, so its context menu still opens over the hint.
    Hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = Hint->palette();
    // The disabled text colour makes the hint read as a placeholder, not as a row.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Disabled, QPalette::WindowText));
    Hint->setPalette(palette);
    viewport->installEventFilter(this);
    QAbstractItemModel* model = m_window.Parts().groupList->model();
    // The hint is the connections' context: the list empties itself while the window is torn
    // down, after the hint is gone.
    const auto update = [this] { UpdateHint(); };
    connect(model, &QAbstractItemModel::rowsInserted, Hint, update);
    connect(model, &QAbstractItemModel::rowsRemoved, Hint, update);
    connect(model, &QAbstractItemModel::modelReset, Hint, update);
    UpdateHint();
}

void DataFolderOpener::UpdateHint()
{
    // Each call refits the hint inside the viewport, 4 in from every side: a 200x100 viewport
    // gives a 192x92 label at (4, 4).
    Hint->setGeometry(m_window.Parts().groupList->viewport()->rect().adjusted(kHintMargin, kHintMargin, -kHintMargin, -kHintMargin));
    Hint->setVisible(m_window.Parts().groupList->count() == 0);
}

bool DataFolderOpener::eventFilter(QObject* watched, QEvent* event)
{
    // Viewport events are only used to refit the hint and are never consumed.
    if (watched == m_window.Parts().groupList->viewport()) {
        if (event->type() == QEvent::Resize)
            UpdateHint();
        return false;
    }
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Returning false for a drag without a local folder leaves the event to the window's
        // normal handling.
        if (DroppedFolderOf(drag->mimeData()).empty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::string folder = DroppedFolderOf(drop->mimeData());
        if (folder.empty())
            return false;
        drop->acceptProposedAction();
        m_window.OpenChosenFolder(folder);
        return true;
    }
    default:
        return false;
    }
}

} // namespace wenlocke
