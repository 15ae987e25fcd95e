#include "platform/qt/qt_drag.h"

#include "platform/qt/qt_clipboard.h"

#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStyleHints>

namespace platform {
namespace {

// Mime data that lists the source's types and renders one each time a receiver reads it.
// Qt may hold it after the drag (X11 answers late requests from it), so it keeps the source
// alive itself; the source decides whether it still has anything to give.
class DragMimeData : public QMimeData {
public:
    explicit DragMimeData(std::shared_ptr<const DragData> data) : m_data(std::move(data))
    {
        for (const std::string& type : m_data->Formats())
            m_types.append(QString::fromStdString(type));
    }

    QStringList formats() const override { return m_types; }
    bool hasFormat(const QString& type) const override { return m_types.contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        if (!m_types.contains(type))
            return {};
        const DragPayload payload = m_data->Render(type.toStdString());
        if (payload.picture)
            return ImageOfPicture(payload.picture);
        const std::string_view bytes = payload.Bytes();
        if (bytes.empty())
            return {};
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }

private:
    std::shared_ptr<const DragData> m_data;
    QStringList m_types;
};

Qt::DropActions QtActions(DropActions actions)
{
    Qt::DropActions result;
    if (actions & uint8_t(DropAction::Copy))
        result |= Qt::CopyAction;
    if (actions & uint8_t(DropAction::Move))
        result |= Qt::MoveAction;
    return result;
}

DropAction ActionOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return DropAction::Copy;
    case Qt::MoveAction: return DropAction::Move;
    default: return DropAction::None;
    }
}

} // namespace

int QtDragService::StartDistance() const
{
    return QGuiApplication::styleHints()->startDragDistance();
}

DropAction QtDragService::Run(std::shared_ptr<const DragData> data, DropActions allowed)
{
    // The drag belongs to the source widget: Qt deletes it, with the mime data, when it is
    // done with both, or with the widget.
    auto* drag = new QDrag(m_source);
    drag->setMimeData(new DragMimeData(std::move(data)));
    const Qt::DropActions actions = QtActions(allowed);
    return ActionOf(drag->exec(actions, actions.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction));
}

} // namespace platform
