/*
 * Builds the comparison label "旧：older  新：newer（state）" and fits it, or a plain label, into a
 * pixel width. FitComparisonLabel tries shorter forms in turn and elides only when none fits.
 * LabelCut then tells from the closing bracket whether the text shown was cut.
 */
#include "app/compare/comparison_label.h"

#include <QFontMetrics>

#include <algorithm>
#include <utility>

namespace wenlocke {
namespace {

QString Compose(const QString& older, const QString& newer, const QString& state)
{
    return QStringLiteral("旧：") + older + QStringLiteral("  新：") + newer + QStringLiteral("（") + state +
           QStringLiteral("）");
}

} // namespace

QString ComparisonLabelText(const ComparisonLabel& label)
{
    return Compose(label.older, label.newer, label.state);
}

namespace {

// The part of each name that tells the two apart: what both begin with up to a blank (the day
// of both saves) and what both end with from a blank are left out, an ellipsis in their place.
std::pair<QString, QString> DistinctParts(const QString& older, const QString& newer)
{
    const QString ellipsis(QChar(0x2026));
    qsizetype head = 0;
    while (head < older.size() && head < newer.size() && older[head] == newer[head])
        ++head;
    // Steps head back to just after the last blank of the common prefix, so a word is never split.
    // For "ab 12" and "ab 13" the prefix "ab 1" gives head 3. With no blank, head is 0.
    head = std::max<qsizetype>(0, older.left(head).lastIndexOf(QChar(' ')) + 1);
    qsizetype tail = 0;
    // The tail is limited to what lies past head, so the two never overlap.
    while (tail < older.size() - head && tail < newer.size() - head &&
           older[older.size() - 1 - tail] == newer[newer.size() - 1 - tail])
        ++tail;
    const qsizetype blank = older.right(tail).indexOf(QChar(' '));
    // Trims the tail to start at its first blank. For "A 1 x" and "A 2 x", head 2 and tail 2 give
    // "…1…" and "…2…".
    tail = blank < 0 ? 0 : tail - blank;
    const auto part = [&](const QString& name) {
        return (head > 0 ? ellipsis : QString()) + name.mid(head, name.size() - head - tail) +
               (tail > 0 ? ellipsis : QString());
    };
    return {part(older), part(newer)};
}

} // namespace

QString FitComparisonLabel(const ComparisonLabel& label, const QFontMetrics& metrics, int width)
{
    const auto [older, newer] = DistinctParts(label.older, label.newer);
    const QString states[] = {label.state, label.shortState.isEmpty() ? label.state : label.shortState};
    for (const QString& state : states) {
        // The order is: full names, then distinct parts with the full state, then both again with
        // the short state.
        for (const auto& names : {std::pair{label.older, label.newer}, std::pair{older, newer}}) {
            const QString text = Compose(names.first, names.second, state);
            if (metrics.horizontalAdvance(text) <= width)
                return text;
        }
    }
    // Elides from the right, which drops the closing bracket that LabelCut looks for.
    return metrics.elidedText(Compose(older, newer, states[1]), Qt::ElideRight, width);
}

bool LabelCut(const QString& shown)
{
    return !shown.endsWith(QStringLiteral("）"));
}

QString FitPlainLabel(const QString& text, const QFontMetrics& metrics, int width)
{
    // Eliding in the middle keeps both ends of the text.
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

} // namespace wenlocke
