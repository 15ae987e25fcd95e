// The viewer control's event handlers. Each is raised only when assigned; handlers that precede
// a default action get a DoDefault flag preset to true, and the default runs only when the
// handler leaves it true. The control's document reaches them through its bridge
// (TVellumRVData::Events).
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Picture;
struct ClipboardContent;
}

namespace vellum {

class RvHostedControl;
class RvImageList;
class TCustomVellum;
class TCustomRVData;

struct VellumEvents {
    // ---- RVF reading: what a document names but does not carry.
    // A picture record without a body: NAME is the item text (or a file name), TAG the item's.
    std::function<void(TCustomVellum& sender, const std::string& name, int32_t tag,
                       std::unique_ptr<platform::Picture>& picture)>
        OnRVFPictureNeeded;
    // A control record without a body.
    std::function<void(TCustomVellum& sender, const std::string& name, int32_t tag,
                       std::unique_ptr<RvHostedControl>& ctrl)>
        OnRVFControlNeeded;
    // The image list a bullet, a hotspot or a list level names by its tag; null: none.
    std::function<void(TCustomVellum& sender, int32_t imageListTag, RvImageList*& imageList)>
        OnRVFImageListNeeded;

    // ---- Viewing.
    // After the document was painted onto CANVAS (the control's own, client coordinates).
    std::function<void(TCustomVellum& sender, platform::Canvas& canvas, bool prepaint)> OnPaint;
    // The selection changed.
    std::function<void(TCustomVellum& sender)> OnSelect;
    // A layout in slices placed its last item: heights and positions are final from now on.
    std::function<void(TCustomVellum& sender)> OnLayoutDone;
    // A mouse button came up over the view (AT: client coordinates; RIGHT for the right button).
    std::function<void(TCustomVellum& sender, bool right, platform::Point at)> OnRVMouseUp;
    // A hypertext link was chosen (ID: its jump number).
    std::function<void(TCustomVellum& sender, int32_t id)> OnJump;
    // The selection goes to the clipboard: a handler may add formats of its own to CONTENT,
    // ahead of the view's.
    std::function<void(TCustomVellum& sender, platform::ClipboardContent& content)> OnCopy;
    // The hint of the item under the mouse is about to show; a handler may change it.
    std::function<void(TCustomVellum& sender, TCustomRVData* document, int32_t itemNo,
                       std::string& hint)>
        OnItemHint;
};

} // namespace vellum
