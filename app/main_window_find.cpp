// The window's find controls: the find bar over the view's bottom, the history search window
// and the button at the top right that opens it, clear of the form's own controls.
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

void TForm1::CreateFindControls()
{
    FindBar1 = new FindBar(*VellumEdit1, this);
    HistorySearch1 = new HistorySearch(*this);
    SearchButton = new QPushButton(QStringLiteral("搜索历史…"), this);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    SearchButton->setToolTip(QStringLiteral("在快照中查找文字 (Ctrl+Shift+F)"));
    SearchButton->setFocusPolicy(Qt::NoFocus);
    connect(SearchButton, &QPushButton::clicked, HistorySearch1, &HistorySearch::Open);
}

void TForm1::PlaceFindControls()
{
    FindBar1->Place();
    const int right = VellumEdit1->Widget()->geometry().right();
    SearchButton->setGeometry(right - kSearchButtonWidth, kSearchButtonMargin, kSearchButtonWidth,
                              kSearchButtonHeight);
}

} // namespace wenlocke
