// One paragraph of a snapshot as copying leaves it on the clipboard: its items as the view's
// copy writes a selection of them (the "Vellum Format" block and RTF, formatting kept), and its
// text. The lost-text window copies a paragraph no save holds any more this way, from the last
// save that held it.
#pragma once

#include "platform/clipboard.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wenlocke {

// Paragraph LINE (as the comparison counts a snapshot's lines) of the snapshot at PATH (UTF-8),
// in copy's formats and order: RVF, text, RTF. TEXT is the paragraph's text as the history
// knows it; it is placed even when the file can no longer be read or has no such line, the
// other formats then left out.
platform::ClipboardContent ParagraphClip(const std::string& path, uint32_t line, std::u16string_view text);

} // namespace wenlocke
