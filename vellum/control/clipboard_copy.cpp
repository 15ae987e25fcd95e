// The viewer's copy: the selection's formats gathered into one placement on the clipboard.
#include "vellum/control/custom_vellum.h"

#include "platform/clipboard.h"
#include "vellum/control/copy_formats.h"
#include "vellum/vellum_error.h"

#include <new>

namespace vellum {
namespace {

// The options that choose copy formats.
constexpr TRVOptions kCopyOptions = OptionBit<TRVOptions>(rvoAutoCopyText) | OptionBit<TRVOptions>(rvoAutoCopyUnicodeText) |
                                    OptionBit<TRVOptions>(rvoAutoCopyRVF) | OptionBit<TRVOptions>(rvoAutoCopyImage) |
                                    OptionBit<TRVOptions>(rvoAutoCopyRTF);

bool IsCopyKey(const KeyInput& input)
{
    const bool key = input.key == platform::VirtualKey::C || input.key == platform::VirtualKey::Insert;
    return key && input.ctrl && !input.shift && !input.alt;
}

} // namespace

bool TCustomVellum::CopySelection()
{
    // 2. and 3. The result says whether copying is on at all; no selection leaves the clipboard
    // as it is.
    const bool result = (Options() & kCopyOptions) != 0 || OnCopy != nullptr;
    if (!result || !RVData().SelectionExists(false, true))
        return result;
    // 4. to 11. Everything is written before anything is placed: a failing format is left out,
    // running out of memory places nothing.
    platform::ClipboardContent content;
    try {
        if (OnCopy)
            OnCopy(*this, content);
        RenderCopyFormats(SelectionCopySource(EffectiveColor()), Options(), content);
    } catch (const std::bad_alloc&) {
        throw EVellumError(messages::kNoMemory);
    }
    if (FClipboard)
        FClipboard->Place(platform::ClipboardSelection::Clipboard, std::move(content));
    return result;
}

CopySource TCustomVellum::SelectionCopySource(platform::Color color) const
{
    return {RVData(), color, &Background(), FCanvas ? FCanvas->PixelsPerInchY() : 96};
}

bool TCustomVellum::KeyPressed(const KeyInput& input)
{
    if (!IsCopyKey(input))
        return false;
    CopySelection();
    return true;
}

bool TCustomVellum::WantsKey(const KeyInput& input) const
{
    return IsCopyKey(input);
}

} // namespace vellum
