// The clipboard on Qt: each placement becomes one QMimeData handed to QClipboard. The blocks
// are not copied into Qt: the mime data keeps the shared bytes alive and offers them as raw
// data, so every MIME type of a format reads the same memory. A picture goes in through
// setImageData, and Qt offers image/png, image/bmp and its other image types, encoding one only
// when a receiver asks for it.
#pragma once

#include "platform/clipboard.h"

class QImage;
class QMimeData;

namespace platform {

class QtClipboard : public Clipboard {
public:
    void Place(ClipboardSelection selection, ClipboardContent content) override;
    bool Supports(ClipboardSelection selection) const override;
    bool Owns(ClipboardSelection selection) const override;
};

// CONTENT as mime data, in its order; the caller owns the result (a drag hands it to QDrag).
QMimeData* MakeMimeData(ClipboardContent content);

// PICTURE's pixels as an image, shared rather than copied: the image keeps the picture alive.
// A null image for a picture without pixels.
QImage ImageOfPicture(const std::shared_ptr<const Picture>& picture);

} // namespace platform
