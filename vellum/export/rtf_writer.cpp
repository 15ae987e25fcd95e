/*
 * Turns a document, or the part of it holding the selection, into RTF text and hands it to a
 * memory stream. WriteRtf picks the source document, and WriteDocument chooses a context and, for
 * a complete top-level write, fills its tables and writes the header. WriteBody then runs an
 * RtfBodyWriter over an item range. The writer goes item by item, emitting breaks, bookmarks,
 * hyperlink fields, character styles, revision groups and content. It carries paragraph and
 * text-style state between items so that control words are repeated only when something changes.
 * AppendRtfDocument writes nested documents such as cells and notes into the caller's context,
 * with a bound on how deeply they may nest.
 */
#include "vellum/export/rtf_writer.h"

#include "vellum/document/custom_rv_data.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/rtf_context.h"
#include "vellum/export/rtf_header.h"
#include "vellum/export/rtf_properties.h"
#include "vellum/export/rtf_text.h"
#include "vellum/export/text_writer.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_read_pass.h"
#include "vellum/vellum_error.h"
#include "vellum/style/list_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace vellum {
namespace {

// Put before each paragraph, line or page break so the RTF source breaks into lines.
constexpr const char* kCrLf = "\r\n";

// A non-negative StyleNo marks a text item; negative values are item kinds such as rvsTable or
// rvsBreak.
bool IsText(const TCustomRVItemInfo& item)
{
    return item.StyleNo >= 0;
}

int32_t CharCount(const TCustomRVItemInfo& item)
{
    // Unicode text holds two bytes per character, so 10 bytes count as 5. 8-bit text counts bytes.
    return int32_t(item.UnicodeText() ? item.Text.size() / 2 : item.Text.size());
}

int32_t FirstOffset(const TCustomRVItemInfo& item)
{
    // Text offsets run from 1 (before the first character) to CharCount + 1 (after the last); a
    // non-text item has only 0 (before) and 1 (after). For "abc" the first offset is 1 and the
    // last is 4.
    return IsText(item) ? 1 : 0;
}

int32_t LastOffset(const TCustomRVItemInfo& item)
{
    return IsText(item) ? CharCount(item) + 1 : 1;
}

// Bookmark names keep letters and digits; everything else becomes "_".
std::string BookmarkName(const std::string& name)
{
    // For example, "Sec 2.1" becomes "Sec_2_1".
    std::string out = name;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return out;
}

// The body of one write: paragraphs, text runs and items of a range.
class RtfBodyWriter {
public:
    RtfBodyWriter(const TCustomRVData& data, const TRVStyle& style, RtfWriteContext& context,
                  const RtfWriteOptions& options, std::string& out)
        : m_data(data), m_style(style), m_context(context), m_options(options), m_out(out),
          m_duplicate(HasOption(data.Settings().RTFOptions, rvrtfDuplicateUnicode))
    {
    }

    void Write(ItemPosition start, ItemPosition end)
    {
        m_start = start;
        // Inner items are written whole; only the start and end items are clipped to the range's
        // offsets.
        for (int32_t itemNo = start.itemNo; itemNo <= end.itemNo; ++itemNo) {
            const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
            const int32_t from = itemNo == start.itemNo ? start.offset : FirstOffset(item);
            const int32_t to = itemNo == end.itemNo ? end.offset : LastOffset(item);
            if (Skipped(item, itemNo, start, end, from, to))
                continue;
            WriteItem(item, itemNo, from, to);
        }
        // The document's end checkpoint is written only when the range reaches past the end of the
        // last item.
        if (m_data.EndCheckpoint && end.itemNo == m_data.CountItems() - 1 && end.offset >= LastOffset(*m_data.ItemAt(end.itemNo)))
            WriteBookmark(m_data.EndCheckpoint->Name);
    }

    // The final "\par": not when the range ends inside a paragraph, and not after a line, which
    // has ended its paragraph already.
    bool NeedsFinalPar(ItemPosition end) const
    {
        if (m_lineEnded || !m_paragraphWritten)
            return false;
        const TCustomRVItemInfo& last = *m_data.ItemAt(end.itemNo);
        if (end.offset < LastOffset(last))
            return false;
        // The paragraph is closed only when no item follows, or when the next item starts a
        // paragraph of its own.
        return end.itemNo + 1 >= m_data.CountItems() || !m_data.ItemAt(end.itemNo + 1)->ContinuesParagraph();
    }

private:
    // 1. Parts of the range that hold nothing of an end item.
    bool Skipped(const TCustomRVItemInfo& item, int32_t itemNo, ItemPosition start, ItemPosition end, int32_t from,
                 int32_t to) const
    {
        // A non-text item is skipped when the range starts after it (offset 1) or ends before it
        // (offset 0).
        if (!IsText(item))
            return (itemNo == start.itemNo && start.offset >= 1) || (itemNo == end.itemNo && end.offset <= 0);
        // A range inside a single item, or an empty text item, is never skipped, so that its
        // paragraph still opens.
        if (start.itemNo == end.itemNo || item.Text.empty())
            return false;
        // For "abc", a start offset of 4 lies after the last character and a closing offset of 1
        // lies before the first, so neither end item contributes text.
        return (itemNo == start.itemNo && from > CharCount(item)) || (itemNo == end.itemNo && to <= 1);
    }

    const TRVMarkerItemInfo* ParagraphMarker(int32_t itemNo) const
    {
        // Walks back to the item that starts the paragraph, taking item 0 as a start. The cast
        // gives null unless that item is a list marker.
        while (itemNo > 0 && !m_data.StartsParagraphAt(itemNo))
            --itemNo;
        return dynamic_cast<const TRVMarkerItemInfo*>(m_data.ItemAt(itemNo));
    }

    const TRVListLevel* MarkerLevel(const TRVMarkerItemInfo* marker) const
    {
        if (!marker || marker->Level < 0)
            return nullptr;
        return m_style.ListStyles().FindLevel(marker->ListNo, marker->Level);
    }

    // 2. Line and paragraph breaks. The first item of a range opens its paragraph even when it
    // continues one, so that a selection from the middle of a paragraph has its properties.
    void WriteBreaks(const TCustomRVItemInfo& item, int32_t itemNo)
    {
        // The range's first item counts as first only until a paragraph has been opened.
        const bool first = itemNo == m_start.itemNo && !m_paragraphWritten;
        if (item.ContinuesParagraph() && !first)
            return;
        m_out += kCrLf;
        // A page break goes before a full-line item (such as a table) only when the item is not
        // the range's first.
        if (!first && item.FullLine() && item.BreakPageBefore()) {
            m_out += "\\page ";
            // Two tables in a row would otherwise be read as one.
            if (item.StyleNo == rvsTable && itemNo > m_start.itemNo && m_data.ItemAt(itemNo - 1)->StyleNo == rvsTable)
                m_out += "\\par ";
        } else if (!first && item.StartsNewLine()) {
            WriteBreak("\\line ", itemNo);
        } else {
            StartParagraph(item, itemNo);
        }
    }

    void StartParagraph(const TCustomRVItemInfo& item, int32_t itemNo)
    {
        // Closes the previous paragraph, unless a line or table already ended it.
        if (m_paragraphWritten && !m_lineEnded) {
            WriteBreak("\\par ", itemNo);
            if (m_markerParagraph) {
                // After a list-marker paragraph, character formatting is reset and m_textStyle is
                // cleared, so the next run writes its style again.
                m_out += "\\plain";
                m_textStyle = -1;
            }
        }
        // A page break before an ordinary paragraph follows that paragraph's \par, but only when
        // something was written before it.
        if (m_paragraphWritten && item.BreakPageBefore() && !item.FullLine())
            m_out += "\\page ";
        const TRVMarkerItemInfo* marker = ParagraphMarker(itemNo);
        // \pard and the paragraph properties are written again only when the paragraph style or
        // marker changes, after a line-ended item, or for the first paragraph. Otherwise the
        // previous paragraph's properties carry over.
        if (item.ParaNo != m_paraNo || marker != m_marker || m_lineEnded || !m_paragraphWritten) {
            m_out += "\\pard";
            const TParaInfo& para = m_style.ParaStyles()[item.ParaNo];
            // With a style sheet saved, a standard paragraph style is referred to by its ParaNo.
            if (HasOption(m_context.Options, rvrtfSaveStyleSheet) && para.Standard)
                m_out += "\\s" + std::to_string(item.ParaNo);
            m_out += RtfParagraphProperties(para, item.ParaNo, MarkerLevel(marker), m_context, m_options.level) + " ";
        }
        m_paraNo = item.ParaNo;
        m_marker = marker;
        m_markerParagraph = marker != nullptr;
        m_paragraphWritten = true;
        m_lineEnded = false;
    }

    // A break is a revision of its own, in a group, so that the runs' revisions never reach it.
    void WriteBreak(const char* word, int32_t itemNo)
    {
        const RtfRevision revision = BreakRevision(itemNo);
        if (revision == RtfRevision::None) {
            m_out += word;
            return;
        }
        m_out += "{" + RtfRevisionWords(*m_context.Revisions, revision) + " " + word + "}";
    }

    RtfRevision BreakRevision(int32_t itemNo) const
    {
        // With no revision table, or with a forced revision in effect, the forced value (possibly
        // None) decides.
        if (!m_context.Revisions || m_context.Forced != RtfRevision::None)
            return m_context.Forced;
        const auto& breakBefore = m_context.Revisions->breakBefore;
        return breakBefore ? breakBefore(m_data, itemNo) : RtfRevision::None;
    }

    // The revision of ITEM's runs, or of ITEM itself when it is not text; STYLENO becomes the
    // style written for a run.
    RtfRevision ItemRevision(const TCustomRVItemInfo& item, int32_t itemNo, int32_t& styleNo) const
    {
        if (!m_context.Revisions)
            return RtfRevision::None;
        const RtfRevisions& revisions = *m_context.Revisions;
        RtfRevision revision = RtfRevision::None;
        if (IsText(item) && revisions.textStyle)
            revision = revisions.textStyle(styleNo, styleNo);
        else if (!IsText(item) && revisions.item)
            revision = revisions.item(m_data, itemNo);
        // A forced revision set by an enclosing table overrides the item's own revision.
        return m_context.Forced != RtfRevision::None ? m_context.Forced : revision;
    }

    // Opens the group of a revised run or item; true when it did.
    bool OpenRevision(RtfRevision revision)
    {
        if (revision == RtfRevision::None)
            return false;
        m_out += "{" + RtfRevisionWords(*m_context.Revisions, revision) + " ";
        return true;
    }

    // A non-text item that is a revision: one inside a line in a group of its own; one that
    // writes its own paragraphs (a table) has every run and break inside it marked instead.
    void WriteRevisedItem(const TCustomRVItemInfo& item, int32_t itemNo, RtfRevision revision)
    {
        if (!item.FullLine()) {
            const bool group = OpenRevision(revision);
            WriteItemRtf(item, itemNo);
            if (group)
                m_out += "}";
            return;
        }
        // The forced revision is saved and restored around the item, so that only the runs and
        // breaks inside it are marked.
        const RtfRevision outer = m_context.Forced;
        m_context.Forced = revision;
        WriteItemRtf(item, itemNo);
        m_context.Forced = outer;
    }

    void WriteBookmark(const std::string& name)
    {
        std::string bookmark = BookmarkName(name);
        // A name left empty gets a numbered fallback. The counter rises for every bookmark, so
        // fallback names differ from one another.
        if (bookmark.empty())
            bookmark = "VellumCheckpoint" + std::to_string(m_context.BookmarkCount);
        ++m_context.BookmarkCount;
        std::string escaped;
        AppendRtfEscaped(escaped, bookmark, m_data.CodePageOfStyle(-1), false);
        m_out += "{\\*\\bkmkstart " + escaped + "}{\\*\\bkmkend " + escaped + "}";
    }

    // 4. A hypertext item opens a field when it has a target or a hint.
    bool OpenLink(const TCustomRVItemInfo& item, int32_t itemNo)
    {
        // Text links come from the style's Jump flag; of the non-text items, only hot pictures and
        // hotspots are links.
        const bool jump = IsText(item) ? m_style.TextStyles()[m_data.EffectiveStyleNo(item)].Jump
                                       : item.StyleNo == rvsHotPicture || item.StyleNo == rvsHotspot;
        if (!jump)
            return false;
        std::string target;
        std::string switches;
        LinkTarget(itemNo, target, switches);
        if (!item.Hint().empty()) {
            std::string hint = item.Hint();
            // Double quotes in the hint become single quotes, so they cannot end the quoted \o
            // argument.
            std::replace(hint.begin(), hint.end(), '"', '\'');
            switches = "\\o \"" + hint + "\"" + switches;
        }
        // A target starting with "#" points into the document. It gets the same name cleaning as
        // WriteBookmark, so it matches the bookmark, plus the \l switch.
        if (!target.empty() && target[0] == '#') {
            target = BookmarkName(target.substr(1));
            switches = "\\l " + switches;
        }
        // With neither a target nor switches, the item is written as plain content without a
        // field.
        if (target.empty() && switches.empty())
            return false;
        // A NUL in the switches splits them: the part before goes ahead of the quoted target and
        // the rest follows it. With no NUL, all switches come first.
        const size_t split = switches.find('\0');
        const std::string before = switches.substr(0, split);
        const std::string after = split == std::string::npos ? std::string() : switches.substr(split + 1);
        std::string doubled;
        // Backslashes in the target are doubled inside the field instruction, so "C:\a" is written
        // as "C:\\a".
        for (char c : target)
            doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
        const uint32_t codePage = m_data.CodePageOfStyle(-1);
        m_out += "{\\field{\\*\\fldinst HYPERLINK ";
        AppendRtfEscaped(m_out, before, codePage, false);
        m_out += "\"";
        AppendRtfEscaped(m_out, doubled, codePage, false);
        m_out += "\"";
        if (!after.empty()) {
            m_out += " ";
            AppendRtfEscaped(m_out, after, codePage, false);
        }
        // The field-result group is left open; WriteItem closes it and the field with "}}" after
        // the content.
        m_out += "}{\\fldrslt ";
        return true;
    }

    void LinkTarget(int32_t itemNo, std::string& target, std::string& switches) const
    {
        const RtfHooks& hooks = m_context.Hooks;
        // OnWriteHyperlink takes precedence and may set both target and switches; OnURLNeeded only
        // gives a target.
        if (hooks.OnWriteHyperlink)
            hooks.OnWriteHyperlink(m_data, itemNo, target, switches);
        else if (hooks.OnURLNeeded)
            hooks.OnURLNeeded(m_data, itemNo, target);
    }

    int32_t TextStyleOf(const TCustomRVItemInfo& item) const
    {
        if (IsText(item))
            return m_data.EffectiveStyleNo(item);
        // A label item is formatted with its drawing text style; every other non-text item gets -1
        // and no character style.
        if (dynamic_cast<const TRVLabelItemInfo*>(&item))
            return item.DrawingTextStyle();
        return -1;
    }

    void SelectTextStyle(int32_t styleNo)
    {
        // Consecutive runs of the same style share one set of character properties.
        if (styleNo == m_textStyle)
            return;
        m_out += "\\plain ";
        const TFontInfo& info = m_style.TextStyles()[styleNo];
        if (HasOption(m_context.Options, rvrtfSaveStyleSheet) && info.Standard)
            m_out += "\\cs" + std::to_string(int64_t(styleNo) + m_style.ParaStyles().Count());
        m_out += RtfCharacterProperties(m_style, styleNo, m_context, false) + " ";
        m_textStyle = styleNo;
    }

    // True when the output ends in a control word with a number and no space after it ("\uc1"
    // restored after a run): a space or digit that starts the next text would be read as part
    // of it.
    bool EndsInNumberedWord() const
    {
        size_t pos = m_out.size();
        while (pos > 0 && std::isdigit(static_cast<unsigned char>(m_out[pos - 1])))
            --pos;
        if (pos == m_out.size())
            return false;
        if (pos > 0 && m_out[pos - 1] == '-')
            --pos;
        const size_t digits = pos;
        while (pos > 0 && std::isalpha(static_cast<unsigned char>(m_out[pos - 1])))
            --pos;
        // At least one letter must stand between the backslash and the number.
        return pos < digits && pos > 0 && m_out[pos - 1] == '\\';
    }

    void WriteTextPart(const TCustomRVItemInfo& item, int32_t styleNo, int32_t from, int32_t to)
    {
        const size_t start = m_out.size();
        const bool delimit = EndsInNumberedWord();
        AppendTextPart(item, styleNo, from, to);
        if (delimit && m_out.size() > start && (m_out[start] == ' ' || std::isdigit(static_cast<unsigned char>(m_out[start]))))
            m_out.insert(start, 1, ' ');
    }

    void AppendTextPart(const TCustomRVItemInfo& item, int32_t styleNo, int32_t from, int32_t to)
    {
        const TFontInfo& info = m_style.TextStyles()[styleNo];
        const bool raw = info.Options.Contains(rvteoRTFCode);
        const uint32_t codePage = m_data.CodePageOfStyle(styleNo);
        const std::string_view text = item.Text;
        const int32_t count = CharCount(item);
        // One-based offsets become zero-based character indices clamped to the text, with last
        // never below first. For "hello", from 2 to 4 gives indices 1 to 3, which is "el".
        const size_t first = size_t(std::clamp(from - 1, 0, count));
        const size_t last = size_t(std::clamp(to - 1, int32_t(first), count));
        if (item.UnicodeText()) {
            // Unicode text is cut at two bytes per character.
            AppendRtfUnicode(m_out, BytesToUtf16(text.substr(first * 2, (last - first) * 2)), codePage, m_duplicate,
                             raw);
            return;
        }
        // For 8-bit text, CharStartAt gives the byte positions of both ends under the style's code
        // page.
        const size_t begin = CharStartAt(codePage, text, first);
        const std::string_view part = text.substr(begin, CharStartAt(codePage, text, last) - begin);
        // Text in a style marked as RTF code is copied unescaped, as RTF source.
        if (raw)
            m_out += part;
        else
            AppendRtfEscaped(m_out, part, codePage, true);
    }

    bool HookTookOver(int32_t itemNo)
    {
        const SaveItemToFileEvent& hook = m_data.Settings().OnSaveItemToFile;
        if (!hook)
            return false;
        TRVRawByteString text;
        bool doDefault = true;
        // doDefault starts true. A hook that clears it supplies the item's RTF itself, and that
        // text is appended as it is.
        hook(m_options.path, m_data, itemNo, rvsfRTF, false, text, doDefault);
        if (!doDefault)
            m_out += text;
        return !doDefault;
    }

    void WriteItemRtf(const TCustomRVItemInfo& item, int32_t itemNo)
    {
        // Packs the writer's output, path, context, level and item into the target that the shared
        // item writer expects.
        RtfItemTarget target{m_out, m_options.path, m_context, m_options.level, itemNo, m_data};
        vellum::WriteItemRtf(item, target);
    }

    void WriteItem(const TCustomRVItemInfo& item, int32_t itemNo, int32_t from, int32_t to)
    {
        // Order matters: the break comes first, then the checkpoint's bookmark, then the link
        // field, so that the bookmark and field sit inside the new paragraph.
        WriteBreaks(item, itemNo);
        if (const TRVCPInfo* checkpoint = item.AttachedCheckpoint())
            WriteBookmark(checkpoint->Name);
        const bool field = OpenLink(item, itemNo);
        int32_t styleNo = TextStyleOf(item);
        // ownStyle keeps the item's own style for reading its text and code page, while styleNo
        // may become the revision's style for formatting.
        const int32_t ownStyle = styleNo;
        const RtfRevision revision = ItemRevision(item, itemNo, styleNo);
        if (styleNo >= 0) {
            const TextOptions options = m_style.TextStyles()[styleNo].Options;
            // Text in a style that holds HTML code, and not RTF code, is left out entirely.
            if (!options.Contains(rvteoHTMLCode) || options.Contains(rvteoRTFCode)) {
                SelectTextStyle(styleNo);
                if (!HookTookOver(itemNo)) {
                    const bool group = OpenRevision(revision);
                    if (IsText(item))
                        WriteTextPart(item, ownStyle, from, to);
                    else
                        WriteItemRtf(item, itemNo);
                    if (group)
                        m_out += "}";
                }
            }
        } else {
            // An item in a right-to-left paragraph is written left-to-right, and the paragraph is
            // switched back to right-to-left afterwards.
            const bool rtl = m_style.ParaStyles()[item.ParaNo].BiDiMode == rvbdRightToLeft;
            if (rtl)
                m_out += "\\ltrpar";
            if (!HookTookOver(itemNo))
                WriteRevisedItem(item, itemNo, revision);
            if (rtl)
                m_out += "\\rtlpar";
            // The item may have changed character formatting, so the next text run restates its
            // style.
            m_textStyle = -1;
            // A line and a table write their own paragraphs and close them.
            if (item.StyleNo == rvsBreak || item.StyleNo == rvsTable)
                m_lineEnded = true;
        }
        // Closes the field-result group and the field opened by OpenLink.
        if (field)
            m_out += "}}";
    }

    const TCustomRVData& m_data;
    const TRVStyle& m_style;
    RtfWriteContext& m_context;
    const RtfWriteOptions& m_options;
    std::string& m_out;
    bool m_duplicate;
    // The range's start, which WriteBreaks uses to recognize the first item.
    ItemPosition m_start;
    // -1 means no character style is in effect in the output.
    int32_t m_textStyle = -1;
    int32_t m_paraNo = -1;
    // The list marker of the paragraph written last, compared to decide whether \pard is needed.
    const TRVMarkerItemInfo* m_marker = nullptr;
    bool m_markerParagraph = false;
    // Set once any paragraph has been opened; until then, no \par or final \par is written.
    bool m_paragraphWritten = false;
    // Set after a line break or table item that has closed its own paragraph.
    bool m_lineEnded = false;
};

struct Range {
    ItemPosition start;
    ItemPosition end;
    bool Empty(const TCustomRVData& data) const
    {
        // Empty when the start is negative, the end comes before the start, or the end lies past
        // the last item.
        return start.itemNo < 0 || end.itemNo < start.itemNo || end.itemNo >= data.CountItems();
    }
};

Range RangeOf(const TCustomRVData& data, bool selectionOnly)
{
    if (!selectionOnly) {
        const int32_t count = data.CountItems();
        if (count == 0)
            return {};
        // The whole document runs from the first offset of item 0 to the last offset of the final
        // item.
        return {{0, FirstOffset(*data.ItemAt(0))}, {count - 1, LastOffset(*data.ItemAt(count - 1))}};
    }
    const auto* formatted = dynamic_cast<const TCustomRVFormattedData*>(&data);
    // Only formatted data has a selection; other data gives an empty range, so nothing is written.
    if (!formatted)
        return {};
    const ItemSelectionBounds bounds = formatted->GetSelectionInItems(true);
    return {bounds.start, bounds.end};
}

// The document holding the selection: a sub-document (a table cell) answers for itself.
const TCustomRVData& SelectionDocument(const TCustomRVData& data)
{
    const auto* formatted = dynamic_cast<const TCustomRVFormattedData*>(&data);
    if (!formatted)
        return data;
    // PartialSelectionItemNo names the item holding the selection, if any. Its active sub-document
    // is searched the same way, so nested cells are followed down to the innermost one.
    const int32_t partial = formatted->PartialSelectionItemNo();
    if (partial < 0 || partial >= data.CountItems())
        return data;
    const TCustomRVData* sub = data.ItemAt(partial)->ActiveSubDocument();
    return sub ? SelectionDocument(*sub) : data;
}

// An upper estimate of the body's size: escaped 8-bit text takes up to 4 bytes a byte, a UTF-16
// unit with its fallback about 20. Reserving it once saves the copies of a growing string;
// pages never written are never touched.
size_t EstimatedSize(const TCustomRVData& data, const Range& range)
{
    size_t size = 0;
    for (int32_t i = range.start.itemNo; i <= range.end.itemNo; ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        // 48 bytes per item allow for control words. A 100-byte 8-bit item counts 448 bytes, and a
        // 100-byte Unicode item counts 1048.
        size += item.Text.size() * (item.UnicodeText() ? 10 : 4) + 48;
    }
    return size;
}

void WriteBody(const TCustomRVData& data, const TRVStyle& style, RtfWriteContext& context,
               const RtfWriteOptions& options, const Range& range, bool top, std::string& out)
{
    // An empty range writes nothing, not even the final \par.
    if (range.Empty(data))
        return;
    if (top)
        out.reserve(out.size() + EstimatedSize(data, range));
    RtfBodyWriter body(data, style, context, options, out);
    body.Write(range.start, range.end);
    // Nested bodies never get the final \par; their callers close their own groups.
    if (top && body.NeedsFinalPar(range.end))
        out += "\\par";
}

void WriteDocument(const TCustomRVData& data, const TRVStyle& style, const RtfWriteOptions& options,
                   RtfWriteContext* given, std::string& out)
{
    // Only a complete document at level 0 gets a header, a final \par and the closing brace.
    const bool top = options.level == 0 && options.completeDocument;
    // The generator is seeded from the options, so writes with the same seed draw the same list
    // identifiers.
    std::mt19937 random(options.listIdSeed);
    RtfWriteContext own(options.twipsPerPixel, [&random] { return uint32_t(random()); });
    // A top-level write always uses its own context. Otherwise it uses the given context, or its
    // own when none is given.
    RtfWriteContext& context = top || !given ? own : *given;
    if (&context == &own) {
        // Only a context made here takes the options' hooks, the document's RTF options and the
        // revisions; a given context keeps its own.
        own.Hooks = options.hooks;
        own.Options = data.Settings().RTFOptions;
        own.Revisions = options.revisions;
    }
    const Range range = RangeOf(data, options.selectionOnly);
    if (top) {
        RtfHeaderDocuments extra{data, nullptr, nullptr};
        if (HasOption(context.Options, rvrtfSaveHeaderFooter)) {
            extra.header = options.header;
            extra.footer = options.footer;
        }
        // The context's tables are filled from the body and from the header and footer before the
        // header is written, so every colour those documents use is in the table.
        context.Fill(style, data, options.color);
        for (const TCustomRVData* part : {extra.header, extra.footer})
            if (part)
                context.AddItemColors(*part);
        AppendRtfHeader(out, style, extra, context);
    }
    WriteBody(data, style, context, options, range, top, out);
    // The closing brace that ends the complete document.
    if (top)
        out += "}";
}

} // namespace

void AppendRtfDocument(const TCustomRVData& data, RtfWriteContext& context, int32_t level, const std::string& path,
                       std::string& out)
{
    const TRVStyle* style = data.GetRVStyle();
    // A document with no style writes nothing.
    if (!style)
        return;
    // Documents made in code may nest without the reader's bound; the writer keeps the same one.
    if (context.Depth >= kMaxRvfNesting)
        throw EVellumError("Documents are nested too deeply");
    // Leave lowers the depth again on every exit from this function, including when WriteBody
    // throws.
    ++context.Depth;
    struct Leave {
        int32_t& depth;
        ~Leave() { --depth; }
    } leave{context.Depth};
    RtfWriteOptions options;
    options.path = path;
    options.level = level;
    // Only the body is written, without header, final \par or closing brace; the caller's groups
    // surround it.
    options.completeDocument = false;
    WriteBody(data, *style, context, options, RangeOf(data, false), false, out);
}

bool WriteRtf(const TCustomRVData& data, TRVMemoryStream& stream, const RtfWriteOptions& options,
              RtfWriteContext* context)
{
    // With selectionOnly, the innermost document holding the selection is written, along with that
    // document's own style.
    const TCustomRVData& source = options.selectionOnly ? SelectionDocument(data) : data;
    const TRVStyle* style = source.GetRVStyle();
    if (!style)
        return false;
    std::string out;
    bool ok = true;
    try {
        WriteDocument(source, *style, options, context, out);
    } catch (...) {
        ok = false;
    }
    // The stream receives the output even after a failure, holding what had been written before
    // the error.
    stream.WriteOwned(std::move(out));
    return ok;
}

} // namespace vellum
