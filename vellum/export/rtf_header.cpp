/*
 * Writes the start of an RTF document, up to where the body begins. In order, it writes the \rtf1
 * words (code page, Unicode fallback count, default language), the note separators and the
 * optional page words. Then come the font and colour tables held by the RtfWriteContext, the
 * optional style sheet, the list and list override tables, the optional revision table, the header
 * and footer, and the hook's extra RTF. The list section fills context.ListIds, ListOverrides and
 * RestartOverrides, which the marker writer later reads to choose its \ls numbers. The header and
 * footer are written through AppendRtfDocument with the same context, so they share its tables.
 */
#include "vellum/export/rtf_header.h"

#include "platform/color.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/export/rtf_context.h"
#include "vellum/export/rtf_properties.h"
#include "vellum/export/rtf_text.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/rvf/rv_doc_parameters.h"
#include "vellum/style/list_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace vellum {
namespace {

constexpr const char* kCrLf = "\r\n";
// List identifiers are taken modulo kMaxRandomId + 1, so they range from 0 to kMaxRandomId.
constexpr int32_t kMaxRandomId = 2147483646;

std::string Hex2(size_t value)
{
    char text[8];
    // Gives two lowercase hex digits, with values above 255 clamped: 12 gives "0c" and 300 gives
    // "ff".
    std::snprintf(text, sizeof text, "%02x", unsigned(std::min<size_t>(value, 255)));
    return text;
}

// The code page that default-charset text is read in: the style sheet's, resolved (0 is the
// system's). Readers take \ansicpg0 for 1252 and would turn GBK text into Latin letters.
uint32_t AnsiCodePage(const TRVStyle& style)
{
    return platform::ResolveCodePage(style.DefaultCodePage());
}

void AppendFontTable(std::string& out, const TRVStyle& style, const RtfWriteContext& context)
{
    out += "{\\fonttbl";
    const auto& fonts = context.Fonts();
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil";
        // DEFAULT_CHARSET fonts get no \fcharset word; each name is converted to its own charset's
        // code page before it is escaped.
        if (fonts[i].charset != DEFAULT_CHARSET)
            out += "\\fcharset" + std::to_string(fonts[i].charset);
        out += " ";
        const uint32_t codePage = style.CharsetCodePage(static_cast<FontCharset>(fonts[i].charset));
        AppendRtfEscaped(out, platform::FromUtf16(fonts[i].name, codePage), codePage, false);
        out += ";}";
    }
    out += "}";
}

void AppendColorTable(std::string& out, const RtfWriteContext& context)
{
    out += "{\\colortbl;";
    const auto& colors = context.Colors();
    // Starts at 1 because the ';' right after \colortbl is the empty entry that stands for the
    // automatic colour at index 0. ResolveColor gives 0x00BBGGRR, so 0x00336699 writes
    // \red153\green102\blue51.
    for (size_t i = 1; i < colors.size(); ++i) {
        const platform::Color rgb = platform::ResolveColor(colors[i]);
        out += "\\red" + std::to_string(rgb & 0xFF) + "\\green" + std::to_string((rgb >> 8) & 0xFF) + "\\blue" +
               std::to_string((rgb >> 16) & 0xFF) + ";";
    }
    out += "}";
}

int32_t LevelFormat(TRVListType type)
{
    // The kinds without a counter share 23, and AppendLevel leaves out \levelstartat for it;
    // image-list counters number like decimal.
    switch (type) {
    case rvlstDecimal:
    case rvlstImageListCounter: return 0;
    case rvlstUpperRoman: return 1;
    case rvlstLowerRoman: return 2;
    case rvlstUpperAlpha: return 3;
    case rvlstLowerAlpha: return 4;
    case rvlstBullet:
    case rvlstPicture:
    case rvlstImageList:
    case rvlstUnicodeBullet: return 23;
    }
    // Reached only for values outside the listed enumerators.
    return 23;
}

// Text of a numbered level: placeholders %N:s (N 0..8) become \'0N; the level numbers are their
// 1-based positions. At most 255 characters are kept.
void AppendNumberedLevelText(std::string& out, const std::string& format, uint32_t codePage)
{
    std::string text;
    std::string numbers;
    size_t length = 0;
    // Each placeholder or character counts one toward length, and the loop stops at 255. "%0:s."
    // gives the text \'00. and the numbers \'01 with length 2, so the group reads
    // {\leveltext\'02\'00.;}{\levelnumbers\'01;}.
    for (size_t i = 0; i < format.size() && length < 255;) {
        if (format[i] == '%' && i + 3 < format.size() && format[i + 1] >= '0' && format[i + 1] <= '8' &&
            format[i + 2] == ':' && (format[i + 3] == 's' || format[i + 3] == 'S')) {
            text += "\\'0" + std::string(1, format[i + 1]);
            numbers += "\\'" + Hex2(++length);
            i += 4;
            continue;
        }
        // Multibyte characters are copied whole, cut at the code page's character boundaries.
        const size_t next = platform::NextCharBoundary(codePage, format, i);
        AppendRtfEscaped(text, std::string_view(format).substr(i, next - i), codePage, true);
        ++length;
        // Advances at least one byte even when the boundary does not move, so the loop always
        // ends.
        i = next > i ? next : i + 1;
    }
    out += "{\\leveltext\\'" + Hex2(length) + text + ";}{\\levelnumbers" + numbers + ";}";
}

void AppendLevelText(std::string& out, const TRVListLevel& level, const TRVStyle& style, bool duplicate)
{
    const uint32_t codePage = style.DefaultCodePage();
    switch (level.ListType) {
    case rvlstBullet: {
        // The length prefix counts the bytes of the cut format string, at most 255; the Unicode
        // case below counts UTF-16 units.
        const std::string text = level.FormatString.substr(0, 255);
        out += "{\\leveltext\\'" + Hex2(text.size());
        AppendRtfEscaped(out, text, codePage, true);
        out += ";}{\\levelnumbers;}";
        return;
    }
    case rvlstUnicodeBullet: {
        const std::u16string text = level.FormatStringW.substr(0, 255);
        out += "{\\leveltext\\'" + Hex2(text.size());
        AppendRtfUnicode(out, text, codePage, duplicate, false);
        out += ";}{\\levelnumbers;}";
        return;
    }
    case rvlstPicture:
    case rvlstImageList:
        // Picture levels have empty level text; the marker writer writes the image itself.
        out += "{\\leveltext\\'00;}{\\levelnumbers;}";
        return;
    case rvlstDecimal:
    case rvlstLowerAlpha:
    case rvlstUpperAlpha:
    case rvlstLowerRoman:
    case rvlstUpperRoman:
    case rvlstImageListCounter:
        AppendNumberedLevelText(out, level.FormatString, codePage);
        return;
    }
}

void AppendLevel(std::string& out, const TRVListInfo& list, int32_t listNo, int32_t levelNo, const TRVListLevel& level,
                 const TRVStyle& style, RtfWriteContext& context, bool duplicate)
{
    const int32_t format = LevelFormat(level.ListType);
    // 0 for left, 1 for centre, 2 for right; any other alignment writes 0.
    const int32_t justification = level.MarkerAlignment == rvmaCenter ? 1 : level.MarkerAlignment == rvmaRight ? 2 : 0;
    out += "{\\listlevel\\levelnfc" + std::to_string(format) + "\\leveljc" + std::to_string(justification) +
           RtfLevelIndents(level, context);
    if (format != 23)
        out += "\\levelstartat" + std::to_string(level.StartFrom);
    if (level.Options.Contains(rvloLegalStyleNumbering))
        out += "\\levellegal1";
    // A level without rvloLevelReset keeps counting after a higher level, which \levelnorestart1
    // tells the reader.
    if (!level.Options.Contains(rvloLevelReset))
        out += "\\levelnorestart1";
    AppendLevelText(out, level, style, duplicate);
    if (const TRVMarkerFont* font = level.FontIfCreated())
        out += RtfMarkerFontProperties(style, *font, context);
    out += context.Extra(rv_rtfs_ListStyle, &list, listNo, levelNo, true);
    out += "}";
    out += kCrLf;
}

int32_t UniqueRandom(RtfWriteContext& context, const std::vector<int32_t>& taken)
{
    for (;;) {
        // Draws again until the id is absent from TAKEN.
        const auto id = int32_t(context.NextRandom() % uint32_t(kMaxRandomId + 1));
        if (std::find(taken.begin(), taken.end(), id) == taken.end())
            return id;
    }
}

void AppendList(std::string& out, const TRVListInfo& list, int32_t listNo, const TRVStyle& style,
                RtfWriteContext& context, std::vector<int32_t>& templates, bool duplicate)
{
    // The template id avoids the list ids made so far, and the list id below avoids the template
    // ids made so far.
    const int32_t templateId = UniqueRandom(context, context.ListIds);
    templates.push_back(templateId);
    const int levels = list.Levels.Count();
    out += "{\\list\\listtemplateid" + std::to_string(templateId);
    if (levels <= 1)
        out += "\\listsimple1";
    out += context.Extra(rv_rtfs_ListStyle, &list, listNo, -1, true);
    out += kCrLf;
    // A style without levels writes one default level, so that its markers still point at one.
    const TRVListLevel defaultLevel;
    // A style with more than one level always writes nine, repeating its last level, so three
    // levels give 0, 1, 2, 2, 2, 2, 2, 2, 2. A style with no levels writes the default level once.
    const int written = levels <= 1 ? 1 : 9;
    for (int i = 0; i < written; ++i) {
        const TRVListLevel& level = levels == 0 ? defaultLevel : list.Levels[std::min(i, levels - 1)];
        AppendLevel(out, list, listNo, i, level, style, context, duplicate);
    }
    const int32_t id = UniqueRandom(context, templates);
    // ListIds[l] belongs to list style l, because the overrides and the markers index it by
    // ListNo.
    context.ListIds.push_back(id);
    out += "\\listid" + std::to_string(id) + "}";
    out += kCrLf;
}

// One override per list style, and one more for every marker that restarts its numbering.
void AppendRestartOverrides(std::string& out, const TCustomRVData& data, RtfWriteContext& context, int32_t& next)
{
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(data.ItemAt(i));
        // Only DATA's own items are scanned. Markers whose list has no written id, or whose level
        // is negative, are skipped.
        if (!marker || !marker->ResetNumbering || marker->ListNo < 0 ||
            size_t(marker->ListNo) >= context.ListIds.size() || marker->Level < 0)
            continue;
        // Level 2 gives \listoverridecount3, with two empty \lfolevel groups before the one
        // carrying StartFrom.
        const int32_t level = std::min(marker->Level, 8);
        out += "{\\listoverride\\listid" + std::to_string(context.ListIds[size_t(marker->ListNo)]) +
               "\\listoverridecount" + std::to_string(level + 1);
        for (int32_t lower = 0; lower < level; ++lower)
            out += "{\\lfolevel}";
        out += "{\\lfolevel\\listoverridestartat\\levelstartat" + std::to_string(marker->StartFrom) + "}\\ls" +
               std::to_string(next) + "}" + kCrLf;
        // WriteMarkerRtf finds this number by the marker's address, so the body must be written
        // from the same item objects.
        context.RestartOverrides[marker] = next++;
    }
}

void AppendOverrides(std::string& out, const RtfHeaderDocuments& documents, RtfWriteContext& context)
{
    // Override numbers start at 1: with two list styles they are \ls1 and \ls2, and the first
    // restarting marker gets \ls3.
    int32_t next = 1;
    for (size_t l = 0; l < context.ListIds.size(); ++l) {
        out += "{\\listoverride\\listid" + std::to_string(context.ListIds[l]) + "\\listoverridecount0\\ls" +
               std::to_string(next) + "}" + kCrLf;
        context.ListOverrides.push_back(next++);
    }
    // The main document, then the header, then the footer, all sharing one counter, so no override
    // number repeats.
    for (const TCustomRVData* data : {&documents.data, documents.header, documents.footer})
        if (data)
            AppendRestartOverrides(out, *data, context, next);
}

void AppendListTable(std::string& out, const TRVStyle& style, const RtfHeaderDocuments& documents,
                     RtfWriteContext& context)
{
    const TRVListInfos& lists = style.ListStyles();
    // With no list styles both tables are skipped and ListIds and ListOverrides stay empty, so
    // markers fall back to \ls0.
    if (lists.Count() == 0) {
        out += kCrLf;
        return;
    }
    const bool duplicate = HasOption(context.Options, rvrtfDuplicateUnicode);
    std::vector<int32_t> templates;
    out += "{\\*\\listtable";
    for (int l = 0; l < lists.Count(); ++l)
        AppendList(out, lists[l], l, style, context, templates, duplicate);
    out += "}";
    out += kCrLf;
    out += "{\\*\\listoverridetable";
    out += kCrLf;
    AppendOverrides(out, documents, context);
    out += "}";
    out += kCrLf;
}

bool HoldsItem(const TCustomRVData& data, int32_t styleNo)
{
    for (int32_t i = 0; i < data.CountItems(); ++i)
        if (data.ItemAt(i)->StyleNo == styleNo)
            return true;
    return false;
}

void AppendNoteWords(std::string& out, const TCustomRVData& data)
{
    // Each note kind found among DATA's direct items adds \fet2 and its separator groups.
    if (HoldsItem(data, rvsEndnote))
        out += "\\fet2{\\*\\aftnsep\\pard\\plain\\chftnsep }{\\*\\aftnsepc\\pard\\plain\\chftnsepc}";
    if (HoldsItem(data, rvsFootnote))
        out += "\\fet2{\\*\\ftnsep\\pard\\plain\\chftnsep }{\\*\\ftnsepc\\pard\\plain\\chftnsepc}";
}

// A page length in the parameters' unit as twips.
int64_t PageTwips(double value, TRVUnits units, const RtfWriteContext& context)
{
    // Units the switch does not list are taken as inches.
    double perUnit = 1440.0;
    switch (units) {
    case rvuInches: perUnit = 1440.0; break;
    case rvuCentimeters: perUnit = 1440.0 / 2.54; break;
    case rvuMillimeters: perUnit = 144.0 / 2.54; break;
    case rvuPicas: perUnit = 240.0; break;
    case rvuPixels: perUnit = context.TwipsPerPixel(); break;
    case rvuPoints: perUnit = 20.0; break;
    }
    // Negative lengths clamp to 0 and large ones to INT32_MAX before rounding: 2.54 centimetres
    // and 25.4 millimetres both give 1440.
    return std::llround(std::clamp(value * perUnit, 0.0, double(INT32_MAX)));
}

void AppendPageWords(std::string& out, const TCustomRVData& data, const RtfWriteContext& context)
{
    const TRVDocParameters* page = data.Settings().DocParameters;
    if (!page) {
        // Without page parameters, a fixed paper size and fixed margins in twips are written.
        out += "\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440";
        out += kCrLf;
        return;
    }
    const auto word = [&](const char* name, double value) {
        out += std::string(name) + std::to_string(PageTwips(value, page->Units, context));
    };
    word("\\paperw", page->PageWidth);
    word("\\paperh", page->PageHeight);
    word("\\margl", page->LeftMargin);
    word("\\margr", page->RightMargin);
    word("\\margt", page->TopMargin);
    word("\\margb", page->BottomMargin);
    word("\\headery", page->HeaderY);
    word("\\footery", page->FooterY);
    if (page->Orientation == poLandscape)
        out += "\\landscape";
    if (page->MirrorMargins)
        out += "\\margmirror";
    out += kCrLf;
}

void AppendStyleName(std::string& out, const std::u16string& name, const TRVStyle& style)
{
    const uint32_t codePage = platform::ResolveCodePage(style.DefaultCodePage());
    AppendRtfEscaped(out, platform::FromUtf16(name, codePage), codePage, false);
}

void AppendStyleSheet(std::string& out, const TRVStyle& style, RtfWriteContext& context)
{
    out += "{\\stylesheet";
    const TParaInfos& paras = style.ParaStyles();
    for (int i = 0; i < paras.Count(); ++i) {
        // Only Standard styles go into the style sheet.
        if (!paras[i].Standard)
            continue;
        out += "{\\s" + std::to_string(i) + RtfParagraphProperties(paras[i], i, nullptr, context, -1) + " ";
        AppendStyleName(out, paras[i].StyleName, style);
        out += ";}";
    }
    const TFontInfos& text = style.TextStyles();
    for (int i = 0; i < text.Count(); ++i) {
        if (!text[i].Standard)
            continue;
        // Character style numbers follow the paragraph styles so that the two never clash: with
        // three paragraph styles, text style 0 is \cs3.
        out += "{\\*\\cs" + std::to_string(int64_t(i) + paras.Count()) + RtfCharacterProperties(style, i, context, true) +
               " ";
        AppendStyleName(out, text[i].StyleName, style);
        out += ";}";
    }
    out += "}";
}

void AppendHeaderFooter(std::string& out, const char* group, const TCustomRVData* part, RtfWriteContext& context)
{
    if (!part)
        return;
    out += group;
    // Written at level 0 with an empty path through the shared context, so it uses the same font,
    // colour and list numbers as the body.
    AppendRtfDocument(*part, context, 0, std::string(), out);
    out += "\\par}";
}

} // namespace

void AppendRtfHeader(std::string& out, const TRVStyle& style, const RtfHeaderDocuments& documents,
                     RtfWriteContext& context)
{
    const TCustomRVData& data = documents.data;
    const bool duplicate = HasOption(context.Options, rvrtfDuplicateUnicode);
    // The default language comes from the first text style's charset, or from DEFAULT_CHARSET when
    // there are no text styles.
    const int base = style.TextStyles().Count() > 0 ? style.TextStyles()[0].Charset : DEFAULT_CHARSET;
    const std::string language = std::to_string(RtfLanguageOfCharset(base));
    out += "{\\rtf1\\ansi\\ansicpg" + std::to_string(AnsiCodePage(style)) + "\\uc" + (duplicate ? "1" : "0") +
           "\\deff0\\deflang" + language + "\\deflangfe" + language;
    if (data.Settings().BiDiMode == rvbdLeftToRight)
        out += "\\ltrdoc";
    else if (data.Settings().BiDiMode == rvbdRightToLeft)
        out += "\\rtldoc";
    AppendNoteWords(out, data);
    if (HasOption(context.Options, rvrtfSaveDocParameters))
        AppendPageWords(out, data, context);
    // Writes whatever the context has collected, so the font table is empty unless Fill has run on
    // it.
    AppendFontTable(out, style, context);
    AppendColorTable(out, context);
    if (HasOption(context.Options, rvrtfSaveStyleSheet))
        AppendStyleSheet(out, style, context);
    // Fills the list ids and override numbers that WriteMarkerRtf reads, so this header is written
    // before any marker of the body.
    AppendListTable(out, style, documents, context);
    if (context.Revisions)
        AppendRtfRevisionTable(out, *context.Revisions, platform::ResolveCodePage(style.DefaultCodePage()), duplicate);
    AppendHeaderFooter(out, "{\\header ", documents.header, context);
    AppendHeaderFooter(out, "{\\footer ", documents.footer, context);
    out += context.Extra(rv_rtfs_Doc, nullptr, -1, -1, false);
    out += kCrLf;
}

} // namespace vellum
