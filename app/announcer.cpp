/*
 * Speaks sentences by setting them as the focused widget's accessible description, and remembers
 * the description it replaced. m_target is the single widget whose description is borrowed; focus
 * leaving it, or a Say to another widget, puts the remembered description back.
 */
#include "app/announcer.h"

#include <QApplication>
#include <QWidget>

namespace wenlocke {

Announcer::Announcer(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) { FocusLeft(old); });
}

void Announcer::Say(const QString& sentence)
{
    // Kept even when nothing has the focus, so LastSaid still reports it.
    m_last = sentence;
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    if (focused != m_target) {
        Restore();
        m_target = focused;
        // Remembered once per target, so repeated sentences never replace the widget's own
        // description.
        m_ownDescription = focused->accessibleDescription();
    }
    // The same sentence again (review coming round to the one change) is still a change heard.
    if (focused->accessibleDescription() == sentence)
        focused->setAccessibleDescription(QString());
    focused->setAccessibleDescription(sentence);
}

void Announcer::FocusLeft(QWidget* old)
{
    if (old && old == m_target)
        Restore();
}

void Announcer::Restore()
{
    // A destroyed target reads as null through QPointer and is skipped.
    if (m_target)
        m_target->setAccessibleDescription(m_ownDescription);
    m_target = nullptr;
    m_ownDescription.clear();
}

} // namespace wenlocke
