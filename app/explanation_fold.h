// On a low work area the two explanatory boxes fold to one line each, so that the view keeps most
// of the window's height: the settings box keeps only its row of fields, the other systems' box
// one line of its text cut short with "…", and a 说明 button beside it shows every explanation in
// full. Folded, each box's tooltip holds its full text too.
#pragma once

#include "app/main_window_texts.h"

#include <QObject>
#include <QString>

#include <utility>
#include <vector>

class QPushButton;
class QWidget;

namespace wenlocke {

class MessageSink;
struct MainWindowParts;

class ExplanationFold : public QObject {
public:
    // PARTS' boxes as they were made, unfolded; the 说明 button's text goes to MESSAGES.
    ExplanationFold(const MainWindowParts& parts, MessageSink& messages, QObject* parent);

    // Folds or unfolds the boxes, which the layout has placed and whose labels hold TEXTS.
    void Apply(bool folded, const ExplanatoryTexts& texts);
    bool Folded() const { return m_folded; }
    // Every explanation of both boxes, as the 说明 button shows it.
    QString FullText() const;

    QPushButton* Button = nullptr;

private:
    void FoldOtherSystemsLine();

    const MainWindowParts& m_parts;
    MessageSink& m_messages;
    ExplanatoryTexts m_texts;
    bool m_folded = false;
    // The settings row's fields and the top each has unfolded.
    std::vector<std::pair<QWidget*, int>> m_row;
};

} // namespace wenlocke
