/*
 * Builds the RTF control-word strings for paragraph styles, text styles, list-level indents and
 * list marker fonts. Lengths go through RtfWriteContext::Twips, and colours and fonts through the
 * context's index lookups, so the context's tables must already hold the entries that are referred
 * to. RtfParagraphProperties and RtfCharacterProperties end with the context's extra RTF for the
 * style. None of the results ends with a space, so callers must separate them from the text that
 * follows.
 */
#include "vellum/export/rtf_properties.h"

#include "vellum/export/rtf_context.h"
#include "vellum/style/font_info.h"
#include "vellum/style/list_level.h"
#include "vellum/style/para_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <cmath>

namespace vellum {
namespace {

// Joins a control word and a signed number, as in "\sl360".
std::string Word(const char* word, int64_t value)
{
    return std::string(word) + std::to_string(value);
}

std::string LineSpacing(const TCustomRVParaInfo& para, const RtfWriteContext& context)
{
    // For percentages, 240 means one line: 150% gives \sl360\slmult1, and 100% writes nothing.
    // At-least spacing is positive, while exact spacing is negative; both are in twips.
    // Space-between writes nothing.
    switch (para.LineSpacingType) {
    case rvlsPercent:
        if (para.LineSpacing == 100)
            return {};
        return Word("\\sl", int64_t(para.LineSpacing) * 240 / 100) + "\\slmult1";
    case rvlsLineHeightAtLeast: return Word("\\sl", context.Twips(para.LineSpacing)) + "\\slmult0";
    case rvlsLineHeightExact: return Word("\\sl", -int64_t(context.Twips(para.LineSpacing))) + "\\slmult0";
    case rvlsSpaceBetween: return {};
    }
    // A spacing type not listed above writes nothing.
    return {};
}

const char* LeaderWord(const std::u16string& leader)
{
    // Only the first character of the leader matters; an empty leader reads as NUL and falls to
    // the dotted default.
    const char16_t first = leader.empty() ? u'\0' : leader[0];
    switch (first) {
    case u'-': return "\\tlhyph";
    case u'=': return "\\tleq";
    case u'_': return "\\tlul";
    case 0xB7: return "\\tlmdot";
    // Any first character not listed gets the dotted leader.
    default: return "\\tldot";
    }
}

std::string Tabs(const TCustomRVParaInfo& para, int32_t textStart, const RtfWriteContext& context)
{
    std::string out;
    for (int i = 0; i < para.Tabs.Count(); ++i) {
        const TRVTabInfo& tab = para.Tabs[i];
        // Tabs at or before textStart are skipped. Without a list level textStart is 0, so tabs at
        // non-positive positions are dropped too.
        if (tab.Position() <= textStart)
            continue;
        // Alignments other than right and center get no word, which RTF reads as a left tab.
        if (tab.Align == rvtaRight)
            out += "\\tqr";
        else if (tab.Align == rvtaCenter)
            out += "\\tqc";
        if (!tab.Leader.empty())
            out += LeaderWord(tab.Leader);
        out += Word("\\tx", context.Twips(tab.Position()));
    }
    return out;
}

// SWAPPED reverses the thick-thin order, and it is set for the right and bottom sides.
const char* BorderLine(TRVBorderStyle style, bool swapped)
{
    switch (style) {
    case rvbSingle: return "s";
    case rvbDouble: return "db";
    case rvbTriple: return "triple";
    case rvbThickInside: return swapped ? "tnthmg" : "thtnmg";
    case rvbThickOutside: return swapped ? "thtnmg" : "tnthmg";
    case rvbNone: return "s";
    }
    return "s";
}

std::string Border(const TCustomRVParaInfo& para, const RtfWriteContext& context)
{
    const TRVBorder& border = para.Border;
    // Returns nothing when either the style or the colour is none.
    if (border.Style == rvbNone || border.Color == clNone)
        return {};
    const bool thick = border.Style == rvbThickInside || border.Style == rvbThickOutside;
    // Thick-thin styles double the width before it is converted to twips.
    const int32_t width = context.Twips(int64_t(border.Width) * (thick ? 2 : 1));
    // Each visible side writes its side word, spacing, line style, colour index and width; a
    // hidden side writes nothing.
    auto side = [&](const char* name, bool visible, int32_t offset, bool swapped) {
        if (!visible)
            return std::string();
        return std::string(name) + Word("\\brsp", context.Twips(offset)) + "\\brdr" + BorderLine(border.Style, swapped) +
               Word("\\brdrcf", context.ColorIndex(border.Color)) + Word("\\brdrw", width);
    };
    const TRVBooleanRect& visible = border.VisibleBorders;
    const TRVRect& offsets = border.BorderOffsets;
    // \brdrbtw is written whenever a border is written, even when no side is visible.
    return "\\brdrbtw" + side("\\brdrl", visible.Left, offsets.Left, false) +
           side("\\brdrt", visible.Top, offsets.Top, false) + side("\\brdrr", visible.Right, offsets.Right, true) +
           side("\\brdrb", visible.Bottom, offsets.Bottom, true);
}

const char* AlignmentWord(TRVAlignment alignment)
{
    switch (alignment) {
    case rvaLeft: return "\\ql";
    case rvaRight: return "\\qr";
    case rvaCenter: return "\\qc";
    case rvaJustify: return "\\qj";
    }
    return "\\ql";
}

const char* UnderlineWord(TRVUnderlineType type)
{
    // Indexed by the enum's numeric value; a value past the table falls back to plain "ul".
    static const char* const kWords[] = {"ul", "ulth", "uldb", "uld", "ulthd", "uldash", "ulthdash",
                                         "ulldash", "ulthldash", "uldashd", "ulthdashd", "uldashdd", "ulthdashdd"};
    const size_t index = size_t(type);
    return index < std::size(kWords) ? kWords[index] : "ul";
}

// Twice the size in points, as \fs takes it.
int64_t HalfPoints(int64_t points)
{
    // Clamped to 1..32767: size 11 gives 22, size 0 gives 1, and 20000 gives 32767.
    return std::clamp<int64_t>(points * 2, 1, 32767);
}

std::string Language(const TRVStyle& style, int charset)
{
    // The base character set is that of text style 0, or DEFAULT_CHARSET when there are no text
    // styles. No \lang is written for that set, for DEFAULT_CHARSET, or for a set whose language
    // number is 0.
    const int base = style.TextStyles().Count() > 0 ? style.TextStyles()[0].Charset : DEFAULT_CHARSET;
    const int32_t language = RtfLanguageOfCharset(charset);
    if (charset == DEFAULT_CHARSET || charset == base || language == 0)
        return {};
    return Word("\\lang", language);
}

} // namespace

int32_t RtfLanguageOfCharset(int charset)
{
    switch (charset) {
    // These sets get no \lang; any set not listed maps to 1024.
    case 0: case 1: case 178: case 186: case 238: return 0;
    case 128: return 1041;
    case 129: return 1042;
    case 130: return 2066;
    case 134: return 2052;
    case 136: return 1028;
    case 161: return 1032;
    case 162: return 1055;
    case 163: return 1066;
    case 177: return 1037;
    case 204: return 1049;
    case 222: return 1054;
    default: return 1024;
    }
}

std::string RtfLevelIndents(const TRVListLevel& level, const RtfWriteContext& context)
{
    // \fi is the marker indent minus the left indent, which is negative when the marker hangs to
    // the left. The list tab sits at left plus first indent. Left 24, marker 0 and first 12 give
    // \fi of Twips(-24) and \tx of Twips(36).
    return Word("\\li", context.Twips(level.LeftIndent)) +
           Word("\\fi", context.Twips(int64_t(level.MarkerIndent) - level.LeftIndent)) + "\\jclisttab" +
           Word("\\tx", context.Twips(int64_t(level.LeftIndent) + level.FirstIndent));
}

std::string RtfParagraphProperties(const TCustomRVParaInfo& para, int32_t paraNo, const TRVListLevel* level,
                                   RtfWriteContext& context, int32_t nestingLevel)
{
    std::string out = LineSpacing(para, context);
    if (para.Options.Contains(rvpaoKeepLinesTogether))
        out += "\\keep";
    if (para.Options.Contains(rvpaoKeepWithNext))
        out += "\\keepn";
    // A list level replaces the paragraph's own first and left indents.
    if (level)
        out += RtfLevelIndents(*level, context);
    else
        out += Word("\\fi", context.Twips(para.FirstIndent)) + Word("\\li", context.Twips(para.LeftIndent));
    // Tabs that fall at or before the marker's text position are left out.
    out += Tabs(para, level ? level->LeftIndent + level->FirstIndent : 0, context);
    out += AlignmentWord(para.Alignment) + Word("\\ri", context.Twips(para.RightIndent)) +
           Word("\\sb", context.Twips(para.SpaceBefore)) + Word("\\sa", context.Twips(para.SpaceAfter));
    // Any other BiDi mode writes no direction word.
    if (para.BiDiMode == rvbdLeftToRight)
        out += "\\ltrpar";
    else if (para.BiDiMode == rvbdRightToLeft)
        out += "\\rtlpar";
    if (para.Background.Color != clNone)
        out += Word("\\cbpat", context.ColorIndex(para.Background.Color));
    out += Border(para, context);
    // A negative nestingLevel marks the style sheet and writes nothing here. Level 0 writes \itap0
    // only, level 1 also writes \intbl, and deeper levels write only \itap.
    if (nestingLevel >= 0) {
        out += Word("\\itap", nestingLevel);
        if (nestingLevel == 1)
            out += "\\intbl";
    }
    // The last argument tells Extra whether the words are going into the style sheet.
    return out + context.Extra(rv_rtfs_ParaStyle, &para, paraNo, -1, nestingLevel < 0);
}

std::string RtfCharacterProperties(const TRVStyle& style, int32_t styleNo, const RtfWriteContext& context,
                                   bool inStyleSheet)
{
    // STYLENO must index an existing text style; it is not checked here.
    const TFontInfo& info = style.TextStyles()[styleNo];
    std::string out = Word("\\f", context.StyleFont(styleNo));
    if (info.Style.Contains(fsBold))
        out += "\\b";
    if (info.Style.Contains(fsItalic))
        out += "\\i";
    if (info.Style.Contains(fsUnderline)) {
        out += std::string("\\") + UnderlineWord(info.UnderlineType);
        if (info.UnderlineColor != clNone)
            out += Word("\\ulc", context.ColorIndex(info.UnderlineColor));
    }
    if (info.Style.Contains(fsStrikeOut))
        out += "\\strike";
    if (info.SubSuperScriptType == rvsssSubscript)
        out += "\\sub";
    else if (info.SubSuperScriptType == rvsssSuperScript)
        out += "\\super";
    if (info.VShift != 0) {
        const int64_t shift = std::llround(std::abs(double(info.VShift)) * info.Size / 50.0);
        out += Word(info.VShift > 0 ? "\\up" : "\\dn", std::min<int64_t>(shift, INT32_MAX));
    }
    if (info.CharScale != 100)
        out += Word("\\charscalex", info.CharScale);
    if (info.CharSpacing != 0)
        out += Word("\\expndtw", context.Twips(info.CharSpacing));
    if (info.StyleEx.Contains(rvfsAllCaps))
        out += "\\caps";
    if (info.BiDiMode == rvbdLeftToRight)
        out += "\\ltrch";
    else if (info.BiDiMode == rvbdRightToLeft)
        out += "\\rtlch";
    // The language word goes before \fs here; the marker-font version writes it after.
    out += Language(style, info.Charset);
    out += Word("\\fs", HalfPoints(info.Size));
    if (info.BackColor != clNone)
        out += Word("\\chcbpat", context.ColorIndex(info.BackColor));
    // The default window-text colour writes no \cf.
    if (info.Color != clWindowText)
        out += Word("\\cf", context.ColorIndex(info.Color));
    return out + context.Extra(rv_rtfs_TextStyle, &info, styleNo, -1, inStyleSheet);
}

std::string RtfMarkerFontProperties(const TRVStyle& style, const TRVMarkerFont& font, RtfWriteContext& context)
{
    // The font is looked up by the marker's own name and character set, not through a text style
    // number.
    std::string out = Word("\\f", context.FontIndex(font.Name, font.Charset));
    if (font.Style.Contains(fsBold))
        out += "\\b";
    if (font.Style.Contains(fsItalic))
        out += "\\i";
    if (font.Style.Contains(fsUnderline))
        out += "\\ul";
    if (font.Style.Contains(fsStrikeOut))
        out += "\\strike";
    out += Word("\\fs", HalfPoints(font.Size()));
    out += Language(style, font.Charset);
    if (font.Color != clWindowText)
        out += Word("\\cf", context.ColorIndex(font.Color));
    return out;
}

} // namespace vellum
