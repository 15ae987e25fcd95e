// Dragging out on Qt: a QDrag carrying mime data that asks the drag's data source for each
// type when a receiver reads it, with the platform's own drag pointers (no pixmap).
#pragma once

#include "platform/drag.h"

class QObject;

namespace platform {

class QtDragService : public DragService {
public:
    // SOURCE is the widget the drags start from; it parents each QDrag.
    explicit QtDragService(QObject* source) : m_source(source) {}

    int StartDistance() const override;
    DropAction Run(std::shared_ptr<const DragData> data, DropActions allowed) override;

private:
    QObject* m_source;
};

} // namespace platform
