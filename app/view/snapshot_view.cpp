/*
 * Gives SnapshotView a default comparison display, and lets an action find a widget's view through
 * a Qt property that holds the view's address.
 */
#include "app/view/snapshot_view.h"

#include "app/compare/comparison_display.h"

#include <QVariant>
#include <QWidget>

namespace wenlocke {
namespace {

constexpr const char* kViewProperty = "wenlocke_snapshot_view";

} // namespace

ComparisonDisplay& SnapshotView::Comparisons()
{
    // One display shared by every view that does not override Comparisons.
    static ComparisonDisplay none;
    return none;
}

SnapshotView* AttachedSnapshotView(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return static_cast<SnapshotView*>(widget->property(kViewProperty).value<void*>());
}

void AttachSnapshotView(SnapshotView& view)
{
    view.Widget()->setProperty(kViewProperty, QVariant::fromValue(static_cast<void*>(&view)));
}

} // namespace wenlocke
