// The window's edit actions and the view's context menu.
#include "app/main_window.h"

#include "app/form_texts.h"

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
    action->Category = Text(form_text::kActionCategory);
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

void TForm1::CreateActions()
{
    ActionList1 = new ActionList(this, [this](const std::function<void()>& body) { RunHandler(body); });
    rvActionCopy1 = MakeAction<TrvActionCopy>(this, form_text::kActionCopy, Qt::CTRL | Qt::Key_C);
    rvActionCopy1->ImageIndex = 8;
    rvActionSelectAll1 = MakeAction<TrvActionSelectAll>(this, form_text::kActionSelectAll, Qt::CTRL | Qt::Key_A);
    ActionList1->Add(rvActionCopy1);
    ActionList1->Add(rvActionSelectAll1);
    VellumEdit1->SetListeners([this] { ActionList1->UpdateForFocus(); },
                              [this](const std::string& message) { m_messages->ShowError(ErrorBoxText(QString::fromStdString(message))); });
    ActionList1->UpdateForFocus();
}

void TForm1::CreatePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    SelectAll1 = MakeMenuEntry(PopupMenu1, form_text::kMenuSelectAll, rvActionSelectAll1);
    Copy1 = MakeMenuEntry(PopupMenu1, form_text::kMenuCopy, rvActionCopy1);
    QWidget* view = VellumEdit1->Widget();
    connect(SelectAll1, &QAction::triggered, this, [this, view] { ActionList1->Execute(*rvActionSelectAll1, view); });
    connect(Copy1, &QAction::triggered, this, [this, view] { ActionList1->Execute(*rvActionCopy1, view); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this, view] { ActionList1->Update(view); });
    VellumEdit1->SetPopupListener([this](const QPoint& at) { ShowViewMenu(at); });
    for (QListWidget* list : {listbox1, ListBox2, ListBox3})
        list->installEventFilter(this);
}

void TForm1::ShowViewMenu(const QPoint& at)
{
    VellumEdit1->Widget()->setFocus(Qt::PopupFocusReason);
    PopupMenu1->popup(at);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const bool list = watched == listbox1 || watched == ListBox2 || watched == ListBox3;
    if (list && event->type() == QEvent::KeyPress && IsCopyKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace wenlocke
