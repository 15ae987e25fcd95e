/*
 * Turns the text selected in the snapshot view into a search text and starts the history search
 * for it from a menu action. SelectedText reads the selection as UTF-16, SelectionSearchText cuts
 * it to one trimmed line of at most kSelectionSearchLength characters, and the action calls
 * SearchFor only when that text is not empty.
 */
#include "app/search/selection_history.h"

#include "app/search/history_search.h"
#include "app/view/snapshot_view.h"
#include "vellum/export/text_writer.h"
#include "vellum/layout/custom_rv_formatted_data.h"

#include <QMenu>
#include <QRegularExpression>

namespace wenlocke {
namespace {

QString SelectedText(SnapshotView& view)
{
    vellum::TCustomRVFormattedData* document = view.FindDocument();
    // No document or no selection gives an empty text, which the action then ignores.
    if (!document || !view.SelectionExists())
        return {};
    const vellum::TRVRawByteString bytes = vellum::GetSelectionText(*document, true);
    // The bytes are read as UTF-16 code units, two bytes each.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), qsizetype(bytes.size() / 2));
}

} // namespace

QString SelectionSearchText(const QString& selection)
{
    QString text = selection.trimmed();
    // Only the first line is kept; for example "abc\r\ndef" becomes "abc".
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (lineEnd >= 0)
        text.truncate(lineEnd);
    // A surrogate pair is not cut in two.
    int length = std::min<int>(int(text.size()), kSelectionSearchLength);
    // For example, with 201 code units and a high surrogate at position 200, length drops to 199
    // so the pair stays whole.
    if (length < text.size() && text[length - 1].isHighSurrogate())
        --length;
    return text.left(length).trimmed();
}

QAction* AddSelectionHistoryAction(QWidget& window, QMenu& viewMenu, const QAction* after, SnapshotView& view,
                                   HistorySearch& search)
{
    auto* action = new QAction(QStringLiteral("查找这段文字的历史"), &window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    // Beside the other entry about the snapshot's history, 与上一个版本比较.
    const QList<QAction*> entries = viewMenu.actions();
    const qsizetype at = entries.indexOf(const_cast<QAction*>(after));
    // The action goes before the entry after AFTER; when AFTER is absent or last, nullptr appends
    // it at the end.
    viewMenu.insertAction(at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr, action);
    QObject::connect(action, &QAction::triggered, &search, [&view, &search] {
        const QString text = SelectionSearchText(SelectedText(view));
        if (!text.isEmpty())
            search.SearchFor(text);
    });
    // The enabled state is set each time the menu opens, from whether the view has a selection
    // then.
    QObject::connect(&viewMenu, &QMenu::aboutToShow, action,
                     [&view, action] { action->setEnabled(view.SelectionExists()); });
    return action;
}

} // namespace wenlocke
