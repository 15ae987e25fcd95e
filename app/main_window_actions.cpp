// The window's edit actions and the view's context menu.
#include "app/main_window.h"

#include "app/compare/comparison_display.h"
#include "app/main_window_texts.h"
#include "app/rows/list_keys.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

namespace wenlocke {
namespace {

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

template <typename Action>
Action* MakeAction(QObject* parent, const char16_t* caption, QKeyCombination key)
{
    auto* action = new Action(Text(caption), parent);
    // Exactly this key: QKeySequence::Copy would add Ctrl+Insert and F16, which the view and
    // the lists answer themselves.
    action->setShortcut(QKeySequence(key));
    action->Category = Text(window_text::kActionCategory);
    return action;
}

// A menu entry with its own caption that shows ACTION's shortcut and follows its state. The
// entry has no live shortcut of its own: Qt drops shortcuts that two actions share.
QAction* MakeMenuEntry(QMenu* menu, const char16_t* caption, TrvCustomAction* action)
{
    QAction* entry = menu->addAction(Text(caption) + u'\t' + action->shortcut().toString(QKeySequence::NativeText));
    entry->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::changed, entry, [entry, action] { entry->setEnabled(action->isEnabled()); });
    return entry;
}

// The lists of the window copy nothing: Qt's item views would copy the current row.
bool IsCopyKey(const QKeyEvent& event)
{
    const auto key = event.keyCombination();
    return event.matches(QKeySequence::Copy) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_C) ||
           key == QKeyCombination(Qt::ControlModifier, Qt::Key_Insert);
}

} // namespace

void MainWindow::CreateActions()
{
    m_parts.actionList = new ActionList(this, [this](const std::function<void()>& body) { RunHandler(body); });
    m_parts.copyAction = MakeAction<TrvActionCopy>(this, window_text::kActionCopy, Qt::CTRL | Qt::Key_C);
    m_parts.copyAction->ImageIndex = 8;
    m_parts.selectAllAction = MakeAction<TrvActionSelectAll>(this, window_text::kActionSelectAll, Qt::CTRL | Qt::Key_A);
    m_parts.actionList->Add(m_parts.copyAction);
    m_parts.actionList->Add(m_parts.selectAllAction);
    m_parts.snapshotView->SetListeners([this] { m_parts.actionList->UpdateForFocus(); },
                              [this](const std::string& message) { m_messages->ShowError(ErrorBoxText(QString::fromStdString(message))); });
    m_parts.actionList->UpdateForFocus();
    // 退出 (Ctrl+Q) from any of the program's windows: the main window closes, which ends the
    // program as its title bar's close button does.
    m_parts.quitAction = new QAction(Text(window_text::kQuit), this);
    m_parts.quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_parts.quitAction->setShortcutContext(Qt::ApplicationShortcut);
    addAction(m_parts.quitAction);
    connect(m_parts.quitAction, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::CreatePopupMenu()
{
    m_parts.viewMenu = new QMenu(this);
    m_parts.selectAllEntry = MakeMenuEntry(m_parts.viewMenu, window_text::kMenuSelectAll, m_parts.selectAllAction);
    m_parts.copyEntry = MakeMenuEntry(m_parts.viewMenu, window_text::kMenuCopy, m_parts.copyAction);
    // The entries act on the side the menu was opened on (the left one of a comparison side by side).
    m_menuView = m_parts.snapshotView->Widget();
    connect(m_parts.selectAllEntry, &QAction::triggered, this, [this] { m_parts.actionList->Execute(*m_parts.selectAllAction, m_menuView); });
    connect(m_parts.copyEntry, &QAction::triggered, this, [this] { m_parts.actionList->Execute(*m_parts.copyAction, m_menuView); });
    connect(m_parts.viewMenu, &QMenu::aboutToShow, this, [this] { m_parts.actionList->Update(m_menuView); });
    m_parts.snapshotView->SetPopupListener([this](const QPoint& at) { ShowViewMenu(at); });
    for (QListWidget* list : {m_parts.groupList, m_parts.notebookList, m_parts.snapshotList})
        list->installEventFilter(this);
}

void MainWindow::ShowViewMenu(const QPoint& at)
{
    QWidget* older = m_parts.snapshotView->Comparisons().OlderSideWidget();
    m_menuView = older && older->hasFocus() ? older : m_parts.snapshotView->Widget();
    m_menuView->setFocus(Qt::PopupFocusReason);
    m_parts.viewMenu->popup(at);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool list = watched == m_parts.groupList || watched == m_parts.notebookList || watched == m_parts.snapshotList;
    if (list && event->type() == QEvent::KeyPress) {
        auto& rows = *static_cast<QListWidget*>(watched);
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (IsCopyKey(key) || OpenMenuForCurrentRow(rows, key))
            return true;
        if (watched == m_parts.snapshotList && MoveCurrentRowOnly(rows, key))
            return true;
    }
    if (FilterSnapshotListEvent(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace wenlocke
