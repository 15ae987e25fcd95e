// The window's find controls: the find bar below the view, the history search window
// and the button at the top right that opens it, clear of the window's own controls.
#include "app/main_window.h"

#include "app/find_bar.h"
#include "app/history_search.h"

#include <QPushButton>

namespace wenlocke {
namespace {

constexpr int kSearchButtonWidth = 96;
constexpr int kSearchButtonHeight = 22;
constexpr int kSearchButtonMargin = 8;

} // namespace

void MainWindow::CreateFindControls()
{
    findBar = new FindBar(*snapshotView, this);
    findBar->OnChanged = [this] { PlaceViewParts(); };
    historySearch = new HistorySearch(*this);
    searchButton = new QPushButton(QStringLiteral("搜索历史…"), this);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setToolTip(QStringLiteral("在快照中查找文字 (Ctrl+Shift+F)"));
    searchButton->setFocusPolicy(Qt::NoFocus);
    connect(searchButton, &QPushButton::clicked, historySearch, &HistorySearch::Open);
}

void MainWindow::PlaceFindControls()
{
    m_viewArea = snapshotView->Widget()->geometry();
    PlaceViewParts();
    const int right = snapshotView->Widget()->geometry().right();
    searchButton->setGeometry(right - kSearchButtonWidth, kSearchButtonMargin, kSearchButtonWidth,
                              kSearchButtonHeight);
}

} // namespace wenlocke
