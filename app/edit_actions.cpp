/*
 * Resolves each action's target and carries out Copy and Select All on it, while the action list
 * keeps every action's enabled state in step with the focus. ResolveWidget picks the fixed
 * Control, then the library default, then the candidate. ResolveView walks up from that widget,
 * and ResolveTarget falls back to an edit box only when no view is found. The list calls
 * HandlesTarget first and disables an action that does not handle the target. It calls
 * UpdateTarget or ExecuteTarget only when HandlesTarget passes, and after each run it updates
 * again for the focus.
 */
#include "app/edit_actions.h"

#include "app/view/snapshot_view.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace wenlocke {
namespace {

// A standard edit box, or the edit part of a drop-down that has one.
QLineEdit* EditBoxOf(QWidget* widget)
{
    // qobject_cast gives null for a null widget, so a null candidate falls through to the final
    // nullptr.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    // A drop-down that is not editable has no line edit, so lineEdit() returns null and Copy does
    // not handle it.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

RvActionSettings& ActionLibrary()
{
    // A function-local static, made on the first call and shared by every action for the rest of
    // the program.
    static RvActionSettings settings;
    return settings;
}

QWidget* TrvAction::ResolveWidget(QWidget* candidate) const
{
    // Control is a QPointer, so a destroyed widget reads as null here and the lookup moves on to
    // the default control.
    if (Control)
        return Control;
    if (ActionLibrary().DefaultControl)
        return ActionLibrary().DefaultControl;
    return candidate;
}

SnapshotView* TrvAction::ResolveView(QWidget* candidate) const
{
    // The nearest attached view up the parent chain wins, so focus on a child such as the viewport
    // still finds its view.
    for (QWidget* widget = ResolveWidget(candidate); widget; widget = widget->parentWidget())
        if (SnapshotView* view = AttachedSnapshotView(widget))
            return view;
    return nullptr;
}

ActionTarget TrvCustomEditAction::ResolveTarget(QWidget* candidate) const
{
    ActionTarget target;
    target.view = ResolveView(candidate);
    // The edit box is looked up only when no view was found, so at most one member is set, and a
    // box inside a view counts as the view.
    if (!target.view)
        target.edit = EditBoxOf(ResolveWidget(candidate));
    return target;
}

// ---- Copy --------------------------------------------------------------------------------------

bool TrvActionCopy::HandlesTarget(QWidget* target) const
{
    const ActionTarget resolved = ResolveTarget(target);
    return resolved.view || resolved.edit;
}

void TrvActionCopy::UpdateTarget(QWidget* target)
{
    const ActionTarget resolved = ResolveTarget(target);
    bool selected = false;
    if (resolved.view)
        selected = resolved.view->SelectionExists();
    else if (resolved.edit)
        selected = resolved.edit->hasSelectedText();
    // Allowed() gates the selection too, so EnableAll off or Disabled keeps Copy off even when
    // text is selected.
    setEnabled(Allowed() && selected);
}

void TrvActionCopy::ExecuteTarget(QWidget* target)
{
    const ActionTarget resolved = ResolveTarget(target);
    if (resolved.view)
        resolved.view->CopySelection();
    else if (resolved.edit)
        resolved.edit->copy();
}

// ---- Select All --------------------------------------------------------------------------------

bool TrvActionSelectAll::HandlesTarget(QWidget* target) const
{
    // Only views count here: over a bare edit box Select All is disabled, so the box gets the key
    // itself.
    return ResolveView(target) != nullptr;
}

void TrvActionSelectAll::UpdateTarget(QWidget* target)
{
    setEnabled(Allowed());
}

void TrvActionSelectAll::ExecuteTarget(QWidget* target)
{
    SnapshotView* view = ResolveView(target);
    if (!view)
        return;
    view->SelectAll();
    // Moving focus to the view's widget lets later keys go to the view that now holds the
    // selection.
    view->Widget()->setFocus(Qt::OtherFocusReason);
    view->Widget()->update();
}

// ---- The action list ---------------------------------------------------------------------------

ActionList::ActionList(QWidget* window, std::function<void(const std::function<void()>&)> run)
    : QObject(window), m_window(window), m_run(std::move(run))
{
    // Every focus change reruns Update against the newly focused widget.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateForFocus(); });
}

void ActionList::Add(TrvCustomAction* action)
{
    m_actions.push_back(action);
    // WindowShortcut makes the key fire anywhere in the window, not only while the action's widget
    // has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    // The candidate is whatever widget holds the focus at the moment the action triggers.
    connect(action, &QAction::triggered, this, [this, action] { Execute(*action, QApplication::focusWidget()); });
}

void ActionList::Update(QWidget* candidate)
{
    for (TrvCustomAction* action : m_actions) {
        if (action->HandlesTarget(candidate))
            action->UpdateTarget(candidate);
        else
            action->setEnabled(false);
    }
}

void ActionList::UpdateForFocus()
{
    Update(QApplication::focusWidget());
}

void ActionList::Execute(TrvCustomAction& action, QWidget* candidate)
{
    if (!action.HandlesTarget(candidate))
        return;
    // The lambda captures by reference, so RUN must call it before it returns; any error the work
    // raises is left to RUN to show.
    m_run([&] { action.ExecuteTarget(candidate); });
    // The work may change the selection or focus, so every action is updated again afterwards.
    UpdateForFocus();
}

} // namespace wenlocke
