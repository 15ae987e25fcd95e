// What a viewer without a style sheet shows: the background and a two-line notice that says
// how to give it one, word-wrapped into the client area.
#include "vellum/control/custom_vellum.h"

#include "platform/utf8.h"

#include <string>
#include <vector>

namespace vellum {
namespace {

// The lines of TEXT that fit WIDTH on CANVAS: paragraphs end at CR, and lines break between
// words; a word wider than WIDTH gets a line of its own.
std::vector<std::u16string> WrapText(platform::Canvas& canvas, const std::u16string& text, int width)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\r', start);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string line;
        size_t wordStart = start;
        while (wordStart < end) {
            size_t wordEnd = text.find(u' ', wordStart);
            if (wordEnd == std::u16string::npos || wordEnd > end)
                wordEnd = end;
            const std::u16string word = text.substr(wordStart, wordEnd - wordStart);
            const std::u16string longer = line.empty() ? word : line + u" " + word;
            if (!line.empty() && canvas.TextExtentW(longer).cx > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            wordStart = wordEnd + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

void TCustomVellum::PaintStyleNotice(platform::Canvas& canvas)
{
    const platform::Size client = ClientSize();
    canvas.FillRect({0, 0, client.cx, client.cy}, EffectiveColor());
    platform::FontSpec font;
    font.face = u"MS Sans Serif";
    font.pointSize = 8;
    canvas.SetFont(font);
    canvas.SetTextColor(clWindowText);
    canvas.SetTextBackground(platform::kColorNone);
    const std::u16string text = u"Style is not defined\rCreate a TRVStyle object and assign it to " +
                                platform::Utf8ToUtf16(Name) + u".Style";
    const int lineHeight = canvas.GetFontMetrics().height;
    int y = 0;
    for (const std::u16string& line : WrapText(canvas, text, client.cx)) {
        if (y >= client.cy)
            break;
        canvas.TextOutW(0, y, line);
        y += lineHeight;
    }
    // The control always has its sunken 3-D border, so no frame is drawn round the notice.
}

} // namespace vellum
