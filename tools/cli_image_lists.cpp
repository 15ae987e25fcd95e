/*
 * Turns each "TAG=FILE" argument into a picture image list kept by tag, and lets the reader look
 * lists up by tag. A later Add for the same tag replaces the earlier list, and a tag never added
 * answers nullptr.
 */
#include "tools/cli_image_lists.h"

#include "platform/files.h"
#include "platform/picture/picture_decode.h"

#include <charconv>
#include <cstdio>

namespace wenlocke::cli {

bool CliImageLists::Add(const std::string& spec)
{
    const size_t equals = spec.find('=');
    int32_t tag = 0;
    const char* end = spec.data() + (equals == std::string::npos ? 0 : equals);
    // The tag must fill everything before '=' as a number: "12x=a.bmp" stops parsing at 'x' and is
    // rejected, and "=a.bmp" fails on equals == 0.
    if (equals == std::string::npos || std::from_chars(spec.data(), end, tag).ptr != end || equals == 0) {
        std::fprintf(stderr, "--image-list wants TAG=FILE, not %s\n", spec.c_str());
        return false;
    }
    const std::string file = spec.substr(equals + 1);
    std::unique_ptr<platform::Picture> strip;
    try {
        strip = platform::DecodePictureGuessingFormat(platform::ReadWholeFile(file));
    } catch (...) {
    }
    if (!strip) {
        std::fprintf(stderr, "--image-list: %s does not hold a picture\n", file.c_str());
        return false;
    }
    auto list = vellum::PictureImageList::FromStrip(*strip);
    list->Tag = tag;
    m_lists[tag] = std::move(list);
    return true;
}

void CliImageLists::Attach(vellum::RvfReadTargets& targets)
{
    // The lambda captures this, so the object must outlive the reader.
    targets.ImageListNeeded = [this](int32_t tag) -> vellum::RvImageList* {
        const auto found = m_lists.find(tag);
        return found == m_lists.end() ? nullptr : found->second.get();
    };
}

} // namespace wenlocke::cli
