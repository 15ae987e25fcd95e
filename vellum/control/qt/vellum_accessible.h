// The viewer's window as assistive tools see it through Qt's accessibility bridge: a read-only
// multi-line text whose text, length and selection come from the control's text access. Lines
// are the lines on screen and words the view's own words; the other units are Qt's. It is made
// by a factory that VellumWidget installs, so that every viewer gets it. The view cannot be
// edited, so no editable-text interface is offered. Its name is the widget's accessible name,
// which the window sets.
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
    // The caret: the active end of the selection (0 before anything was selected).
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    // Screen coordinates.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    // Line and word boundaries from the text access; others as Qt reads them from the text.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;

private:
    void TextReplaced(std::u16string_view oldText) override;
    void SelectionMoved() override;
    void CaretMoved() override;
    // For the two boundaries the view answers itself: the line or word at OFFSET (STEP 0), the
    // one before it (-1) or the one after it (1); none outside the text or past its ends.
    TextSpan SpanAt(int offset, QAccessible::TextBoundaryType boundaryType, int step) const;
    // SPAN's text with its ends (an empty text for an empty or absent span; absent is -1, -1).
    QString SpanText(TextSpan span, int* startOffset, int* endOffset) const;
    VellumWidget& Widget() const;
    TextAccess& Access() const;
    // The box of the character at OFFSET in document coordinates; empty when there is none.
    QRect DocumentRect(int offset) const;

    VellumWidget* m_widget;
    TextAccess& m_access;
    int m_announcedCaret = -1; // the caret position last announced; -1 for none
};

// Installs the factory (once per process).
void InstallVellumAccessibleFactory();

// Events are made only while an accessibility bridge listens (QAccessible::isActive()). A
// platform without a bridge (the offscreen one of the tests) can name SINK to receive them
// instead; null goes back to Qt's delivery.
void SetAccessibleEventSink(void (*sink)(QAccessibleEvent* event));

} // namespace vellum
