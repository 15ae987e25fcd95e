// The window's edit actions and the view's context menu.
#include "app/main_window.h"

#include "app/comparison_display.h"

#include "app/main_window_texts.h"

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
    actionList = new ActionList(this, [this](const std::function<void()>& body) { RunHandler(body); });
    copyAction = MakeAction<TrvActionCopy>(this, window_text::kActionCopy, Qt::CTRL | Qt::Key_C);
    copyAction->ImageIndex = 8;
    selectAllAction = MakeAction<TrvActionSelectAll>(this, window_text::kActionSelectAll, Qt::CTRL | Qt::Key_A);
    actionList->Add(copyAction);
    actionList->Add(selectAllAction);
    snapshotView->SetListeners([this] { actionList->UpdateForFocus(); },
                              [this](const std::string& message) { m_messages->ShowError(ErrorBoxText(QString::fromStdString(message))); });
    actionList->UpdateForFocus();
}

void MainWindow::CreatePopupMenu()
{
    viewMenu = new QMenu(this);
    selectAllEntry = MakeMenuEntry(viewMenu, window_text::kMenuSelectAll, selectAllAction);
    copyEntry = MakeMenuEntry(viewMenu, window_text::kMenuCopy, copyAction);
    // The entries act on the side the menu was opened on (the left one of a comparison side by side).
    m_menuView = snapshotView->Widget();
    connect(selectAllEntry, &QAction::triggered, this, [this] { actionList->Execute(*selectAllAction, m_menuView); });
    connect(copyEntry, &QAction::triggered, this, [this] { actionList->Execute(*copyAction, m_menuView); });
    connect(viewMenu, &QMenu::aboutToShow, this, [this] { actionList->Update(m_menuView); });
    snapshotView->SetPopupListener([this](const QPoint& at) { ShowViewMenu(at); });
    for (QListWidget* list : {groupList, notebookList, snapshotList})
        list->installEventFilter(this);
}

void MainWindow::ShowViewMenu(const QPoint& at)
{
    QWidget* older = snapshotView->Comparisons().OlderSideWidget();
    m_menuView = older && older->hasFocus() ? older : snapshotView->Widget();
    m_menuView->setFocus(Qt::PopupFocusReason);
    viewMenu->popup(at);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool list = watched == groupList || watched == notebookList || watched == snapshotList;
    if (list && event->type() == QEvent::KeyPress && IsCopyKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (FilterSnapshotListEvent(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace wenlocke
