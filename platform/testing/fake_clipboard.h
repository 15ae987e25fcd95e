// An in-memory clipboard for tests: it keeps every placement in order, and the content each
// selection holds now. The primary selection exists only when a test turns it on; another
// program may take a selection over (TakenByOther).
#pragma once

#include "platform/clipboard.h"

#include <string>
#include <vector>

namespace platform {

class FakeClipboard : public Clipboard {
public:
    struct Placement {
        ClipboardSelection selection;
        ClipboardContent content;
    };

    void Place(ClipboardSelection selection, ClipboardContent content) override
    {
        m_owned[int(selection)] = !content.formats.empty();
        m_placements.push_back({selection, std::move(content)});
    }
    bool Supports(ClipboardSelection selection) const override
    {
        return selection == ClipboardSelection::Clipboard || supportsPrimary;
    }
    bool Owns(ClipboardSelection selection) const override { return m_owned[int(selection)]; }
    void TakenByOther(ClipboardSelection selection) { m_owned[int(selection)] = false; }

    bool supportsPrimary = false;

    const std::vector<Placement>& Placements() const { return m_placements; }
    // The last content placed on SELECTION; null when nothing was.
    const ClipboardContent* Current(ClipboardSelection selection = ClipboardSelection::Clipboard) const
    {
        for (auto it = m_placements.rbegin(); it != m_placements.rend(); ++it)
            if (it->selection == selection)
                return &it->content;
        return nullptr;
    }
    // One line per format of CONTENT: its MIME types joined by ", ", or "picture WxH".
    static std::string Describe(const ClipboardContent& content);

private:
    std::vector<Placement> m_placements;
    bool m_owned[2] = {false, false};
};

} // namespace platform
