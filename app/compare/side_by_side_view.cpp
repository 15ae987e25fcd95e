/*
 * Shows a comparison in two columns: the older snapshot in a read-only edit of its own on the
 * left, the newer one's existing widget on the right, and a gutter between them that draws each
 * unequal block as a band joining its stretch on the two sides. Attach records the aligned blocks
 * and splits the newer widget's rectangle, while the older side is attached one event-loop turn
 * later in AttachOlder, which also applies any change or offset asked for in the meantime. Once
 * hooked, scrolling or relayout on either side levels the other through MapAcross, with m_leveling
 * stopping the scroll it causes from levelling back. The band spans are cached against LayoutKey
 * and shared by the gutter and the gap lines painted over each side.
 */
#include "app/compare/side_by_side_view.h"

#include "app/main_window_texts.h"
#include "platform/canvas.h"
#include "vellum/compare/comparison_sides.h"
#include "vellum/style/rv_style.h"

#include <QApplication>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace wenlocke {

using namespace vellum;
using compare::BandSpan;
using compare::BlockKind;

namespace {

// Place caps this at an eighth of the whole width, so a narrow window gets a narrower gutter.
constexpr int kGutterWidth = 28;
// Size of the hidden older widget before Place gives it real geometry.
constexpr int kInitialWidth = 100;
constexpr int kInitialHeight = 40;
// The line across a side where the other side's stretch has nothing here.
constexpr int kGapLine = 2;

// How a band is drawn: a pale fill, a darker outline and a hatching of its own.
struct BandLook {
    QColor fill;
    QColor ink;
    Qt::BrushStyle hatch;
};

enum class BandShape { Inserted, Deleted, Replaced, Moved };

// Moved is tested first, so a moved block keeps its shape even when one stretch is empty.
// Otherwise an empty older stretch (oldTop 120, oldBottom 120) makes it Inserted, an empty newer
// stretch Deleted, and two non-empty stretches Replaced.
BandShape ShapeOf(const BandSpan& span)
{
    if (span.kind == BlockKind::Moved)
        return BandShape::Moved;
    if (span.oldTop == span.oldBottom)
        return BandShape::Inserted;
    if (span.newTop == span.newBottom)
        return BandShape::Deleted;
    return BandShape::Replaced;
}

// Replaced breaks out of the switch and takes the return after it.
BandLook LookOf(BandShape shape)
{
    switch (shape) {
    case BandShape::Inserted: return {QColor(0xC8, 0xF0, 0xC8), QColor(0x00, 0x70, 0x00), Qt::FDiagPattern};
    case BandShape::Deleted: return {QColor(0xF8, 0xD0, 0xD0), QColor(0xC0, 0x00, 0x00), Qt::BDiagPattern};
    case BandShape::Moved: return {QColor(0xEC, 0xE2, 0xF8), QColor(0x78, 0x3C, 0xA0), Qt::HorPattern};
    case BandShape::Replaced: break;
    }
    return {QColor(0xD4, 0xDE, 0xF4), QColor(0x20, 0x40, 0x90), Qt::DiagCrossPattern};
}

platform::Color ToColor(const QColor& color)
{
    // Packs red into the low byte, green into the next and blue into the third, so QColor(0xC0, 0,
    // 0) becomes 0x0000C0.
    return static_cast<platform::Color>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// Draws, across a side, a line where a band's stretch is empty on that side: what the other side
// has there would stand at this place.
void PaintGaps(const TCustomRVFormattedData& data, const std::vector<BandSpan>& spans, bool older,
               platform::Canvas& canvas)
{
    // The visible part of this side in document coordinates.
    const int32_t top = data.GetVScrollPos();
    const int32_t bottom = top + data.GetClientHeight();
    for (const BandSpan& span : spans) {
        if (span.kind == BlockKind::Equal)
            continue;
        const int32_t from = older ? span.oldTop : span.newTop;
        const int32_t to = older ? span.oldBottom : span.newBottom;
        // Only a stretch that is empty on this side gets a line, and only near the visible range;
        // the kGapLine margin keeps a line lying just past an edge partly drawn.
        if (from != to || from < top - kGapLine || from > bottom + kGapLine)
            continue;
        const int32_t y = from - top;
        // The vertical bounds are y - kGapLine/2 and y + kGapLine - kGapLine/2, so they lie
        // kGapLine apart even for an odd value; the colour is the band's outline colour.
        canvas.FillRect({0, y - kGapLine / 2, data.GetClientWidth(), y + kGapLine - kGapLine / 2},
                        ToColor(LookOf(ShapeOf(span)).ink));
    }
}

} // namespace

BandGutter::BandGutter(SideBySideView& sides, QWidget* parent) : QWidget(parent), m_sides(sides)
{
    setObjectName(QStringLiteral("bandGutter"));
    setAccessibleName(QString::fromUtf16(window_text::kBandGutterName));
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills the whole rectangle first, so nothing behind the gutter needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BandGutter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    for (const BandSpan& span : m_sides.Spans()) {
        if (span.kind == BlockKind::Equal)
            continue;
        // Each end of the band is taken from its own side's document position into gutter
        // coordinates, so the band slants when the two sides stand at different heights.
        const int lt = m_sides.GutterY(span.oldTop, true);
        const int lb = m_sides.GutterY(span.oldBottom, true);
        const int rt = m_sides.GutterY(span.newTop, false);
        const int rb = m_sides.GutterY(span.newBottom, false);
        // A band lying wholly above or below the gutter is skipped.
        if (std::max(lb, rb) < 0 || std::min(lt, rt) > height())
            continue;
        const BandLook look = LookOf(ShapeOf(span));
        // The left edge spans the older stretch, the right edge the newer one.
        const QPolygonF band({QPointF(0, lt), QPointF(w, rt), QPointF(w, rb), QPointF(0, lb)});
        painter.setPen(Qt::NoPen);
        // Filled twice: first the pale solid colour, then the hatching in the ink colour over it.
        painter.setBrush(look.fill);
        painter.drawPolygon(band);
        painter.setBrush(QBrush(look.ink, look.hatch));
        painter.drawPolygon(band);
        // The outline follows the band's edges; an empty end is a thick stroke of its own.
        painter.setPen(QPen(look.ink, 1.5));
        painter.drawLine(QPointF(0, lt), QPointF(w, rt));
        painter.drawLine(QPointF(0, lb), QPointF(w, rb));
        painter.setPen(QPen(look.ink, 3));
        // The 3-pixel end strokes are set in by half their width so they stay inside the gutter.
        painter.drawLine(QPointF(1.5, lt), QPointF(1.5, lb));
        painter.drawLine(QPointF(w - 1.5, rt), QPointF(w - 1.5, rb));
    }
}

void BandGutter::wheelEvent(QWheelEvent* event)
{
    // A wheel over the gutter scrolls the newer side, whose OnVScrolled hook then levels the older
    // side.
    if (VellumWidget* newer = m_sides.NewerWidget())
        QApplication::sendEvent(newer, event);
}

bool OlderSideView::SelectionExists()
{
    return m_edit.RVData().SelectionExists(false, true);
}

void OlderSideView::SetListeners(std::function<void()> selectionChanged, std::function<void(const std::string&)> error)
{
    // Wrapped to fit OnSelect's signature; an empty listener clears the handler.
    if (selectionChanged)
        m_edit.OnSelect = [selectionChanged](TCustomVellum&) { selectionChanged(); };
    else
        m_edit.OnSelect = nullptr;
    if (m_widget)
        m_widget->OnError = std::move(error);
}

void OlderSideView::SetPopupListener(std::function<void(const QPoint& at)> popup)
{
    if (m_widget)
        m_widget->OnPopupMenu = std::move(popup);
}

SideBySideView::SideBySideView(TVellumEdit& newer, VellumWidget& newerWidget)
    : m_newer(newer), m_newerWidget(&newerWidget), m_style(std::make_unique<TRVStyle>()),
      m_edit(std::make_unique<TVellumEdit>()), m_comparison(std::make_unique<ComparisonView>(*m_edit))
{
    m_edit->Name = "olderSideView";
    m_edit->SetReadOnly(true);
    m_edit->SetStyle(m_style.get());
    m_edit->SetDoInPaletteMode(rvpaCreateCopies);
    // Like the newer side, a big older side shows its first screens at once and the rest follows.
    m_edit->LayoutInSlices = true;
    // The older widget and the gutter share the newer widget's parent, so Place can split the
    // newer widget's rectangle among the three.
    QWidget* parent = newerWidget.parentWidget();
    m_widget = new VellumWidget(*m_edit, parent);
    m_widget->setObjectName(QStringLiteral("olderSideView"));
    m_widget->setAccessibleName(QString::fromUtf16(window_text::kOlderSideName));
    m_widget->resize(kInitialWidth, kInitialHeight);
    m_widget->hide();
    // Called after the edit is set up, with the widget still hidden until Attach shows it.
    m_edit->Loaded();
    m_gutter = new BandGutter(*this, parent);
    m_gutter->hide();
    m_actions = std::make_unique<OlderSideView>(*m_edit, *m_widget);
    AttachSnapshotView(*m_actions);
}

SideBySideView::~SideBySideView()
{
    // The newer edit outlives this view, so its hooks capturing this are cleared and its own paint
    // handler restored before anything is freed.
    UnhookScrolling();
    m_comparison.reset();
    m_edit->OnSelect = nullptr;
    delete m_gutter.data();
    VellumWidget* widget = m_widget.data();
    // The guarded pointer is cleared before the widget is deleted, so GutterY finds no widget
    // while deletion runs.
    m_widget.clear();
    if (widget)
        widget->OnPopupMenu = nullptr;
    delete widget;
}

void SideBySideView::Attach(TCustomRVData& document, TRVStyle& style, compare::SideDocument older,
                            std::vector<int32_t> newerLineItems, std::vector<compare::AlignedBlock> blocks)
{
    m_blocks = std::move(blocks);
    m_olderLineItems = std::move(older.lineItems);
    m_newerLineItems = std::move(newerLineItems);
    // Cleared with their key so the next Spans call rebuilds them from the new blocks.
    m_spans.clear();
    m_spansKey.clear();
    // The document and style are held by pointer until AttachOlder runs, so the caller must keep
    // them alive until then.
    m_pending = std::make_unique<PendingSide>(PendingSide{&document, &style, std::move(older.styles), std::move(older.changes)});
    m_pendingChange = -1;
    m_pendingOffset.reset();
    m_shown = true;
    m_widget->show();
    m_gutter->show();
    Place();
    // The left side is laid out once the right one has been painted, so that the window answers
    // between the two layouts.
    QTimer::singleShot(0, m_gutter.data(), [this] { AttachOlder(); });
}

void SideBySideView::AttachOlder()
{
    // Detach, or an earlier timer after a newer Attach, leaves nothing pending, and the call does
    // nothing.
    if (!m_pending || !m_shown)
        return;
    // Moved out first, so a call made during attaching finds nothing pending.
    const std::unique_ptr<PendingSide> side = std::move(m_pending);
    m_comparison->Attach(*side->document, *side->style, std::move(side->styles), std::move(side->changes));
    HookScrolling();
    // A pending offset wins over a pending change; with neither, the older side follows the newer
    // one.
    if (m_pendingOffset)
        ShowOlderOffset(*m_pendingOffset);
    else if (m_pendingChange >= 0)
        SelectChange(m_pendingChange);
    else
        Level(false);
    m_gutter->update();
}

void SideBySideView::Detach()
{
    if (!m_shown)
        return;
    m_pending.reset();
    UnhookScrolling();
    m_edit->ClearDocument();
    m_comparison->Detach();
    m_shown = false;
    m_widget->hide();
    m_gutter->hide();
    // The full rectangle is given back only when the newer widget still stands where Place put it;
    // a layout that moved it since keeps its own geometry.
    if (m_newerWidget && m_newerWidget->geometry() == m_kept && !m_whole.isNull())
        m_newerWidget->setGeometry(m_whole);
    m_kept = {};
    m_blocks.clear();
    m_spans.clear();
    m_spansKey.clear();
}

void SideBySideView::HookScrolling()
{
    m_hooked = true;
    m_edit->OnVScrolled = [this] { Scrolled(true); };
    m_newer.OnVScrolled = [this] { Scrolled(false); };
    // A side laid out again (or further) moves its paragraphs: the right side leads.
    // It is done once the layout is over, not from inside it.
    for (TVellumEdit* edit : {m_edit.get(), &m_newer})
        edit->OnResize = [this] { LevelLater(); };
    // The gaps are drawn over each side after its own marks.
    for (TVellumEdit* edit : {m_edit.get(), &m_newer}) {
        const bool older = edit == m_edit.get();
        // The handler already set is kept, called first, and given back by UnhookScrolling.
        auto marks = edit->OnPaint;
        m_marksPaint[older ? 0 : 1] = marks;
        edit->OnPaint = [this, edit, older, marks](TCustomVellum& view, platform::Canvas& canvas, bool prepaint) {
            if (marks)
                marks(view, canvas, prepaint);
            if (!prepaint)
                PaintGaps(edit->RVData(), Spans(), older, canvas);
        };
    }
}

void SideBySideView::UnhookScrolling()
{
    // Scroll and resize hooks are always cleared; the paint handlers are swapped back only when
    // HookScrolling saved them.
    for (TVellumEdit* edit : {m_edit.get(), &m_newer}) {
        edit->OnVScrolled = nullptr;
        edit->OnResize = nullptr;
    }
    if (!m_hooked)
        return;
    m_hooked = false;
    m_edit->OnPaint = std::move(m_marksPaint[0]);
    m_newer.OnPaint = std::move(m_marksPaint[1]);
}

void SideBySideView::LevelLater()
{
    // Many resizes during one layout post a single queued Level.
    if (m_levelPosted || !m_gutter)
        return;
    m_levelPosted = true;
    QMetaObject::invokeMethod(m_gutter.data(), [this] {
        m_levelPosted = false;
        Level(false);
    }, Qt::QueuedConnection);
}

void SideBySideView::Scrolled(bool older)
{
    // ScrollToY inside Level fires OnVScrolled again; those calls are ignored here.
    if (m_leveling)
        return;
    Level(older);
}

void SideBySideView::Level(bool fromOlder)
{
    if (!m_shown || m_leveling)
        return;
    TVellumRVData& from = fromOlder ? m_edit->RVData() : m_newer.RVData();
    TVellumRVData& to = fromOlder ? m_newer.RVData() : m_edit->RVData();
    // The middle of the leading side is mapped across and the other side is centred on it.
    const int32_t probe = from.GetVScrollPos() + from.GetClientHeight() / 2;
    const int32_t mapped = compare::MapAcross(Spans(), probe, fromOlder);
    const int32_t most = std::max(0, to.DocumentHeight() - to.GetClientHeight());
    // The other side scrolls by whole units: to the nearest, not the one above.
    const int32_t unit = std::max((fromOlder ? m_newer.VerticalUnit() : m_edit->VerticalUnit()), 1);
    // With mapped 1000, client height 400, most 3000 and unit 30: 1000 - 200 = 800, then (800 +
    // 15) / 30 * 30 = 810, the nearest unit rather than 780.
    const int32_t top = (std::clamp(mapped - to.GetClientHeight() / 2, 0, most) + unit / 2) / unit * unit;
    m_leveling = true;
    if (top != to.GetVScrollPos())
        to.ScrollToY(top);
    m_leveling = false;
    if (m_gutter)
        m_gutter->update();
}

std::vector<int64_t> SideBySideView::LayoutKey() const
{
    // Five values per side, older first; a change in any of them means the line tops may have
    // moved.
    std::vector<int64_t> key;
    for (const TVellumEdit* edit : {m_edit.get(), &m_newer}) {
        const TVellumRVData& data = edit->RVData();
        key.insert(key.end(), {static_cast<int64_t>(edit->DocumentGeneration()), data.DrawItems().Count(),
                               data.DocumentHeight(), data.GetClientWidth(), data.CountItems()});
    }
    return key;
}

const std::vector<BandSpan>& SideBySideView::Spans()
{
    if (!Ready()) {
        m_spans.clear();
        return m_spans;
    }
    std::vector<int64_t> key = LayoutKey();
    // The spans are rebuilt only when the layout key differs from the one they were built for.
    if (key != m_spansKey) {
        m_spans = compare::AlignedSpans(m_blocks, compare::LineTops(m_edit->RVData(), m_olderLineItems),
                                        compare::LineTops(m_newer.RVData(), m_newerLineItems));
        m_spansKey = std::move(key);
    }
    return m_spans;
}

int SideBySideView::GutterY(int32_t y, bool fromOlder) const
{
    VellumWidget* widget = fromOlder ? m_widget.data() : m_newerWidget.data();
    if (!widget || !m_gutter)
        return 0;
    const TVellumRVData& data = fromOlder ? m_edit->RVData() : m_newer.RVData();
    // The document y, less the scroll position, goes through the widget's device mapping and the
    // window into the gutter's coordinates; 0 comes back when either widget is gone.
    const QRect device = widget->ToDevice(QRect(0, y - data.GetVScrollPos(), 1, 1));
    const QPoint at = widget->Viewport()->mapTo(widget->window(), QPoint(0, device.top()));
    return m_gutter->mapFrom(widget->window(), at).y();
}

void SideBySideView::SelectChange(int index)
{
    if (!m_shown)
        return;
    // Before the older side is attached the index is only recorded; AttachOlder selects it.
    if (m_pending) {
        m_pendingChange = index;
        return;
    }
    // The selection scrolls both sides itself, so levelling is held off while it runs.
    m_leveling = true;
    m_comparison->SelectChange(index);
    m_leveling = false;
    if (m_gutter)
        m_gutter->update();
}

uint32_t SideBySideView::OlderTopOffset() const
{
    const TVellumRVData& data = m_edit->RVData();
    if (data.DrawItems().Count() == 0)
        return 0;
    // The first text with text at or below the top, as the right side's anchor is found.
    const int32_t first = data.DrawItemAtY(data.GetVScrollPos(), DrawItemSearch::AtOrBelow);
    int32_t itemNo = data.DrawItems()[first].ItemNo;
    // Non-text items and empty texts are skipped forward, stopping at the last item.
    while (itemNo + 1 < data.CountItems() && (data.ItemAt(itemNo)->StyleNo < 0 || data.ItemAt(itemNo)->Text.empty()))
        ++itemNo;
    return compare::ComparisonSides(data, {}).OffsetOfItem(compare::Side::Older, itemNo);
}

void SideBySideView::ShowOlderOffset(uint32_t offset)
{
    if (!m_shown)
        return;
    if (m_pending) {
        m_pendingOffset = offset;
        return;
    }
    m_pendingOffset.reset();
    TVellumRVData& data = m_edit->RVData();
    const int32_t itemNo = compare::ComparisonSides(data, {}).ItemAtOffset(compare::Side::Older, offset);
    // An offset that maps to no item leaves both sides where they are.
    if (itemNo < 0)
        return;
    // The draw position uses 1 for a text item and 0 for any other item.
    const DrawPosition at = data.ItemToDrawPosition({itemNo, data.ItemAt(itemNo)->StyleNo >= 0 ? 1 : 0});
    if (at.Valid())
        data.ScrollToY(data.DrawItems()[at.drawItemNo].Top);
    // The older side now leads and the newer one is levelled to it.
    Level(true);
    m_edit->RefreshEditors();
}

void SideBySideView::Place()
{
    if (!m_shown || !m_newerWidget)
        return;
    const QRect now = m_newerWidget->geometry();
    // The full rectangle is taken again only when the newer widget no longer has the geometry
    // Place gave it, so repeated calls do not keep shrinking it.
    if (now != m_kept)
        m_whole = now;
    const int gutter = std::min(kGutterWidth, m_whole.width() / 8);
    // For width 800: gutter 28, half 386, left takes x 0 to 385, the band 386 to 413, and the
    // right side the remaining 386; an odd pixel goes to the right side.
    const int half = (m_whole.width() - gutter) / 2;
    const QRect left(m_whole.left(), m_whole.top(), half, m_whole.height());
    const QRect band(left.right() + 1, m_whole.top(), gutter, m_whole.height());
    m_kept = QRect(band.right() + 1, m_whole.top(), m_whole.right() - band.right(), m_whole.height());
    m_widget->setGeometry(left);
    m_gutter->setGeometry(band);
    m_newerWidget->setGeometry(m_kept);
    m_gutter->update();
}

void SideBySideView::SetZoom(double zoom)
{
    m_widget->SetZoom(zoom);
}

void SideBySideView::SetDarkPage(bool dark)
{
    m_widget->SetDarkPage(dark);
}

void SideBySideView::SetListeners(std::function<void()> selectionChanged,
                                  std::function<void(const std::string&)> error)
{
    m_actions->SetListeners(std::move(selectionChanged), std::move(error));
}

void SideBySideView::SetPopupListener(std::function<void(const QPoint& at)> popup)
{
    m_actions->SetPopupListener(std::move(popup));
}

} // namespace wenlocke
