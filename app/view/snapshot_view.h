// What the main window needs from the widget in snapshotView's place: the viewer control
// (VellumSnapshotView) implements it, and window tests may pass a double of their own. Showing a
// comparison is an interface of its own (comparison_display.h).
#pragma once

#include <QPoint>

#include <cstdint>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace vellum {
class TCustomRVFormattedData;
}

namespace wenlocke {

class ComparisonDisplay;

class SnapshotView {
public:
    virtual ~SnapshotView() = default;
    // The widget to place and lay out; owned by its Qt parent.
    virtual QWidget* Widget() = 0;
    // Empties the document.
    virtual void ClearDocument() = 0;
    // Repaints at once, so an emptied view does not keep showing the old document.
    virtual void RefreshEditors() = 0;
    // Reads an RVF file (UTF-8 path) into the document; false when reading stopped early, with
    // what was read before kept.
    virtual bool LoadRvfFile(const std::string& path) = 0;
    // Lays the document out and repaints, keeping the scroll position within the new range.
    virtual void FormatDocument() = 0;

    // ---- What the Copy and Select All actions call.
    // Selects the whole document (nothing for an empty one) and repaints.
    virtual void SelectAll() = 0;
    // Something is selected.
    virtual bool SelectionExists() = 0;
    // Places the selection on the clipboard in the view's formats; without a selection the
    // clipboard keeps what it holds. Throws when memory ran out ("No memory").
    virtual void CopySelection() = 0;
    // Puts the whole snapshot at PATH (UTF-8) on the clipboard, as copying all of it here would,
    // without showing it; false when nothing could be read from it.
    virtual bool CopySnapshotFile(const std::string& path) { return false; }
    // SELECTIONCHANGED runs after every change of the selection; ERROR receives the message of
    // an error the view's own key handling met (the window shows it in its error box).
    virtual void SetListeners(std::function<void()> selectionChanged,
                              std::function<void(const std::string& message)> error) = 0;
    // POPUP shows the view's context menu at a global point: the right button's release, the
    // menu key or Shift+F10 ask for it. A view without its own input has none to ask.
    virtual void SetPopupListener(std::function<void(const QPoint& at)> popup) {}
    // DONE runs when a layout that went on after the first paint has ended: from then on the
    // positions down the whole document (the overview's ticks) are final.
    virtual void SetLayoutListener(std::function<void()> done) {}

    // ---- Zoom and the scroll place.
    // Shows the document ZOOM times its size (1 is the normal size), laid out again for it.
    virtual void SetZoom(double zoom) {}
    // Draws the page's white dark, its black light and every other colour turned to read on them
    // (深色页面); pictures keep theirs.
    virtual void SetDarkPage(bool dark) {}
    // The document's height shown at the top of the view (logical pixels), and scrolling back to
    // such a place once a document is shown (a view without a document has none to keep).
    virtual int ScrollTop() const { return 0; }
    virtual void ScrollToTop(int top) {}

    // ---- Showing comparisons: the view's own part that does, or one that shows nothing.
    virtual ComparisonDisplay& Comparisons();

    // ---- What find reads: the formatted document (null for a view without one) and a number
    // that changes whenever its items may all have changed (loading, clearing).
    virtual vellum::TCustomRVFormattedData* FindDocument() { return nullptr; }
    virtual uint64_t DocumentGeneration() const { return 0; }
};

// The view whose widget is WIDGET, as the window recorded it; null for any other widget.
SnapshotView* AttachedSnapshotView(const QWidget* widget);
// Records VIEW as the view of its widget, so that actions find it from the focused widget.
void AttachSnapshotView(SnapshotView& view);

// Makes the view as a child of PARENT; the window keeps the returned object alive as long as
// itself.
using SnapshotViewFactory = std::function<std::unique_ptr<SnapshotView>(QWidget* parent)>;

} // namespace wenlocke
