// A drag service for tests. Each drag runs a script instead of the system's loop: the
// receiver asks for the types listed in REQUESTS while the loop runs, DURING runs inside the
// loop (a test presses keys or tries a second drag there), and the drag ends as END says. The
// service keeps the last drag's data, as X11 does, so that a test can ask for more after the
// loop has returned.
#pragma once

#include "platform/drag.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class FakeDragEnd {
    Drop,         // a receiver takes it: the copy is performed
    Cancel,       // Escape during the loop
    Refuse,       // dropped where nothing accepts it
    DropOnSource, // dropped back on the window it came from, which refuses it
};

struct FakeDragScript {
    std::vector<std::string> requests;
    std::function<void()> during;
    FakeDragEnd end = FakeDragEnd::Drop;
};

// What one drag saw.
struct FakeDragRecord {
    std::vector<std::string> formats;     // as listed when the loop started
    DropActions allowed = 0;
    std::map<std::string, DragPayload> received; // the answers to the script's requests
    DropAction result = DropAction::None;
};

class FakeDragService : public DragService {
public:
    FakeDragScript script;
    int startDistance = 4;

    int StartDistance() const override { return startDistance; }
    DropAction Run(std::shared_ptr<const DragData> data, DropActions allowed) override;

    const std::vector<FakeDragRecord>& Drags() const { return m_drags; }
    bool Running() const { return m_running; }
    // A request for TYPE to the last drag's data now; empty when no drag ran.
    DragPayload AskLast(const std::string& type) const;
    // Lets the last drag's data go, as a receiver that finished with it does.
    void ForgetLast() { m_last.reset(); }

private:
    std::vector<FakeDragRecord> m_drags;
    std::shared_ptr<const DragData> m_last;
    bool m_running = false;
};

} // namespace platform
