// The window's find controls: the find bar below the view, the history search window
// and the button at the top right that opens it, clear of the window's own controls.
#include "app/main_window.h"

#include "app/announcer.h"
#include "app/compare/comparison_display.h"
#include "app/find/find_bar.h"
#include "app/rows/row_marks.h"
#include "app/search/history_search.h"
#include "app/view/snapshot_view.h"

#include <QPushButton>

namespace wenlocke {
namespace {

constexpr int kSearchButtonWidth = 96;
constexpr int kSearchButtonHeight = 22;
constexpr int kSearchButtonMargin = 8;

QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

} // namespace

// The view's panes on screen: both sides of a comparison shown side by side.
QRect MainWindow::ViewArea() const
{
    QRect area = GlobalRect(*m_parts.snapshotView->Widget());
    if (const QWidget* older = m_parts.snapshotView->Comparisons().OlderSideWidget(); older && older->isVisible())
        area |= GlobalRect(*older);
    return area;
}

void MainWindow::CreateFindControls()
{
    m_parts.findBar = new FindBar(*m_parts.snapshotView, this);
    m_parts.findBar->OnChanged = [this] { PlaceViewParts(); };
    m_parts.findBar->OnSpoken = [this](const QString& spoken) { m_parts.announcer->Say(spoken); };
    connect(this, &MainWindow::DocumentChanged, m_parts.findBar, &FindBar::DocumentChanged);
    m_parts.historySearch = new HistorySearch({this, m_parts.groupList, m_parts.notebookList, m_parts.snapshotList,
                                               m_parts.findBar, [this] { return m_dataDir; },
                                               [this](int change) { CompareWithPreviousShowing(change); },
                                               [this] { return ViewArea(); },
                                               [this](const std::string& notebook, const std::string& stamp) {
                                                   return m_parts.rowMarks ? m_parts.rowMarks->Find(notebook, stamp) : SnapshotMark();
                                               }});
    // Results of the folder before would open unrelated rows of another one.
    connect(this, &MainWindow::DataFolderChanged, m_parts.historySearch, &HistorySearch::Clear);
    m_parts.searchButton = new QPushButton(QStringLiteral("搜索历史…"), this);
    m_parts.searchButton->setObjectName(QStringLiteral("searchButton"));
    m_parts.searchButton->setToolTip(QStringLiteral("在快照中查找文字 (Ctrl+Shift+F)"));
    m_parts.searchButton->setFocusPolicy(Qt::NoFocus);
    connect(m_parts.searchButton, &QPushButton::clicked, m_parts.historySearch, &HistorySearch::Open);
}

void MainWindow::PlaceFindControls()
{
    m_viewArea = m_parts.snapshotView->Widget()->geometry();
    PlaceViewParts();
    const int right = m_parts.snapshotView->Widget()->geometry().right();
    m_parts.searchButton->setGeometry(right - kSearchButtonWidth, kSearchButtonMargin, kSearchButtonWidth,
                              kSearchButtonHeight);
}

} // namespace wenlocke
