// Short sentences for screen readers: where review stands, what find found. Qt 6.4 has no
// announcement event, so a sentence becomes the accessible description of the control with the
// focus, whose change a screen reader speaks (where a web page would use a live region). The
// control gets its own description back once the focus leaves it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace wenlocke {

class Announcer : public QObject {
    Q_OBJECT
public:
    explicit Announcer(QObject* parent = nullptr);

    // Speaks SENTENCE through the focused control (nothing is heard while none has the focus).
    void Say(const QString& sentence);
    // The sentence said last.
    const QString& LastSaid() const { return m_last; }

private:
    void FocusLeft(QWidget* old);
    void Restore();

    QPointer<QWidget> m_target;
    QString m_ownDescription;
    QString m_last;
};

} // namespace wenlocke
