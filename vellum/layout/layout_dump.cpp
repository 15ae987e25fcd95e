/*
 * Turns a formatted document into the text dump set out in the header: one document line, then one
 * line per draw item in order, each followed by whatever its item appends through
 * AppendLayoutDump. LayoutDrawItems walks the draw items and the line records together, so that
 * each item gets its line's baseline. AppendDrawItem writes the fields, using PieceText and
 * AppendEscaped for text pieces and AppendMarker for list markers. LayoutSummary extends the same
 * document line for timing runs.
 */
#include "vellum/layout/layout_dump.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/utf16.h"
#include "vellum/document/marker_numbering.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/layout/marker_measure.h"

namespace vellum {
namespace {

// C0 and C1 controls, the soft hyphen, U+200B to U+200F, the word joiner and the byte order mark.
bool IsInvisible(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           c == 0x2060 || c == 0xFEFF;
}

void AppendEscaped(std::string& out, std::u16string_view text)
{
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c);
        } else if (IsInvisible(c)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u{%04X}", unsigned(c));
            out += buffer;
        } else {
            // A high surrogate takes the unit after it along, whatever that unit is.
            const bool takesNext = platform::IsHighSurrogate(c) && i + 1 < text.size();
            // Converting a surrogate pair in one call keeps a character outside the BMP as one
            // UTF-8 sequence; i then skips the low half.
            out += platform::ToUtf8(text.substr(i, 1 + takesNext));
            if (takesNext)
                ++i;
        }
    }
    out += '"';
}

// The characters a text piece shows, as UTF-16.
std::u16string PieceText(const TCustomRVFormattedData& data, const TRVDrawLineInfo& piece)
{
    const TCustomRVItemInfo& item = *data.ItemAt(piece.ItemNo);
    // TextStart is 1-based: TextStart=3 reads from stored character 2.
    const size_t start = size_t(piece.TextStart - 1);
    const size_t length = size_t(piece.TextLength);
    if (item.UnicodeText()) {
        std::u16string out(length, u'\0');
        // Unicode items store two bytes per character, low byte first; characters past the stored
        // text stay zero.
        for (size_t k = 0; k < length && 2 * (start + k) + 1 < item.Text.size(); ++k)
            out[k] = char16_t(uint8_t(item.Text[2 * (start + k)]) | uint8_t(item.Text[2 * (start + k) + 1]) << 8);
        return out;
    }
    // The start is clamped to the text size so substr cannot throw, and substr itself clamps the
    // length.
    const std::string_view bytes = std::string_view(item.Text).substr(std::min(start, item.Text.size()), length);
    return platform::ToUtf16(bytes, data.CodePageOfStyle(data.EffectiveStyleNo(item)));
}

void AppendMarker(std::string& out, const TCustomRVFormattedData& data, const TRVMarkerItemInfo& marker)
{
    out += " counter=" + std::to_string(marker.Counter) + " offset=" + std::to_string(marker.CachedLeftOffset) + ' ';
    const TRVListLevel* level = MarkerLevel(data.GetRVStyle(), marker);
    // When no list level is found, the marker shows as an empty quoted string.
    AppendEscaped(out, level ? MarkerTextAsUtf16(marker, *level) : std::u16string());
}

void AppendDrawItem(std::string& out, const TCustomRVFormattedData& data, int32_t index, int32_t baseline,
                    const std::string& indent)
{
    const TRVDrawLineInfo& piece = data.DrawItems()[index];
    const TCustomRVItemInfo& item = *data.ItemAt(piece.ItemNo);
    out += indent + "d" + std::to_string(index) + " item=" + std::to_string(piece.ItemNo);
    // Non-negative style numbers are text items; the others show their style number as kind.
    if (item.StyleNo >= 0)
        out += " text=" + std::to_string(piece.TextStart) + "+" + std::to_string(piece.TextLength);
    else
        out += " kind=" + std::to_string(item.StyleNo);
    out += " left=" + std::to_string(piece.Left) + " top=" + std::to_string(piece.Top) +
           " width=" + std::to_string(piece.Width) + " height=" + std::to_string(piece.Height) +
           " baseline=" + std::to_string(baseline);
    if (piece.IsFirstOfLine())
        out += " line";
    if (piece.GapBefore || piece.GapAbove || piece.GapBelow)
        out += " gaps=" + std::to_string(piece.GapBefore) + "," + std::to_string(piece.GapAbove) + "," +
               std::to_string(piece.GapBelow);
    if (item.StyleNo >= 0) {
        out += ' ';
        AppendEscaped(out, PieceText(data, piece));
    }
    if (const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(&item))
        AppendMarker(out, data, *marker);
    out += '\n';
    // Called after the line end, so whatever the item adds comes on the following lines, indented
    // by two more spaces.
    item.AppendLayoutDump(out, indent + "  ");
}

} // namespace

std::string LayoutDocumentLine(const TCustomRVFormattedData& data)
{
    return "document client=" + std::to_string(data.GetClientWidth()) + " width=" +
           std::to_string(data.DocumentWidth()) + " text-width=" + std::to_string(data.TextWidth()) +
           " height=" + std::to_string(data.DocumentHeight());
}

std::string LayoutDump(const TCustomRVFormattedData& data)
{
    return LayoutDocumentLine(data) + "\n" + LayoutDrawItems(data, "");
}

std::string LayoutDrawItems(const TCustomRVFormattedData& data, const std::string& indent)
{
    std::string out;
    const auto& lines = data.Lines();
    size_t line = 0;
    for (int32_t i = 0; i < data.DrawItems().Count(); ++i) {
        // Line records are ordered by firstDrawItemNo and line only moves forward, so the walk
        // stays linear. With records starting at 0 and 3, draw items 0 to 2 get the first baseline
        // and 3 onward the second; with no records the baseline is 0.
        while (line + 1 < lines.size() && lines[line + 1].firstDrawItemNo <= i)
            ++line;
        AppendDrawItem(out, data, i, line < lines.size() ? lines[line].baseline : 0, indent);
    }
    return out;
}

std::string LayoutSummary(const TCustomRVFormattedData& data, double formatMs)
{
    char ms[32];
    // One decimal: 12.345 ms gives format-ms=12.3.
    std::snprintf(ms, sizeof ms, "%.1f", formatMs);
    return LayoutDocumentLine(data) + " draw-items=" + std::to_string(data.DrawItems().Count()) +
           " lines=" + std::to_string(data.Lines().size()) + " format-ms=" + ms;
}

} // namespace vellum
