// The system clipboard as the engine places content on it: one call replaces everything a
// selection offered with an ordered list of formats. A format is one block of bytes offered
// under one or more MIME types (the block is held once, however many types name it), or a
// picture, whose image types the platform offers and encodes when a receiver asks. Content is
// taken whole when placed: nothing refers back to the document it came from, so another
// snapshot may open before the paste.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Picture;

// The system's selections: the clipboard proper, and the primary selection (X11's
// select-to-copy, middle-click-to-paste).
enum class ClipboardSelection { Clipboard, Primary };

struct ClipboardFormat {
    std::vector<std::string> mimeTypes;
    std::shared_ptr<const std::string> bytes; // null for a picture
    std::shared_ptr<const Picture> picture;   // set for a picture, in place of bytes
    // Set instead of bytes for content made only when a receiver asks for it (the primary
    // selection follows the view's selection as it is when pasted).
    std::function<std::string()> render;
};

// What one placement offers, in order.
struct ClipboardContent {
    std::vector<ClipboardFormat> formats;

    // Adds BYTES under TYPES; types already offered by an earlier format are left out (the
    // first format named by a type is what a receiver gets).
    void AddBytes(const std::vector<std::string>& types, std::string bytes);
    // Adds a picture; false, and nothing added, when the content holds one already.
    bool AddPicture(std::shared_ptr<const Picture> picture);
    bool HasPicture() const;
    // The format offered under TYPE, or null.
    const ClipboardFormat* Find(const std::string& type) const;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces what SELECTION offered with CONTENT. Empty content empties the selection.
    virtual void Place(ClipboardSelection selection, ClipboardContent content) = 0;
    // Whether the system has SELECTION at all (the primary selection exists on X11 only).
    virtual bool Supports(ClipboardSelection selection) const { return selection == ClipboardSelection::Clipboard; }
    // Whether what SELECTION offers now is this program's last placement.
    virtual bool Owns(ClipboardSelection selection) const = 0;
};

} // namespace platform
