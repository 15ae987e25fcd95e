// The viewer's window as assistive tools see it through Qt's accessibility bridge: a read-only
// multi-line text whose text, length and selection come from the control's text access. It is
// made by a factory that VellumWidget installs, so that every viewer gets it. The view cannot
// be edited, so no editable-text interface is offered.
#pragma once

#include "vellum/control/text_access.h"

#include <QAccessibleWidget>

namespace vellum {

class VellumWidget;

class VellumAccessible : public QAccessibleWidget, public QAccessibleTextInterface, private TextAccessListener {
public:
    explicit VellumAccessible(VellumWidget* widget);
    ~VellumAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    // QAccessibleTextInterface: one selection, positions in UTF-16 code units of the text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    // The active end of the selection (the view has no caret of its own yet).
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    // Screen coordinates.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    void TextReplaced(std::u16string_view oldText) override;
    void SelectionMoved() override;
    VellumWidget& Widget() const;
    TextAccess& Access() const;
    // The box of the character at OFFSET in document coordinates; empty when there is none.
    QRect DocumentRect(int offset) const;

    VellumWidget* m_widget;
    TextAccess& m_access;
};

// Installs the factory (once per process).
void InstallVellumAccessibleFactory();

// Events are made only while an accessibility bridge listens (QAccessible::isActive()). A
// platform without a bridge (the offscreen one of the tests) can name SINK to receive them
// instead; null goes back to Qt's delivery.
void SetAccessibleEventSink(void (*sink)(QAccessibleEvent* event));

} // namespace vellum
