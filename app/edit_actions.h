// The window's Copy and Select All actions and the action list that holds them. An action
// answers three questions for a candidate target (the focused widget when a shortcut is pressed
// or the menu opens): whether it handles it, what its enabled state is for it, and how to carry
// it out on it. The target is the action's Control if set, else the library's default control,
// else the candidate; from there the parents are walked up to the snapshot view (Qt's focus may
// sit on the view's viewport). Copy also takes a standard edit box, or the edit part of an
// editable drop-down.
//
// Qt has no update pass: the action list updates every action when the focus moves, when the
// view's selection changes and before the view's menu opens. A disabled action lets its key go
// on to the focused widget, so edit boxes copy and select all themselves.
#pragma once

#include <QAction>
#include <QPointer>

#include <functional>
#include <vector>

class QLineEdit;

namespace wenlocke {

class SnapshotView;

// The action library's settings, one set per program.
struct RvActionSettings {
    QPointer<QWidget> DefaultControl; // the target of actions without Control; none here
    bool EnableAll = true;            // off disables every action
};
RvActionSettings& ActionLibrary();

// What an action resolved a candidate to.
struct ActionTarget {
    SnapshotView* view = nullptr;
    QLineEdit* edit = nullptr; // a standard edit box, or a drop-down's edit part
};

class TrvCustomAction : public QAction {
public:
    using QAction::QAction;
    bool Disabled = false; // always disabled when set
    QString Category;
    int ImageIndex = -1;   // the window has no image list, so no image shows

    virtual bool HandlesTarget(QWidget* target) const = 0;
    virtual void UpdateTarget(QWidget* target) = 0;
    virtual void ExecuteTarget(QWidget* target) = 0;

protected:
    bool Allowed() const { return ActionLibrary().EnableAll && !Disabled; }
};

class TrvAction : public TrvCustomAction {
public:
    using TrvCustomAction::TrvCustomAction;
    // The fixed target (a view's widget); cleared by Qt when that widget is destroyed.
    QPointer<QWidget> Control;

protected:
    // The view the target resolves to; null when it is not inside one.
    SnapshotView* ResolveView(QWidget* candidate) const;
    QWidget* ResolveWidget(QWidget* candidate) const;
};

class TrvCustomEditAction : public TrvAction {
public:
    using TrvAction::TrvAction;

protected:
    ActionTarget ResolveTarget(QWidget* candidate) const;
};

class TrvActionCopy : public TrvCustomEditAction {
public:
    using TrvCustomEditAction::TrvCustomEditAction;
    bool HandlesTarget(QWidget* target) const override;
    // Enabled when the target has a selection.
    void UpdateTarget(QWidget* target) override;
    // An edit box copies its selected text itself; a view copies its selection.
    void ExecuteTarget(QWidget* target) override;
};

class TrvActionSelectAll : public TrvAction {
public:
    using TrvAction::TrvAction;
    bool HandlesTarget(QWidget* target) const override;
    // Enabled whatever the document holds.
    void UpdateTarget(QWidget* target) override;
    // Selects the whole document, gives the view the focus and repaints it.
    void ExecuteTarget(QWidget* target) override;
};

// The window's action list: its actions are window-wide shortcuts of WINDOW.
class ActionList : public QObject {
public:
    // RUN carries out an action's work and shows an error that escapes it.
    ActionList(QWidget* window, std::function<void(const std::function<void()>&)> run);

    void Add(TrvCustomAction* action);
    // Each action updates against CANDIDATE, or is disabled when it does not handle it.
    void Update(QWidget* candidate);
    void UpdateForFocus();
    // Carries ACTION out on CANDIDATE, when it handles it.
    void Execute(TrvCustomAction& action, QWidget* candidate);

private:
    QWidget* m_window;
    std::function<void(const std::function<void()>&)> m_run;
    std::vector<TrvCustomAction*> m_actions;
};

} // namespace wenlocke
