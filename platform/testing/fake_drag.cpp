/*
 * Runs a scripted drag in place of the system loop. It lists the data's formats, renders each
 * requested type, and runs DURING while Running() answers true. Then it records and returns the
 * result. The data stays held so that AskLast can render more types after the loop.
 */
#include "platform/testing/fake_drag.h"

namespace platform {

DropAction FakeDragService::Run(std::shared_ptr<const DragData> data, DropActions allowed)
{
    m_last = data;
    FakeDragRecord record;
    record.formats = data->Formats();
    record.allowed = allowed;
    m_running = true;
    // The guard clears the running flag on every way out of Run, including when a render or DURING
    // throws.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{m_running};
    for (const std::string& type : script.requests)
        record.received[type] = data->Render(type);
    if (script.during)
        script.during();
    // Only a scripted Drop where the sender allows copying gives Copy; Cancel, Refuse and
    // DropOnSource all give None.
    const bool copies = script.end == FakeDragEnd::Drop && (allowed & uint8_t(DropAction::Copy));
    record.result = copies ? DropAction::Copy : DropAction::None;
    m_drags.push_back(record);
    return record.result;
}

DragPayload FakeDragService::AskLast(const std::string& type) const
{
    return m_last ? m_last->Render(type) : DragPayload{};
}

} // namespace platform
