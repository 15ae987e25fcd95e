/*
 * Keeps a rich-text label in GroupBox1, to the right of Label9, that describes the history span
 * from Edit1, Edit2, the stamps of ListBox3's rows and whether SnapshotDir is set. Update rebuilds
 * the text whenever either field, ListBox2's selection or ListBox3's rows change, and copies it
 * into tooltips. The label is placed again on each update, and also through an event filter
 * whenever Label9 or the group box moves or resizes. StopWatching removes those filters and
 * connections.
 */
#include "app/history_span_label.h"

#include "app/history_span.h"
#include "app/list_rows.h"
#include "app/main_window.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace wenlocke {
namespace {

constexpr int kGapAfterLabel9 = 16;
constexpr int kTop = 21;
constexpr char kWarningColour[] = "#b00000";

// The label is set to rich text, so escaping stops characters such as < or & in the descriptions
// from being read as markup.
QString Html(const std::string& utf8)
{
    return QString::fromUtf8(utf8).toHtmlEscaped();
}

} // namespace

HistorySpanLabel::HistorySpanLabel(TForm1& form) : QObject(&form), m_form(form)
{
    Label = new QLabel(form.GroupBox1);
    Label->setFont(form.Label9->font());
    Label->setTextFormat(Qt::RichText);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form.Label9->installEventFilter(this);
    form.GroupBox1->installEventFilter(this);
    const auto update = [this] { Update(); };
    connect(form.Edit1, &QLineEdit::textChanged, Label, update);
    connect(form.Edit2, &QLineEdit::textChanged, Label, update);
    // After the window's own handler, which has changed SnapshotDir by then.
    connect(form.ListBox2, &QListWidget::itemSelectionChanged, Label, update);
    // The label is the connections' context, so a list emptied while the window is torn down
    // reaches nothing.
    QAbstractItemModel* rows = form.ListBox3->model();
    connect(rows, &QAbstractItemModel::rowsInserted, Label, update);
    connect(rows, &QAbstractItemModel::rowsRemoved, Label, update);
    connect(rows, &QAbstractItemModel::modelReset, Label, update);
    Update();
}

std::vector<std::string> HistorySpanLabel::SnapshotStamps() const
{
    // Gives one stamp per row of ListBox3, in list order; each row's text is converted to GBK
    // bytes before StampFromRowText reads it.
    std::vector<std::string> stamps;
    const QListWidget& list = *m_form.ListBox3;
    for (int i = 0; i < list.count(); ++i)
        stamps.push_back(StampFromRowText(QStringToGbk(list.item(i)->text())));
    return stamps;
}

void HistorySpanLabel::Update()
{
    const HistorySpanText text = DescribeHistorySpan(m_form.Edit1->text().toStdString(), m_form.Edit2->text().toStdString(),
                                                     SnapshotStamps(), !m_form.SnapshotDir.empty());
    QStringList lines;
    // Empty coverage or existing lines are left out, so no blank line separates the lines that
    // remain.
    for (const std::string& line : {text.coverage, text.existing}) {
        if (!line.empty())
            lines << Html(line);
    }
    if (!text.warning.empty())
        lines << QStringLiteral("<span style=\"color:%1\">%2</span>").arg(QLatin1String(kWarningColour), Html(text.warning));
    Label->setText(lines.join(QStringLiteral("<br>")));
    // The fields carry the same text as a tooltip, for windows too narrow to show the label.
    const QString tip = QString::fromUtf8(text.coverage + "\n" + text.existing + "\n" + text.warning).trimmed();
    // The tip is trimmed so that an empty first or last part leaves no line feed at its ends.
    for (QWidget* widget : {static_cast<QWidget*>(Label), static_cast<QWidget*>(m_form.Edit1), static_cast<QWidget*>(m_form.Edit2)})
        widget->setToolTip(tip);
    PlaceBesideLabel9();
}

void HistorySpanLabel::StopWatching()
{
    m_form.Label9->removeEventFilter(this);
    m_form.GroupBox1->removeEventFilter(this);
    for (QObject* sender : {static_cast<QObject*>(m_form.Edit1), static_cast<QObject*>(m_form.Edit2),
                            static_cast<QObject*>(m_form.ListBox2), static_cast<QObject*>(m_form.ListBox3->model())})
        QObject::disconnect(sender, nullptr, Label, nullptr);
}

void HistorySpanLabel::PlaceBesideLabel9()
{
    Label->adjustSize();
    // Worked example: with Label9's right edge at x 300, the label's left edge goes to 300 + 1 +
    // 16 = 317, because right() is the last pixel inside Label9.
    Label->move(m_form.Label9->geometry().right() + 1 + kGapAfterLabel9, kTop);
    // A label cut off by the group box's edge would mislead; then only the tooltips tell.
    Label->setVisible(Label->geometry().right() < m_form.GroupBox1->width() - kGapAfterLabel9 / 2);
}

bool HistorySpanLabel::eventFilter(QObject* watched, QEvent* event)
{
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (moved && (watched == m_form.Label9 || watched == m_form.GroupBox1))
        PlaceBesideLabel9();
    // Returning false lets Label9 and the group box still handle every event themselves.
    return false;
}

} // namespace wenlocke
