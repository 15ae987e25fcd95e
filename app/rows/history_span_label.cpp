/*
 * Builds a rich-text label inside the settings group box, to the right of the capacity note, that
 * shows the coverage, existing and warning lines DescribeHistorySpan makes from the interval and
 * count fields, the stamps of every snapshot row and whether a snapshot folder is set. Update
 * reruns on edits to either field, on a notebook selection change and on rows added to, removed
 * from or reset in the snapshot model. The event filters on the note and the box only move or hide
 * the label. StopWatching undoes both the filters and every connection these four senders hold to
 * the label.
 */
#include "app/rows/history_span_label.h"

#include "core/history_span.h"
#include "app/rows/list_rows.h"
#include "app/main_window.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace wenlocke {
namespace {

// Horizontal gap after the note; the label is also hidden unless its right edge stays more than
// half of this (8 px) inside the box.
constexpr int kGapAfterCapacityNote = 16;
// The label's fixed y in the group box's coordinates, set independently of the note's own top.
constexpr int kTop = 21;
constexpr char kWarningColour[] = "#b00000";

// Escaped so that characters such as < or & in the described text show literally once lines are
// joined with <br>.
QString Html(const std::string& utf8)
{
    return QString::fromUtf8(utf8).toHtmlEscaped();
}

} // namespace

HistorySpanLabel::HistorySpanLabel(MainWindow& window) : QObject(&window), m_window(window)
{
    Label = new QLabel(window.Parts().settingsBox);
    Label->setFont(window.Parts().capacityNote->font());
    Label->setTextFormat(Qt::RichText);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.Parts().capacityNote->installEventFilter(this);
    window.Parts().settingsBox->installEventFilter(this);
    const auto update = [this] { Update(); };
    connect(window.Parts().intervalEdit, &QLineEdit::textChanged, Label, update);
    connect(window.Parts().countEdit, &QLineEdit::textChanged, Label, update);
    // After the window's own handler, which has changed SnapshotDir by then.
    connect(window.Parts().notebookList, &QListWidget::itemSelectionChanged, Label, update);
    // The label is the connections' context, so a list emptied while the window is torn down
    // reaches nothing.
    QAbstractItemModel* rows = window.Parts().snapshotList->model();
    connect(rows, &QAbstractItemModel::rowsInserted, Label, update);
    connect(rows, &QAbstractItemModel::rowsRemoved, Label, update);
    connect(rows, &QAbstractItemModel::modelReset, Label, update);
    Update();
}

std::vector<std::string> HistorySpanLabel::SnapshotStamps() const
{
    std::vector<std::string> stamps;
    const QListWidget& list = *m_window.Parts().snapshotList;
    // The stamps come from each row's displayed text, turned back into code page 936 bytes, in the
    // list's order.
    for (int i = 0; i < list.count(); ++i)
        stamps.push_back(StampFromRowText(QStringToGbk(list.item(i)->text())));
    return stamps;
}

void HistorySpanLabel::Update()
{
    const HistorySpanText text = DescribeHistorySpan(m_window.Parts().intervalEdit->text().toStdString(), m_window.Parts().countEdit->text().toStdString(),
                                                     SnapshotStamps(), !m_window.SnapshotFolder().empty());
    QStringList lines;
    // Empty lines are skipped, so a missing coverage or existing line leaves no blank <br> line.
    for (const std::string& line : {text.coverage, text.existing}) {
        if (!line.empty())
            lines << Html(line);
    }
    if (!text.warning.empty())
        lines << QStringLiteral("<span style=\"color:%1\">%2</span>").arg(QLatin1String(kWarningColour), Html(text.warning));
    Label->setText(lines.join(QStringLiteral("<br>")));
    // The fields carry the same text as a tooltip, for windows too narrow to show the label.
    const QString tip = QString::fromUtf8(text.coverage + "\n" + text.existing + "\n" + text.warning).trimmed();
    for (QWidget* widget : {static_cast<QWidget*>(Label), static_cast<QWidget*>(m_window.Parts().intervalEdit), static_cast<QWidget*>(m_window.Parts().countEdit)})
        widget->setToolTip(tip);
    PlaceBesideCapacityNote();
}

void HistorySpanLabel::StopWatching()
{
    m_window.Parts().capacityNote->removeEventFilter(this);
    m_window.Parts().settingsBox->removeEventFilter(this);
    for (QObject* sender : {static_cast<QObject*>(m_window.Parts().intervalEdit), static_cast<QObject*>(m_window.Parts().countEdit),
                            static_cast<QObject*>(m_window.Parts().notebookList), static_cast<QObject*>(m_window.Parts().snapshotList->model())})
        QObject::disconnect(sender, nullptr, Label, nullptr);
}

void HistorySpanLabel::PlaceBesideCapacityNote()
{
    // Sized to the new text first, so the edge checks below see its current width and height.
    Label->adjustSize();
    // For example, a note whose right edge is at 200 puts the label at x = 200 + 1 + 16 = 217.
    Label->move(m_window.Parts().capacityNote->geometry().right() + 1 + kGapAfterCapacityNote, kTop);
    // A label cut off by the group box's edge would mislead, and one beside a hidden note (the
    // box folded) would stand alone; then only the tooltips tell.
    const QGroupBox& box = *m_window.Parts().settingsBox;
    Label->setVisible(m_window.Parts().capacityNote->isVisibleTo(&box) &&
                      Label->geometry().right() < box.width() - kGapAfterCapacityNote / 2 &&
                      Label->geometry().bottom() < box.height());
}

bool HistorySpanLabel::eventFilter(QObject* watched, QEvent* event)
{
    // Showing or hiding counts too, since the note's visibility within the box decides whether the
    // label shows.
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                       event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent;
    if (moved && (watched == m_window.Parts().capacityNote || watched == m_window.Parts().settingsBox))
        PlaceBesideCapacityNote();
    // Never consumes the event, so the note and box still handle it themselves.
    return false;
}

} // namespace wenlocke
