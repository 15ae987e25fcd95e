/*
 * Turns clipboard content into text for test checks: one line per format, giving a picture's size
 * when the format has a picture, otherwise its MIME types joined by commas.
 */
#include "platform/testing/fake_clipboard.h"

#include "platform/picture.h"

namespace platform {

std::string FakeClipboard::Describe(const ClipboardContent& content)
{
    std::string out;
    for (const ClipboardFormat& format : content.formats) {
        if (format.picture) {
            out += "picture " + std::to_string(format.picture->Width()) + "x" + std::to_string(format.picture->Height());
        } else {
            for (size_t i = 0; i < format.mimeTypes.size(); ++i)
                out += (i ? ", " : "") + format.mimeTypes[i];
        }
        out += "\n";
    }
    return out;
}

} // namespace platform
