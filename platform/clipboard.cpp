/*
 * Builds the ordered format list of one placement, giving each MIME type to the first format that
 * names it and holding at most one picture.
 */
#include "platform/clipboard.h"

#include <algorithm>

namespace platform {

void ClipboardContent::AddBytes(const std::vector<std::string>& types, std::string bytes)
{
    ClipboardFormat format;
    // A type is left out when an earlier format offers it or when it repeats within TYPES.
    for (const std::string& type : types)
        if (!Find(type) && std::find(format.mimeTypes.begin(), format.mimeTypes.end(), type) == format.mimeTypes.end())
            format.mimeTypes.push_back(type);
    // With no type left, the bytes are dropped and no format is added.
    if (format.mimeTypes.empty())
        return;
    format.bytes = std::make_shared<const std::string>(std::move(bytes));
    formats.push_back(std::move(format));
}

bool ClipboardContent::AddPicture(std::shared_ptr<const Picture> picture)
{
    if (!picture || HasPicture())
        return false;
    ClipboardFormat format;
    format.picture = std::move(picture);
    formats.push_back(std::move(format));
    return true;
}

bool ClipboardContent::HasPicture() const
{
    // Any format holding a picture counts, which is what keeps AddPicture to one picture.
    return std::any_of(formats.begin(), formats.end(), [](const ClipboardFormat& f) { return f.picture != nullptr; });
}

const ClipboardFormat* ClipboardContent::Find(const std::string& type) const
{
    for (const ClipboardFormat& format : formats)
        if (std::find(format.mimeTypes.begin(), format.mimeTypes.end(), type) != format.mimeTypes.end())
            return &format;
    return nullptr;
}

} // namespace platform
