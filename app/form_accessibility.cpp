/*
 * Gives the main window's controls the names a screen reader speaks, and has every TForm1
 * described as a window through a factory registered once per process.
 */
#include "app/form_accessibility.h"

#include "app/form_texts.h"
#include "app/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace wenlocke {
namespace {

QAccessibleInterface* MakeFormAccessible(const QString&, QObject* object)
{
    // Any object other than a TForm1 gets null, leaving it to Qt's other factories.
    auto* form = qobject_cast<TForm1*>(object);
    return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

void NameField(QLineEdit* field, QLabel* label)
{
    // The buddy lets the label's mnemonic move focus to the field. The name copies the label's
    // text as it is now, so later changes to the label are not followed.
    label->setBuddy(field);
    field->setAccessibleName(label->text());
}

} // namespace

void NameFormControls(TForm1& form)
{
    form.listbox1->setAccessibleName(QString::fromUtf16(form_text::kListBox1Name));
    form.ListBox2->setAccessibleName(QString::fromUtf16(form_text::kListBox2Name));
    form.ListBox3->setAccessibleName(QString::fromUtf16(form_text::kListBox3Name));
    NameField(form.Edit1, form.Label5);
    NameField(form.Edit2, form.Label6);
    form.VellumEdit1->Widget()->setAccessibleName(ViewAccessibleName(form.Label3->text()));
}

QString ViewAccessibleName(const QString& label3Text)
{
    return label3Text.isEmpty() ? QString::fromUtf16(form_text::kEmptyViewName) : label3Text;
}

void InstallFormAccessibleFactory()
{
    static const bool installed = [] {
        // A function-local static runs its initializer once, so repeated calls register the
        // factory only once.
        QAccessible::installFactory(MakeFormAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace wenlocke
