/*
 * Gives screen readers names and roles for the main window. NameWindowControls names the lists,
 * the two fields after their labels and the view after the status text (through
 * ViewAccessibleName); InstallFormAccessibleFactory makes every MainWindow report the Window role.
 */
#include "app/main_window_accessibility.h"

#include "app/main_window_texts.h"
#include "app/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace wenlocke {
namespace {

QAccessibleInterface* MakeWindowAccessible(const QString&, QObject* object)
{
    auto* window = qobject_cast<MainWindow*>(object);
    // Returning nullptr for any other object lets Qt ask other factories or use its default
    // interface.
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

void NameField(QLineEdit* field, QLabel* label)
{
    // The buddy also lets the label's mnemonic move focus to the field.
    label->setBuddy(field);
    field->setAccessibleName(label->text());
}

} // namespace

void NameWindowControls(const MainWindowParts& parts)
{
    parts.groupList->setAccessibleName(QString::fromUtf16(window_text::kGroupListName));
    parts.notebookList->setAccessibleName(QString::fromUtf16(window_text::kNotebookListName));
    parts.snapshotList->setAccessibleName(QString::fromUtf16(window_text::kSnapshotListName));
    NameField(parts.intervalEdit, parts.intervalLabel);
    NameField(parts.countEdit, parts.intervalUnitLabel);
    parts.snapshotView->Widget()->setAccessibleName(ViewAccessibleName(parts.statusLabel->text()));
}

QString ViewAccessibleName(const QString& statusText)
{
    return statusText.isEmpty() ? QString::fromUtf16(window_text::kEmptyViewName) : statusText;
}

void InstallFormAccessibleFactory()
{
    // A function-local static runs its initializer once, so repeated calls never install the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(MakeWindowAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace wenlocke
