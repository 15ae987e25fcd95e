/*
 * Answers Qt's accessibility queries for a VellumWidget, which Qt gets through the factory
 * installed here. Text, length and selection come from the control's text access. Character boxes
 * and hit tests go through the control's formatted data, turning document coordinates into client,
 * device and then global ones, or back again. Lines and words are answered by SpanAt and SpanText,
 * and other boundaries by Qt's own defaults. The interface becomes the text access's listener
 * while it lives, and it turns change notices into Qt events only while someone listens.
 */
#include "vellum/control/qt/vellum_accessible.h"

#include "vellum/control/qt/vellum_widget.h"

#include <QAccessible>

namespace vellum {
namespace {

// The view's text is UTF-16, so QString offsets equal the text access's positions one for one.
QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// When set, the sink takes events in place of Qt's delivery, and it makes Listening true even
// without an active bridge.
void (*g_eventSink)(QAccessibleEvent*) = nullptr;

bool Listening()
{
    return g_eventSink || QAccessible::isActive();
}

void Deliver(QAccessibleEvent& event)
{
    if (g_eventSink)
        g_eventSink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

// What the text interface answers where there is no such unit.
constexpr TextSpan kNoSpan{-1, -1};

// The view answers lines and words itself; other units Qt finds in the text.
bool OwnBoundary(QAccessible::TextBoundaryType boundaryType)
{
    return boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::WordBoundary;
}

// Qt asks each installed factory for every object; a null answer for anything but a VellumWidget
// leaves that object to other factories.
QAccessibleInterface* MakeVellumAccessible(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<VellumWidget*>(object);
    return widget ? new VellumAccessible(widget) : nullptr;
}

} // namespace

VellumAccessible::VellumAccessible(VellumWidget* widget)
    : QAccessibleWidget(widget, QAccessible::EditableText), m_widget(widget),
      m_access(widget->Control().GetTextAccess())
{
    // From here on, TextReplaced, SelectionMoved and CaretMoved are called on this object; the
    // destructor clears the listener because the text access outlives the interface.
    m_access.SetListener(this);
}

VellumAccessible::~VellumAccessible()
{
    // Qt deletes the interface as the widget goes, when widget() is already null; the control,
    // and with it the text access, outlives the widget.
    m_access.SetListener(nullptr);
}

VellumWidget& VellumAccessible::Widget() const
{
    return *m_widget;
}

TextAccess& VellumAccessible::Access() const
{
    return m_access;
}

void* VellumAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is a second base class, so the static_cast moves the pointer to that
    // subobject; returning this unconverted would give Qt the wrong address.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State VellumAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Reported read-only even though the role is EditableText.
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString VellumAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return ToQString(Access().Text());
    return QAccessibleWidget::text(type);
}

void VellumAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const TextSelection selected = Access().Selection();
    // Only index 0 can exist; any other index, or no selection, gives 0, 0.
    const bool exists = selectionIndex == 0 && selected.Exists();
    *startOffset = exists ? selected.start : 0;
    *endOffset = exists ? selected.end : 0;
}

int VellumAccessible::selectionCount() const
{
    return Access().Selection().Exists() ? 1 : 0;
}

void VellumAccessible::addSelection(int startOffset, int endOffset)
{
    // The view has one selection: a new one replaces it.
    Access().SetSelection(startOffset, endOffset);
}

void VellumAccessible::removeSelection(int selectionIndex)
{
    // -1, -1 clears the only selection; other indexes are ignored.
    if (selectionIndex == 0)
        Access().SetSelection(-1, -1);
}

void VellumAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Access().SetSelection(startOffset, endOffset);
}

int VellumAccessible::cursorPosition() const
{
    // The active end may be negative when nothing was ever selected, so it is clamped to 0.
    return std::max(Access().Selection().active, 0);
}

void VellumAccessible::setCursorPosition(int position)
{
    // Without a caret, the cursor is an empty selection at the position.
    Access().SetSelection(std::max(position, 0), std::max(position, 0));
}

QString VellumAccessible::text(int startOffset, int endOffset) const
{
    return ToQString(Access().TextRange(startOffset, endOffset));
}

int VellumAccessible::characterCount() const
{
    return Access().Length();
}

QRect VellumAccessible::DocumentRect(int offset) const
{
    TCustomRVFormattedData& data = Widget().Control().RVData();
    // Finds the draw item holding the character and the offset inside it; an invalid position
    // gives a null rectangle.
    const DrawPosition at = Access().DrawPositionOfChar(offset);
    if (!at.Valid())
        return {};
    const TRVDrawLineInfo& piece = data.DrawItems()[at.drawItemNo];
    const int32_t left = data.OffsetToX(at.drawItemNo, at.offset);
    const int32_t right = data.OffsetToX(at.drawItemNo, at.offset + 1);
    // QRect from two points is inclusive, hence the - 1. For example, left 10 and right 18 give x
    // 10 to 17, width 8; max keeps a zero-width character at least one pixel wide.
    return QRect(QPoint(left, piece.Top), QPoint(std::max(left, right - 1), piece.Bottom() - 1));
}

QRect VellumAccessible::characterRect(int offset) const
{
    const QRect inDocument = DocumentRect(offset);
    if (inDocument.isNull())
        return {};
    const TCustomRVFormattedData& data = Widget().Control().RVData();
    // Subtracting the scroll positions gives client logical pixels, and ToDevice scales by the
    // zoom. For example, x 300 with a horizontal scroll of 100 at zoom 2 gives client x 400.
    const QRect client = Widget().ToDevice(inDocument.translated(-data.GetHScrollPos(), -data.GetVScrollPos()));
    return QRect(Widget().Viewport()->mapToGlobal(client.topLeft()), client.size());
}

int VellumAccessible::offsetAtPoint(const QPoint& point) const
{
    TCustomRVFormattedData& data = Widget().Control().RVData();
    // The reverse path: global to viewport, then device to logical, then adding the scroll
    // positions gives document coordinates for the hit test.
    const QPoint client = Widget().ToLogical(Widget().Viewport()->mapFromGlobal(QPointF(point)));
    const DrawPosition hit =
        data.HitTest(client.x() + data.GetHScrollPos(), client.y() + data.GetVScrollPos(), false);
    if (!hit.Valid())
        return -1;
    return Access().PositionOf(data.DrawToItemPosition(hit));
}

void VellumAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const QRect first = DocumentRect(startIndex);
    if (first.isNull())
        return;
    // The last character of the range is endIndex - 1; max makes an empty range use the first
    // character again.
    const QRect last = DocumentRect(std::max(startIndex, endIndex - 1));
    // If the last character has no box, only the first is scrolled into view.
    const QRect both = last.isNull() ? first : first.united(last);
    Widget().Control().RVData().ScrollIntoView(both.x(), both.y(), both.width(), both.height());
}

QString VellumAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // No text attributes are reported; the empty set holds for the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

TextSpan VellumAccessible::SpanAt(int offset, QAccessible::TextBoundaryType boundaryType, int step) const
{
    auto unitAt = [this, boundaryType](int pos) {
        return boundaryType == QAccessible::LineBoundary ? Access().LineAt(pos) : Access().WordAt(pos);
    };
    // Offset equal to the length is allowed: it is the end of the text.
    if (offset < 0 || offset > characterCount())
        return kNoSpan;
    const TextSpan at = unitAt(offset);
    // With lines [0,10) and [10,25) and offset 12, at is [10,25), and the line before is
    // LineAt(9), which is [0,10). The line after would need end 25 to be below the length, so it
    // gives none.
    if (step < 0)
        return at.start > 0 ? unitAt(at.start - 1) : kNoSpan;
    if (step > 0)
        return at.end < characterCount() ? unitAt(at.end) : kNoSpan;
    return at;
}

QString VellumAccessible::SpanText(TextSpan span, int* startOffset, int* endOffset) const
{
    *startOffset = span.start;
    *endOffset = span.end;
    // kNoSpan gives an empty text, since -1 is not below -1.
    return span.start < span.end ? ToQString(Access().TextRange(span.start, span.end)) : QString();
}

QString VellumAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const
{
    // Qt's defaults read the text through text() and characterCount().
    if (!OwnBoundary(boundaryType))
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    return SpanText(SpanAt(offset, boundaryType, 0), startOffset, endOffset);
}

QString VellumAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const
{
    if (!OwnBoundary(boundaryType))
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    return SpanText(SpanAt(offset, boundaryType, -1), startOffset, endOffset);
}

QString VellumAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const
{
    if (!OwnBoundary(boundaryType))
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    return SpanText(SpanAt(offset, boundaryType, 1), startOffset, endOffset);
}

void VellumAccessible::TextReplaced(std::u16string_view oldText)
{
    // The new document's caret is announced afresh.
    m_announcedCaret = -1;
    if (!Listening())
        return;
    // Reported as the whole old text replaced by the whole new one, from position 0.
    QAccessibleTextUpdateEvent event(m_widget, 0, ToQString(oldText), ToQString(Access().Text()));
    Deliver(event);
}

void VellumAccessible::SelectionMoved()
{
    if (!Listening())
        return;
    const TextSelection selected = Access().Selection();
    QAccessibleTextSelectionEvent event(m_widget, selected.Exists() ? selected.start : -1,
                                        selected.Exists() ? selected.end : -1);
    event.setCursorPosition(std::max(selected.active, 0));
    Deliver(event);
}

void VellumAccessible::CaretMoved()
{
    if (!Listening())
        return;
    const int caret = cursorPosition();
    // A caret that has not moved since the last announcement makes no event.
    if (caret == m_announcedCaret)
        return;
    m_announcedCaret = caret;
    QAccessibleTextCursorEvent event(m_widget, caret);
    Deliver(event);
}

void SetAccessibleEventSink(void (*sink)(QAccessibleEvent* event))
{
    g_eventSink = sink;
}

void InstallVellumAccessibleFactory()
{
    // A function-local static is initialized once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(MakeVellumAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace vellum
