/*
 * Builds one standalone HTML page from a comparison document: the escaped title and header lines,
 * a numbered list of changes, then the document body written by HtmlBodyWriter. The writer first
 * maps every text style of the sheet to the style it copies and the kind of mark it carries, then
 * walks the items, grouping inline items into paragraphs and going into table cells recursively.
 * Change numbers tie the two halves together: the list links to #change-N and the body writes
 * anchor N at the first item at or after change N's start. Pictures are embedded as base64 data
 * URIs, so the page needs no other files.
 */
#include "vellum/compare/comparison_html.h"

#include "platform/codepage.h"
#include "platform/picture.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/document_types.h"
#include "vellum/export/rtf_picture.h"
#include "vellum/export/text_writer.h"
#include "vellum/style/rv_style.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>
#include <cstdio>

namespace vellum::compare {
namespace {

// The marks in ink and form: each has a form that survives greyscale and print (underline,
// strike-through, dots, a framed badge), the colours only add to it.
constexpr const char* kStyleSheet = R"(body{font-family:"Noto Sans CJK SC","Source Han Sans SC","Microsoft YaHei",SimSun,Arial,sans-serif;max-width:52em;margin:1.5em auto;padding:0 1em;color:#000;background:#fff;line-height:1.6}
header{border-bottom:1px solid #888;margin-bottom:1em}
h1{font-size:1.4em;margin:0 0 .3em}
header p{margin:.2em 0}
nav ol{padding-left:2em}
nav a{color:#00c}
main p{margin:0;min-height:1.6em;white-space:pre-wrap}
ins{text-decoration:underline;text-decoration-thickness:2px;text-decoration-color:#007000;background:#c8f0c8}
del{text-decoration:line-through;color:#c00000}
ins.moved{text-decoration:underline double #a04080;background:#ece2f8}
del.moved{color:#783ca0}
span.format{text-decoration:underline dotted #e09000}
.badge{display:inline-block;border:1px solid #a04080;color:#a04080;font-size:.8em;padding:0 .3em;margin-left:.5em;border-radius:.3em}
.added{outline:2px solid #00a000;outline-offset:1px}
del.picture img,del.picture .placeholder{opacity:.5;outline:2px dashed #c00000}
.placeholder{display:inline-block;border:1px solid #888;background:#eee;color:#444;padding:.2em .5em;font-size:.9em}
table{border-collapse:collapse;margin:.3em 0}
td{border:1px solid #888;padding:.2em .4em;vertical-align:top}
hr{border:0;border-top:1px solid #000}
@media print{body{max-width:none;margin:0}nav a{color:#000}ins,ins.moved{background:none}}
)";

// Works byte by byte on UTF-8. This is enough because the escaped ASCII bytes never occur inside a
// multibyte sequence. Carriage returns are dropped, so CRLF text does not leave stray characters
// under white-space:pre-wrap.
void AppendEscaped(std::string& out, std::string_view utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\r': break;
        default: out += c;
        }
    }
}

// Standard padded base64. For example, "Ma" (2 bytes) packs into 0x4D6100, writes the digits for k
// = 0..2 and pads k = 3, giving "TWE=". A single trailing byte gets two '=' instead.
std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // This is the exact output length: 4 input bytes give (4+2)/3*4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < count ? uint8_t(bytes[i + k]) : 0);
        for (size_t k = 0; k < 4; ++k)
            out += k <= count ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// A bare bitmap (info header, rows) with the file header a browser needs before it.
std::string BitmapFile(const std::string& dib)
{
    // Writes the 14-byte file header in little-endian order: the signature, the whole file's size,
    // a reserved zero, and the offset at which the pixel rows begin.
    std::string file = "BM";
    const auto put32 = [&file](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file += char((value >> (8 * i)) & 0xFF);
    };
    // The size counts the 14 header bytes plus the bitmap itself: a 1000-byte bitmap gives 1014.
    put32(uint32_t(14 + dib.size()));
    put32(0);
    put32(14 + 40); // 24-bit: the rows follow the 40-byte header, no colour table
    return file + dib;
}

// ResolveColor's value holds red in the low byte, so the bytes are printed low to high. For
// example, 0x00FF8000 gives "#0080ff". The 8-byte buffer fits '#', six digits and the terminator.
std::string HexColor(platform::Color color)
{
    const uint32_t rgb = uint32_t(platform::ResolveColor(color));
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return text;
}

// The mark a text style carries in the page. MovedAway is the old place of moved text and Moved
// its new place.
enum class Mark : uint8_t { None, Inserted, Deleted, Moved, MovedAway, Format };

// Writes a comparison document and the documents of its tables' cells.
class HtmlBodyWriter {
public:
    // Pairs each change's start item with its 1-based number. The stable sort keeps changes that
    // start at the same item in list order, so their anchors follow the list's numbering.
    HtmlBodyWriter(const TCustomRVData& document, const ComparisonStyles& styles, const std::vector<MarkedChange>& changes,
                   std::string& out)
        : m_document(document), m_styles(styles), m_out(out)
    {
        MapStyles();
        for (size_t i = 0; i < changes.size(); ++i)
            m_anchors.push_back({changes[i].start.itemNo, int32_t(i + 1)});
        std::stable_sort(m_anchors.begin(), m_anchors.end());
    }

    // Starts at the top document. The anchor cursor is never reset, so a second call on the same
    // writer would write no anchors.
    void Write() { WriteData(m_document, true); }

private:
    // Every style first maps to itself unmarked. Each list of ComparisonStyles is indexed by
    // original style, and its value is the marked copy. For example, deleted[3] = 17 makes a run
    // in style 17 show as <del>, formatted as style 3. Copies outside the sheet are ignored, and a
    // copy named in two lists keeps the later list's mark.
    void MapStyles()
    {
        const TRVStyle* sheet = m_document.GetRVStyle();
        const int32_t count = sheet ? sheet->TextStyles().Count() : 0;
        // Clamped at zero so that a negative count cannot become a huge size.
        m_marks.assign(size_t(std::max(count, 0)), {0, Mark::None});
        for (int32_t i = 0; i < count; ++i)
            m_marks[size_t(i)].first = i;
        const std::pair<const std::vector<int32_t>*, Mark> marks[] = {
            {&m_styles.deleted, Mark::Deleted}, {&m_styles.movedAway, Mark::MovedAway},
            {&m_styles.inserted, Mark::Inserted}, {&m_styles.moved, Mark::Moved},
            {&m_styles.formatChanged, Mark::Format},
        };
        for (const auto& [copies, mark] : marks)
            for (size_t original = 0; original < copies->size(); ++original)
                if (const int32_t copy = (*copies)[original]; copy >= 0 && copy < count)
                    m_marks[size_t(copy)] = {int32_t(original), mark};
    }

    // `open` tracks whether a <p> is open. Full-line items close it and stand alone. An inline
    // item that neither continues the open paragraph nor only starts a new line in it begins a new
    // <p>. Only the top document writes anchors, move badges and picture or item marks, because
    // those lists hold top-level item numbers. Text marks show in cells too, since they come from
    // styles.
    void WriteData(const TCustomRVData& data, bool top)
    {
        bool open = false;
        for (int32_t itemNo = 0; itemNo < data.CountItems(); ++itemNo) {
            const TCustomRVItemInfo& item = *data.ItemAt(itemNo);
            if (item.FullLine()) {
                CloseParagraph(open);
                if (top)
                    WriteAnchors(itemNo);
                WriteFullLine(data, item, itemNo, top);
                continue;
            }
            // An item that starts a new line inside an open paragraph becomes a <br>. Any other
            // non-continuing item, or any item when no paragraph is open, opens a fresh <p>.
            if (!open || !item.ContinuesParagraph()) {
                if (open && item.StartsNewLine()) {
                    m_out += "<br>";
                } else {
                    CloseParagraph(open);
                    OpenParagraph(data, item);
                    open = true;
                }
            }
            // The anchor goes before the badge and the item, so a link lands on the change itself.
            if (top)
                WriteAnchors(itemNo);
            if (top && Holds(m_styles.moveStarts, itemNo))
                m_out += "<span class=\"badge\">⇄ 移动</span>";
            WriteInline(data, item, itemNo, top);
        }
        CloseParagraph(open);
    }

    // Only centre and right alignment are written; any other alignment, a missing sheet or an
    // out-of-range ParaNo gives a plain <p>. The recorded output size lets CloseParagraph see
    // whether anything was written since.
    void OpenParagraph(const TCustomRVData& data, const TCustomRVItemInfo& item)
    {
        const TRVStyle* sheet = data.GetRVStyle();
        const bool known = sheet && item.ParaNo >= 0 && item.ParaNo < sheet->ParaStyles().Count();
        const TRVAlignment alignment = known ? sheet->ParaStyles()[item.ParaNo].Alignment : rvaLeft;
        m_out += alignment == rvaCenter ? "<p style=\"text-align:center\">"
                 : alignment == rvaRight ? "<p style=\"text-align:right\">"
                                         : "<p>";
        m_paragraphStart = m_out.size();
    }

    // An empty paragraph keeps its line.
    void CloseParagraph(bool& open)
    {
        // A paragraph holding only an anchor or a badge counts as non-empty. One whose runs all
        // had empty text counts as empty.
        if (open)
            m_out += m_out.size() == m_paragraphStart ? "<br></p>\n" : "</p>\n";
        open = false;
    }

    // Each change starts at an item of the document; several may start at one.
    void WriteAnchors(int32_t itemNo)
    {
        // Items are visited in increasing order, so this writes every anchor whose start is at or
        // before this item. For example, with anchors (0,1), (5,2) and (5,3), item 5 writes
        // change-2 and change-3. A start that was skipped lands on the next item written.
        while (m_nextAnchor < m_anchors.size() && m_anchors[m_nextAnchor].first <= itemNo) {
            const int32_t number = m_anchors[m_nextAnchor++].second;
            m_out += "<a id=\"change-" + std::to_string(number) + "\"></a>";
        }
    }

    // Text items have a non-negative style. Items that are neither text nor pictures, such as list
    // markers, are written as the text ItemPartText gives for them.
    void WriteInline(const TCustomRVData& data, const TCustomRVItemInfo& item, int32_t itemNo, bool top)
    {
        if (item.StyleNo >= 0) {
            WriteRun(data, item, itemNo);
            return;
        }
        if (const platform::Picture* picture = item.PictureOf()) {
            WritePicture(*picture, top && Holds(m_styles.deletedPictures, itemNo), top && Holds(m_styles.addedItems, itemNo));
            return;
        }
        TextWriteOptions options;
        options.textOnly = false; // list markers show their numbers
        AppendEscaped(m_out, Utf16TextToUtf8(ItemPartText(data, itemNo, 0, 1, options)));
    }

    // The lists of ComparisonStyles are in item order.
    static bool Holds(const std::vector<int32_t>& items, int32_t itemNo)
    {
        // binary_search needs each list in ascending order.
        return std::binary_search(items.begin(), items.end(), itemNo);
    }

    // The length 1 << 30 takes the whole item. An empty run writes nothing, not even its mark
    // tags. A style beyond the map is shown unmarked under its own number. The mark tag encloses
    // the formatting span, so the mark's decoration and the run's own CSS both apply.
    void WriteRun(const TCustomRVData& data, const TCustomRVItemInfo& item, int32_t itemNo)
    {
        TextWriteOptions options;
        const std::string text = Utf16TextToUtf8(ItemPartText(data, itemNo, 0, 1 << 30, options));
        if (text.empty())
            return;
        const auto [styleNo, mark] = item.StyleNo < int32_t(m_marks.size()) ? m_marks[size_t(item.StyleNo)]
                                                                              : std::pair{item.StyleNo, Mark::None};
        const char* open = "";
        const char* close = "";
        switch (mark) {
        case Mark::None: break;
        case Mark::Inserted: open = "<ins>"; close = "</ins>"; break;
        case Mark::Deleted: open = "<del>"; close = "</del>"; break;
        case Mark::Moved: open = "<ins class=\"moved\">"; close = "</ins>"; break;
        case Mark::MovedAway: open = "<del class=\"moved\">"; close = "</del>"; break;
        case Mark::Format: open = "<span class=\"format\">"; close = "</span>"; break;
        }
        m_out += open;
        const std::string css = RunCss(data, styleNo);
        if (!css.empty())
            m_out += "<span style=\"" + css + "\">";
        AppendEscaped(m_out, text);
        if (!css.empty())
            m_out += "</span>";
        m_out += close;
    }

    // The run's own formatting, where it is not the page's.
    static std::string RunCss(const TCustomRVData& data, int32_t styleNo)
    {
        // An unknown style gives no CSS. Size 10 and the window-text colour count as the page's
        // defaults. For example, a bold 12-point run in window text with no back colour gives
        // "font-weight:bold;font-size:12pt;".
        const TRVStyle* sheet = data.GetRVStyle();
        if (!sheet || styleNo < 0 || styleNo >= sheet->TextStyles().Count())
            return {};
        const TFontInfo& font = sheet->TextStyles()[styleNo];
        std::string css;
        if (font.Style.Contains(fsBold))
            css += "font-weight:bold;";
        if (font.Style.Contains(fsItalic))
            css += "font-style:italic;";
        if (font.Style.Contains(fsUnderline))
            css += "text-decoration:underline;";
        if (font.Size != 10 && font.Size > 0)
            css += "font-size:" + std::to_string(font.Size) + "pt;";
        if (font.Color != clWindowText && font.Color != clNone)
            css += "color:" + HexColor(font.Color) + ";";
        if (font.BackColor != clNone)
            css += "background:" + HexColor(font.BackColor) + ";";
        return css;
    }

    // Metafiles, and pictures with a non-positive width or height, become a placeholder box giving
    // the size. JPEGs embed their own bytes. Every other picture embeds the bitmap BitmapOverWhite
    // returns, with a file header added. The stylesheet fades and dashes a deleted picture through
    // its <del class="picture"> wrapper.
    void WritePicture(const platform::Picture& picture, bool deleted, bool added)
    {
        if (deleted)
            m_out += "<del class=\"picture\">";
        const std::string size = " width=\"" + std::to_string(picture.Width()) + "\" height=\"" +
                                 std::to_string(picture.Height()) + "\"";
        const char* cls = added ? " class=\"added\"" : "";
        if (picture.IsMetafile() || picture.Width() <= 0 || picture.Height() <= 0) {
            m_out += std::string("<span") + (added ? " class=\"placeholder added\"" : " class=\"placeholder\"") +
                     ">图片 " + std::to_string(picture.Width()) + " × " + std::to_string(picture.Height()) + "</span>";
        } else if (picture.Format() == platform::PictureFormat::Jpeg) {
            m_out += std::string("<img") + cls + size + " alt=\"图片\" src=\"data:image/jpeg;base64," +
                     Base64(picture.Bytes()) + "\">";
        } else {
            m_out += std::string("<img") + cls + size + " alt=\"图片\" src=\"data:image/bmp;base64," +
                     Base64(BitmapFile(BitmapOverWhite(picture))) + "\">";
        }
        if (deleted)
            m_out += "</del>";
    }

    // Tables and rvsBreak items each have their own form. Any other full-line item is written
    // inline in a paragraph of its own. The added outline applies only at the top level.
    void WriteFullLine(const TCustomRVData& data, const TCustomRVItemInfo& item, int32_t itemNo, bool top)
    {
        const bool added = top && Holds(m_styles.addedItems, itemNo);
        if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(&item)) {
            WriteTable(*table, added);
            return;
        }
        if (item.StyleNo == rvsBreak) {
            m_out += added ? "<hr class=\"added\">\n" : "<hr>\n";
            return;
        }
        m_out += "<p>";
        WriteInline(data, item, itemNo, top);
        m_out += "</p>\n";
    }

    // A null cell writes no <td>. Spans are written only when greater than 1. Cells are written
    // with top false, so no anchors, badges or picture marks appear inside them.
    void WriteTable(const TRVTableItemInfo& table, bool added)
    {
        m_out += added ? "<table class=\"added\">\n" : "<table>\n";
        for (int32_t r = 0; r < table.RowCount(); ++r) {
            m_out += "<tr>";
            for (int32_t c = 0; c < table.ColCount(); ++c) {
                const TRVTableCellData* cell = table.Cells(r, c);
                if (!cell)
                    continue;
                m_out += "<td";
                if (cell->ColSpan > 1)
                    m_out += " colspan=\"" + std::to_string(cell->ColSpan) + "\"";
                if (cell->RowSpan > 1)
                    m_out += " rowspan=\"" + std::to_string(cell->RowSpan) + "\"";
                m_out += ">";
                WriteData(*cell, false);
                m_out += "</td>";
            }
            m_out += "</tr>\n";
        }
        m_out += "</table>\n";
    }

    // These are references, so the document, styles and output string must outlive the writer.
    const TCustomRVData& m_document;
    const ComparisonStyles& m_styles;
    std::string& m_out;
    // Indexed by style number: the style to format with and the mark to show.
    std::vector<std::pair<int32_t, Mark>> m_marks; // by style: the original style and its mark
    // Sorted by item; m_nextAnchor is the first one not yet written.
    std::vector<std::pair<int32_t, int32_t>> m_anchors; // item, change number
    size_t m_nextAnchor = 0;
    // The output size just after the last <p> was opened.
    size_t m_paragraphStart = 0;
};

// Cut TEXT short at a character boundary (UTF-8 continuation bytes are 10xxxxxx).
std::string Shortened(std::string text)
{
    // The limit counts bytes, not characters. For example, if byte 60 is the second byte of a
    // three-byte character that begins at 59, the cut moves back to 59 and keeps 59 bytes.
    constexpr size_t kMost = 60;
    if (text.size() <= kMost)
        return text;
    size_t cut = kMost;
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "…";
}

// The text a change took out and put in ("旧 → 新"), from the runs of the document it spans;
// where it stands in a table; or the kind of the items it holds.
std::string ChangeWords(const TCustomRVData& document, const MarkedChange& change, const ComparisonStyles& styles)
{
    // A change inside a table is described by its 1-based row, and its column when known.
    if (change.cellRow >= 0)
        return "表格第 " + std::to_string(change.cellRow + 1) + " 行" +
               (change.cellCol >= 0 ? "第 " + std::to_string(change.cellCol + 1) + " 列" : std::string());
    std::string deleted;
    std::string kept;
    bool items = false;
    TextWriteOptions options;
    // The range is clamped to the document's items. Within it, each text item's text goes to the
    // deleted side or the kept side according to IsDeletedStyle. Unmarked text in the range counts
    // as kept. A side stops growing once it reaches 200 bytes, though one item can carry it past
    // that.
    const int32_t last = std::min(change.end.itemNo, document.CountItems() - 1);
    for (int32_t itemNo = std::max(change.start.itemNo, 0); itemNo <= last; ++itemNo) {
        const int32_t styleNo = document.ItemAt(itemNo)->StyleNo;
        items = items || styleNo < 0;
        std::string& words = IsDeletedStyle(styles, styleNo) ? deleted : kept;
        if (styleNo >= 0 && words.size() < 200)
            words += Utf16TextToUtf8(ItemPartText(document, itemNo, 0, 1 << 30, options));
    }
    // A range holding only non-text items gets a generic phrase. A range with nothing at all gets
    // an empty string, which AppendChangeList leaves out.
    if (deleted.empty() && kept.empty())
        return items ? "图片等内容" : std::string();
    if (deleted.empty() || kept.empty())
        return Shortened(deleted + kept);
    // For example, deleted "cat" and kept "dog" give "cat → dog". Each side is shortened on its
    // own.
    return Shortened(deleted) + " → " + Shortened(kept);
}

// Moves and format changes have fixed words. A text change with both counts positive is a
// replacement. With only inserted characters it is an insertion, and in every other case,
// including both counts zero, a deletion.
std::string ChangeKindWords(const MarkedChange& change)
{
    switch (change.kind) {
    case ChangeKind::Moved: return "移动";
    case ChangeKind::Format: return "格式";
    case ChangeKind::Text: break;
    }
    if (change.deletedChars > 0 && change.insertedChars > 0)
        return "替换";
    return change.insertedChars > 0 ? "插入" : "删除";
}

// Entry i links to #change-(i+1), the same number HtmlBodyWriter gives change i's anchor. Each
// entry's summary and the change's own words are escaped, so document text cannot inject markup.
void AppendChangeList(std::string& out, const TCustomRVData& document, const std::vector<MarkedChange>& changes,
                      const ComparisonStyles& styles)
{
    out += "<nav>\n<h2>修改列表</h2>\n";
    // With no changes the nav holds a single note and no list.
    if (changes.empty()) {
        out += "<p>没有修改。</p>\n</nav>\n";
        return;
    }
    out += "<ol>\n";
    for (size_t i = 0; i < changes.size(); ++i) {
        const MarkedChange& change = changes[i];
        out += "<li><a href=\"#change-" + std::to_string(i + 1) + "\">" + ChangeKindWords(change) + "</a>";
        const std::string words = ChangeWords(document, change, styles);
        if (!words.empty()) {
            out += "：";
            AppendEscaped(out, words);
        }
        if (!change.words.empty()) {
            out += "（";
            AppendEscaped(out, platform::ToUtf8(change.words));
            out += "）";
        }
        out += "</li>\n";
    }
    out += "</ol>\n</nav>\n";
}

} // namespace

// The reserve of 4096 bytes plus 48 per item is only a starting capacity; the string grows as
// needed. The title is escaped twice, once for <title> and once for <h1>. The change list must
// come before <main>, since the body's anchors are what its links point to.
std::string WriteComparisonHtml(const TCustomRVData& document, const ComparisonStyles& styles,
                                const std::vector<MarkedChange>& changes, const ComparisonPage& page)
{
    std::string out;
    out.reserve(4096 + size_t(document.CountItems()) * 48);
    out += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendEscaped(out, page.title);
    out += "</title>\n<style>\n";
    out += kStyleSheet;
    out += "</style>\n</head>\n<body>\n<header>\n<h1>";
    AppendEscaped(out, page.title);
    out += "</h1>\n";
    for (const std::string& line : page.lines) {
        out += "<p>";
        AppendEscaped(out, line);
        out += "</p>\n";
    }
    out += "</header>\n";
    AppendChangeList(out, document, changes, styles);
    out += "<main>\n";
    HtmlBodyWriter(document, styles, changes, out).Write();
    out += "</main>\n</body>\n</html>\n";
    return out;
}

} // namespace vellum::compare
