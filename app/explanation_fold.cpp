/*
 * Folds and unfolds the two explanatory boxes. The constructor records the settings row's unfolded
 * tops and makes the hidden button. Apply hides or shows the explanations, moves the row relative
 * to those tops, and sets or clears the tooltips and accessible name. The texts Apply saves are
 * the ones the button shows through FullText, so the button reflects the last Apply.
 */
#include "app/explanation_fold.h"

#include "app/main_window_parts.h"
#include "app/message_sink.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

namespace wenlocke {
namespace {

// Folded, the settings row moves up into the place of the explanation above it.
constexpr int kFoldedRowShift = -25;
constexpr int kInset = 7;
constexpr int kButtonTop = 14;
constexpr int kButtonHeight = 22;
constexpr int kGapBeforeButton = 8;

} // namespace

ExplanationFold::ExplanationFold(const MainWindowParts& parts, MessageSink& messages, QObject* parent)
    : QObject(parent), m_parts(parts), m_messages(messages)
{
    // The tops are read once, here, so the parts must already sit at their unfolded places. Moving
    // from these tops rather than the current y keeps a second folded Apply from shifting the row
    // twice.
    for (QWidget* widget : std::initializer_list<QWidget*>{parts.intervalLabel, parts.intervalEdit, parts.intervalUnitLabel,
                                                          parts.countEdit, parts.countUnitLabel, parts.confirmButton})
        m_row.emplace_back(widget, widget->y());
    Button = new QPushButton(QStringLiteral("说明"), parts.otherSystemsBox);
    Button->setFont(parts.confirmButton->font());
    Button->setAccessibleDescription(QStringLiteral("显示两个说明框的全部文字"));
    Button->hide();
    // FullText is read at click time, so it shows the texts of the latest Apply.
    connect(Button, &QPushButton::clicked, this, [this] { m_messages.ShowMessage(FullText()); });
}

QString ExplanationFold::FullText() const
{
    // The history explanation and the capacity note take a line each, and a blank line comes
    // before the other systems' text.
    return m_texts.historyExplanation + u'\n' + m_texts.capacityNote + QStringLiteral("\n\n") + m_texts.otherSystems;
}

void ExplanationFold::Apply(bool folded, const ExplanatoryTexts& texts)
{
    m_texts = texts;
    m_folded = folded;
    m_parts.historyExplanation->setVisible(!folded);
    m_parts.capacityNote->setVisible(!folded);
    for (const auto& [widget, top] : m_row)
        widget->move(widget->x(), top + (folded ? kFoldedRowShift : 0));
    Button->setVisible(folded);
    m_parts.settingsBox->setToolTip(folded ? texts.historyExplanation + u'\n' + texts.capacityNote : QString());
    m_parts.otherSystemsBox->setToolTip(folded ? texts.otherSystems : QString());
    m_parts.otherSystemsText->setAccessibleName(folded ? texts.otherSystems : QString());
    if (folded)
        FoldOtherSystemsLine();
}

// The three lines as one, cut where the button begins.
void ExplanationFold::FoldOtherSystemsLine()
{
    QGroupBox& box = *m_parts.otherSystemsBox;
    const int buttonWidth = Button->sizeHint().width();
    // The button's place comes from the box's width at the time of folding; unfolding never moves
    // it.
    Button->setGeometry(box.width() - kInset - buttonWidth, kButtonTop, buttonWidth, kButtonHeight);
    QLabel& label = *m_parts.otherSystemsText;
    // The copy is needed because replace changes the string in place. Line breaks become
    // ideographic spaces, so the three lines read as one.
    const QString line = QString(m_texts.otherSystems).replace(u'\n', u'　');
    // The room between the label's left edge and the gap before the button, clamped so a narrow
    // box never gives a negative width.
    const int width = std::max(Button->x() - kGapBeforeButton - label.x(), 0);
    label.setText(QFontMetrics(label.font()).elidedText(line, Qt::ElideRight, width));
    // The label is resized to the cut text, so it does not run under the button.
    label.adjustSize();
}

} // namespace wenlocke
