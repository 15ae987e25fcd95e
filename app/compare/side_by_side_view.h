// A comparison shown side by side: the older snapshot in a second read-only view on the left, the
// newer one in the snapshot view on the right, and between them a narrow gutter whose bands join
// each changed stretch on the left to its counterpart on the right. Scrolling either side scrolls
// the other so that the paired paragraphs stand level, as merge tools do: the place compared runs
// from the top of the view at the document's start to its bottom at the end, and inside a changed
// block the other side moves in proportion to the two heights.
#pragma once

#include "app/view/snapshot_view.h"
#include "vellum/compare/side_documents.h"
#include "vellum/control/comparison_view.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace wenlocke {

class SideBySideView;

// The bands between the two sides: a band per changed block, drawn from its place on the left to
// its place on the right, with an outline and a hatching of its own kind, so that the bands read
// without their colours too.
class BandGutter : public QWidget {
public:
    BandGutter(SideBySideView& sides, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The wheel over the bands scrolls the right side, which the left one follows.
    void wheelEvent(QWheelEvent* event) override;

private:
    SideBySideView& m_sides;
};

// The left view as the window's actions see it: select all and copy work in it as in the view.
class OlderSideView : public SnapshotView {
public:
    OlderSideView(vellum::TVellumEdit& edit, vellum::VellumWidget& widget) : m_edit(edit), m_widget(&widget) {}
    QWidget* Widget() override { return m_widget.data(); }
    void ClearDocument() override { m_edit.ClearDocument(); }
    void RefreshEditors() override { m_edit.RefreshEditors(); }
    bool LoadRvfFile(const std::string&) override { return false; }
    void FormatDocument() override { m_edit.FormatDocument(); }
    void SelectAll() override { m_edit.SelectAll(); }
    bool SelectionExists() override;
    void CopySelection() override { m_edit.CopySelection(); }
    void SetListeners(std::function<void()> selectionChanged, std::function<void(const std::string&)> error) override;
    void SetPopupListener(std::function<void(const QPoint& at)> popup) override;

private:
    vellum::TVellumEdit& m_edit;
    QPointer<vellum::VellumWidget> m_widget;
};

class SideBySideView {
public:
    // NEWER is the snapshot view's control and widget, the right side; the left side is made as
    // another child of the widget's parent, hidden until a comparison is shown.
    SideBySideView(vellum::TVellumEdit& newer, vellum::VellumWidget& newerWidget);
    ~SideBySideView();
    SideBySideView(const SideBySideView&) = delete;
    SideBySideView& operator=(const SideBySideView&) = delete;

    // Splits the right view's place between the two sides and shows DOCUMENT, the older side built
    // with STYLE (which must outlive the attachment), on the left, laid out from the event loop once
    // the newer side, attached to the right view after this call, has been shown.
    void Attach(vellum::TCustomRVData& document, vellum::TRVStyle& style, vellum::compare::SideDocument older,
                std::vector<int32_t> newerLineItems, std::vector<vellum::compare::AlignedBlock> blocks);
    // Hides the left side and the bands and gives the right view its whole place back.
    void Detach();
    bool Shown() const { return m_shown; }
    // The left side is laid out and levelled with the right one.
    bool Ready() const { return m_shown && !m_pending; }

    // Selects change INDEX on the left and scrolls it to the middle, as the right view does.
    void SelectChange(int index);
    // Where the older snapshot stands at the top of the left side: its characters before the first
    // text shown there.
    uint32_t OlderTopOffset() const;
    // Scrolls the left side so that the item holding character OFFSET of the older snapshot stands
    // at its top, the right side following; once the left side is laid out.
    void ShowOlderOffset(uint32_t offset);
    // Splits the right view's place (its geometry, set by the window) between the two sides.
    void Place();
    // Scrolls the side opposite FROMOLDER's so that the paired paragraphs stand level.
    void Level(bool fromOlder);

    void SetZoom(double zoom);
    void SetDarkPage(bool dark);
    void SetListeners(std::function<void()> selectionChanged, std::function<void(const std::string&)> error);
    void SetPopupListener(std::function<void(const QPoint& at)> popup);

    vellum::TVellumEdit& OlderEdit() { return *m_edit; }
    vellum::VellumWidget& OlderWidget() const { return *m_widget; }
    const vellum::ComparisonView& OlderComparison() const { return *m_comparison; }
    BandGutter& Gutter() const { return *m_gutter; }
    vellum::VellumWidget* NewerWidget() const { return m_newerWidget.data(); }
    const std::vector<vellum::compare::AlignedBlock>& Blocks() const { return m_blocks; }
    // The blocks' places down both laid-out sides, computed again when a side's layout changed.
    const std::vector<vellum::compare::BandSpan>& Spans();
    // Where document height Y of a side stands in the gutter (FROMOLDER: of the left side).
    int GutterY(int32_t y, bool fromOlder) const;

private:
    void HookScrolling();
    void UnhookScrolling();
    void AttachOlder();
    void Scrolled(bool older);
    // Levels the left side with the right one from the event loop, once.
    void LevelLater();
    // The layout's state of both sides; the spans are computed again when it changes.
    std::vector<int64_t> LayoutKey() const;

    vellum::TVellumEdit& m_newer;
    QPointer<vellum::VellumWidget> m_newerWidget;
    std::unique_ptr<vellum::TRVStyle> m_style;
    std::unique_ptr<vellum::TVellumEdit> m_edit;
    std::unique_ptr<vellum::ComparisonView> m_comparison;
    QPointer<vellum::VellumWidget> m_widget;
    QPointer<BandGutter> m_gutter;
    std::unique_ptr<OlderSideView> m_actions;
    std::vector<vellum::compare::AlignedBlock> m_blocks;
    std::vector<int32_t> m_olderLineItems;
    std::vector<int32_t> m_newerLineItems;
    std::vector<vellum::compare::BandSpan> m_spans;
    std::vector<int64_t> m_spansKey;
    // The place the window gave the right view, and the part of it the right view kept.
    QRect m_whole;
    QRect m_kept;
    bool m_shown = false;
    bool m_leveling = false;
    bool m_levelPosted = false;
    bool m_hooked = false;
    // The older side waiting to be laid out, and the change to select on it then.
    struct PendingSide {
        vellum::TCustomRVData* document;
        vellum::TRVStyle* style;
        vellum::compare::ComparisonStyles styles;
        std::vector<vellum::compare::MarkedChange> changes;
    };
    std::unique_ptr<PendingSide> m_pending;
    int m_pendingChange = -1;
    std::optional<uint32_t> m_pendingOffset;
    // Each side's own painting of its marks, which the gaps are drawn after (older first).
    std::function<void(vellum::TCustomVellum&, platform::Canvas&, bool)> m_marksPaint[2];
};

} // namespace wenlocke
