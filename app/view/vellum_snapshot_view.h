// The snapshot view in snapshotView's place: a read-only editor control (TVellumEdit) with the
// window's style sheet RVStyle1, on its Qt widget. It owns the style sheet, the control and the
// widget; the widget goes first, then the control, then the style sheet.
#pragma once

#include "app/background_job.h"
#include "core/snapshot_document.h"
#include "app/compare/comparison_display.h"
#include "app/compare/side_by_side_view.h"
#include "app/view/snapshot_view.h"
#include "core/snapshot_comparison.h"
#include "vellum/compare/comparison_document.h"
#include "vellum/control/comparison_view.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"
#include "vellum/style/rv_style.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace wenlocke {

class VellumSnapshotView : public SnapshotView, public ComparisonDisplay {
public:
    explicit VellumSnapshotView(QWidget* parent);
    ~VellumSnapshotView() override;

    QWidget* Widget() override;
    void ClearDocument() override;
    void RefreshEditors() override;
    bool LoadRvfFile(const std::string& path) override;
    void FormatDocument() override;
    void SelectAll() override;
    bool SelectionExists() override;
    void CopySelection() override;
    bool CopySnapshotFile(const std::string& path) override;
    void SetListeners(std::function<void()> selectionChanged,
                      std::function<void(const std::string& message)> error) override;
    void SetPopupListener(std::function<void(const QPoint& at)> popup) override;
    void SetLayoutListener(std::function<void()> done) override;
    ComparisonDisplay& Comparisons() override { return *this; }
    void ShowComparison(const std::string& olderPath, const std::string& newerPath,
                        std::function<void(const ComparisonSummary&)> done) override;
    void SelectChange(int index) override;
    void SetShowFormatChanges(bool show) override { m_showFormatChanges = show; }
    void SetCompareOptions(const vellum::compare::CompareOptions& options) override { m_compareOptions = options; }
    void SetSideBySide(bool on) override { m_sideBySide = on; }
    bool SideBySideShown() const override;
    QWidget* OlderSideWidget() const override;
    void PlaceSides() override;
    int ChangeAtOffset(uint32_t newerOffset) const override;
    int ChangeOfHunk(int hunk) const override;
    ChangeWords WordsOfChange(int index) const override;
    std::vector<vellum::OverviewTick> ChangeTicks() const override;
    bool SetFoldContext(std::optional<uint32_t> context) override;
    int ChangeAtCaret() const override;
    bool CopyOlderSide(int index) override;
    // Opens the fold whose line holds the caret, its paragraphs shown whole where the line stood;
    // false when the caret stands on no fold's line.
    bool OpenFoldAtCaret();
    Anchor TopAnchor() const override;
    bool ShowAnchor(const Anchor& anchor) override;
    void SetZoom(double zoom) override;
    void SetDarkPage(bool dark) override;
    int ScrollTop() const override;
    void ScrollToTop(int top) override;
    vellum::TCustomRVFormattedData* FindDocument() override;
    uint64_t DocumentGeneration() const override;

    vellum::TVellumEdit& Edit() { return *m_edit; }
    vellum::TRVStyle& RVStyle1() { return *m_style; }
    vellum::VellumWidget& View() const { return *m_widget; }
    const vellum::ComparisonView& Comparison() const { return *m_comparison; }
    // The left side and the bands of a comparison shown side by side.
    SideBySideView& Sides() const { return *m_sides; }

    struct ComparisonJob;

private:
    int32_t AnchorItem(const Anchor& anchor) const;
    // Places CONTENT on the clipboard when MADE, as the view's copy does.
    bool Place(bool made, platform::ClipboardContent content);
    // Back to the window's style sheet and the plain-text rule of an ordinary snapshot; a
    // comparison still running is cancelled, its thread left to end on its own, so that a new
    // request never waits for an old one.
    void EndComparison();
    void ShowComparisonResult(ComparisonJob& job);
    // Takes SHOWN over: its document in the view, its marks and changes.
    void Attach(ShownComparison& shown);
    // The comparison kept, built inline again with the folds as they are now.
    void BuildAgain();
    // Keeps the whole comparison shown in m_whole, leaving the view empty.
    void KeepWhole();
    vellum::compare::ComparisonOptions ShownOptions() const;

    std::unique_ptr<vellum::TRVStyle> m_style;
    // While a comparison is shown: the emptied document it was built in, whose style sheet (a
    // copy of the newer snapshot's with the marked styles added) the view uses.
    std::unique_ptr<SnapshotDocument> m_compareDoc;
    // The comparison shown, kept with both snapshots while it is shown, so that folding builds
    // it again and the old side of a change can be copied without comparing again; and the older
    // snapshot's file.
    std::unique_ptr<SnapshotComparison> m_kept;
    std::string m_keptOlderPath;
    // Only the changes: the context kept beside each change (nothing when off), and the folds
    // the reader opened in the comparison shown, by their first line.
    std::optional<uint32_t> m_foldContext;
    std::vector<uint32_t> m_openedFolds;
    // While the comparison is shown folded: the whole one, taken back from the view when the
    // folds came on, so that turning them off shows it without building it again; and whether
    // the document shown is the whole one.
    ShownComparison m_whole;
    bool m_shownWhole = false;
    // What each change of the comparison shown says to a listener.
    std::vector<ChangeWords> m_changeWords;
    // The comparison being read and compared on its own thread.
    BackgroundJob m_worker;
    std::unique_ptr<vellum::TVellumEdit> m_edit;
    // The shown comparison's marks, copy filter and changes on m_edit.
    std::unique_ptr<vellum::ComparisonView> m_comparison;
    QPointer<vellum::VellumWidget> m_widget;
    // While a comparison is shown side by side: the older side's document (its sheet the left
    // view uses); and the left view with the bands.
    std::unique_ptr<SnapshotDocument> m_olderSideDoc;
    std::unique_ptr<SideBySideView> m_sides;
    bool m_showFormatChanges = true;
    bool m_sideBySide = false;
    vellum::compare::CompareOptions m_compareOptions;
};

std::unique_ptr<SnapshotView> MakeVellumSnapshotView(QWidget* parent);

} // namespace wenlocke
