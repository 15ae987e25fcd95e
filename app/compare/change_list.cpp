#include "app/compare/change_list.h"

#include "app/aside_placement.h"
#include "app/compare/comparison_display.h"
#include "app/compare/comparison_session.h"
#include "core/change_sentence.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wenlocke {
namespace {

enum Column { kKindColumn, kOlderColumn, kNewerColumn, kPlaceColumn, kColumnCount };

QString Text(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// The row of change INDEX of COUNT. The first cell carries what a screen reader says of the whole
// row: the others are in its sentence already, so they say nothing of their own.
QTreeWidgetItem* RowItem(const ChangeWords& words, int index, int count)
{
    const ChangeListRow row = ListRowOf(words);
    auto* item = new QTreeWidgetItem(QStringList{Text(row.kind), Text(row.older), Text(row.newer), Text(row.place)});
    const QString sentence = Text(ChangeSentence(words, index + 1, count));
    QString heard = sentence;
    if (words.paragraph >= 0)
        heard += QStringLiteral("（第 %1 段）").arg(words.paragraph + 1);
    item->setData(kKindColumn, Qt::AccessibleTextRole, heard);
    for (int column = kKindColumn; column < kColumnCount; ++column) {
        if (column != kKindColumn)
            item->setData(column, Qt::AccessibleTextRole, QString());
        // The texts are cut in the list; the tooltip says the change as review does.
        item->setToolTip(column, sentence);
    }
    return item;
}

} // namespace

ChangeList::ChangeList(ChangeListParts parts) : QDialog(parts.window, Qt::Window), m_main(std::move(parts))
{
    setObjectName(QStringLiteral("changeList"));
    setWindowTitle(QStringLiteral("修改列表"));
    resize(760, 400);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_summary->setAccessibleName(QStringLiteral("修改概况"));
    m_rows = new QTreeWidget(this);
    m_rows->setObjectName(QStringLiteral("changeRows"));
    m_rows->setAccessibleName(QStringLiteral("修改列表"));
    m_rows->setColumnCount(kColumnCount);
    m_rows->setHeaderLabels({QStringLiteral("类型"), QStringLiteral("原文"), QStringLiteral("新文"), QStringLiteral("位置")});
    m_rows->setRootIsDecorated(false);
    m_rows->setUniformRowHeights(true);
    m_rows->setAllColumnsShowFocus(true);
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->header()->setStretchLastSection(true);
    m_rows->setColumnWidth(kKindColumn, 60);
    m_rows->setColumnWidth(kOlderColumn, 260);
    m_rows->setColumnWidth(kNewerColumn, 260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_rows, 1);
    // Return, Enter and the platform's click (a double click, or a single one where the desktop
    // says so) activate a row.
    connect(m_rows, &QTreeWidget::activated, this, &ChangeList::Choose);
    connect(m_main.session, &ComparisonSession::StateChanged, this, [this] {
        if (isVisible())
            Fill();
    });
    connect(m_main.session, &ComparisonSession::CounterChanged, this, [this] {
        if (isVisible())
            FollowReview();
    });
}

void ChangeList::Open()
{
    Fill();
    show();
    raise();
    activateWindow();
    StandAside(*this, m_main.shownArea());
    m_rows->setFocus();
}

// A comparison's words are made with it: the rows are made again only when the comparison
// shown changed, and only while the list is open.
void ChangeList::Fill()
{
    m_rows->clear();
    const ComparisonSession& session = *m_main.session;
    if (!session.Shown()) {
        m_summary->setText(session.Running() ? QStringLiteral("正在比较……")
                                             : QStringLiteral("现在没有比较。打开一个快照后按 Ctrl+D 与上一个版本比较，这里就列出每一处修改。"));
        return;
    }
    const int count = session.ChangeCount();
    if (count == 0) {
        m_summary->setText(QStringLiteral("这次比较没有修改。"));
        return;
    }
    m_summary->setText(QStringLiteral("共 %1 处修改。选中一行按 Enter 或双击，在快照内容中显示这处修改。").arg(count));
    QList<QTreeWidgetItem*> items;
    items.reserve(count);
    for (int index = 0; index < count; ++index)
        items.push_back(RowItem(m_main.display->WordsOfChange(index), index, count));
    m_rows->addTopLevelItems(items);
    FollowReview();
}

void ChangeList::FollowReview()
{
    const int current = m_main.session->CurrentChange();
    if (current < 0 || current >= m_rows->topLevelItemCount())
        return;
    QTreeWidgetItem* item = m_rows->topLevelItem(current);
    if (m_rows->currentItem() != item)
        m_rows->setCurrentItem(item);
    m_rows->scrollToItem(item);
}

void ChangeList::Choose(const QModelIndex& index)
{
    if (index.isValid())
        m_main.selectChange(index.row());
}

} // namespace wenlocke
