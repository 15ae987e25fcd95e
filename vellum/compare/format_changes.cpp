/*
 * Finds where text that a comparison counts as equal still differs in character style, paragraph
 * alignment or list level. Run takes the hunks and any ignored differences in newer-text order and
 * passes each equal stretch between them to Equal. Equal steps through both snapshots' items
 * together, using two item cursors that only move forward. Matching text runs go to Compare, which
 * builds words through a Describer; list markers go to CompareMarkers; table pairs are recorded
 * for the caller. Compare caches style pairs already found alike and joins a change onto the
 * previous one when they touch and say the same.
 */
#include "vellum/compare/format_changes.h"

#include "vellum/compare/snapshot_compare.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace vellum::compare {
namespace {

// Each byte becomes one char16_t unchanged, so the input is expected to be ASCII, as the digits
// and hex strings passed here are.
std::u16string Ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// A colour in words: the common ones by name, the others as #RRGGBB.
std::u16string ColorWords(platform::Color color)
{
    struct Named {
        platform::Color color;
        const char16_t* name;
    };
    // 0x00BBGGRR.
    static constexpr Named kNames[] = {
        {0x00000000, u"黑"}, {0x000000FF, u"红"}, {0x0000FF00, u"绿"}, {0x00FF0000, u"蓝"}, {0x0000FFFF, u"黄"},
        {0x00FFFFFF, u"白"}, {0x00808080, u"灰"}, {0x00000080, u"深红"}, {0x00008000, u"深绿"}, {0x00800000, u"深蓝"},
        {0x00FF00FF, u"紫红"}, {0x00FFFF00, u"青"}, {0x00800080, u"紫"}, {0x00008080, u"橄榄"}, {0x00C0C0C0, u"银"},
    };
    // These two values are checked before the table so they get their own words.
    if (color == clWindowText)
        return u"默认";
    if (color == clNone)
        return u"无";
    for (const Named& n : kNames)
        if (n.color == color)
            return n.name;
    // Nine bytes are not needed: '#', six hex digits and the terminator fill eight. The bytes are
    // read low to high as red, green, blue, so 0x00123456 prints as "#563412".
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return Ascii(hex);
}

const char16_t* AlignmentWord(TRVAlignment alignment)
{
    switch (alignment) {
    case rvaLeft: return u"左对齐";
    case rvaRight: return u"右对齐";
    case rvaCenter: return u"居中";
    // rvaJustify, and any value the switch does not list, falls through to the final return.
    case rvaJustify: break;
    }
    return u"两端对齐";
}

// Gathers one key in what and one phrase in text per difference, kept in the same order, so the
// JSON keys and the window's words always line up.
class Describer {
public:
    // Adds nothing when both sides agree; for example bold before and not after gives the "on →
    // off" phrase under the key.
    void Flag(bool before, bool after, const char* key, const char16_t* on, const char16_t* off)
    {
        if (before != after)
            Add(key, std::u16string(before ? on : off) + u" → " + (after ? on : off));
    }
    void Add(const char* key, const std::u16string& words)
    {
        what.push_back(key);
        // The separator goes only between phrases, so one difference gives a phrase with no
        // leading comma.
        text += (text.empty() ? u"" : u"，") + words;
    }

    std::vector<const char*> what;
    std::u16string text;
};

// The order of these checks fixes the order of the keys and phrases: the four style flags first,
// then font name, size, colour and background.
void CompareFonts(const TFontInfo& a, const TFontInfo& b, Describer& d)
{
    d.Flag(a.Style.Contains(fsBold), b.Style.Contains(fsBold), "bold", u"加粗", u"常规");
    d.Flag(a.Style.Contains(fsItalic), b.Style.Contains(fsItalic), "italic", u"斜体", u"非斜体");
    d.Flag(a.Style.Contains(fsUnderline), b.Style.Contains(fsUnderline), "underline", u"下划线", u"无下划线");
    d.Flag(a.Style.Contains(fsStrikeOut), b.Style.Contains(fsStrikeOut), "strike", u"删除线", u"无删除线");
    if (a.FontName != b.FontName)
        d.Add("font", u"字体 " + a.FontName + u" → " + b.FontName);
    if (a.Size != b.Size)
        d.Add("size", u"字号 " + Ascii(std::to_string(a.Size)) + u" → " + Ascii(std::to_string(b.Size)));
    if (a.Color != b.Color)
        d.Add("color", u"颜色 " + ColorWords(a.Color) + u" → " + ColorWords(b.Color));
    if (a.BackColor != b.BackColor)
        d.Add("background", u"背景 " + ColorWords(a.BackColor) + u" → " + ColorWords(b.BackColor));
}

class FormatFinder {
public:
    FormatFinder(const Comparison& c, std::vector<std::pair<int32_t, int32_t>>* tables)
        : m_c(c), m_oldStyle(c.older.Data().GetRVStyle()), m_newStyle(c.newer.Data().GetRVStyle()), m_tables(tables)
    {
    }

    std::vector<FormatChange> Run()
    {
        // Style numbers cannot be looked up without both style sheets, so no formatting change is
        // reported at all.
        if (!m_oldStyle || !m_newStyle)
            return {};
        uint32_t oldPos = 0;
        uint32_t newPos = 0;
        // Stops may overlap once ignored differences are mixed in, so positions take the larger
        // end seen so far. For example, with oldPos 10 and newPos 12, a stop of old [15,18) and
        // new [17,17) sends Equal(10, 12, 5), and the positions then become 18 and 17.
        for (const Hunk& hunk : Stops()) {
            // A stop that begins before the current positions on either side overlaps one already
            // passed, so no equal stretch lies before it.
            if (hunk.newBegin >= newPos && hunk.oldBegin >= oldPos)
                Equal(oldPos, newPos, hunk.newBegin - newPos);
            oldPos = std::max(oldPos, hunk.oldEnd);
            newPos = std::max(newPos, hunk.newEnd);
        }
        // The tail after the last stop runs to the end of the newer text; the older side is
        // equally long there.
        Equal(oldPos, newPos, static_cast<uint32_t>(m_c.newer.Text().size()) - newPos);
        return std::move(m_out);
    }

private:
    // Where the text stops being equal character for character: the hunks and, under options
    // that fold text, the differences they let pass, in text order.
    std::vector<Hunk> Stops() const
    {
        std::vector<Hunk> stops = m_c.hunks;
        if (m_c.ignored.empty())
            return stops;
        stops.insert(stops.end(), m_c.ignored.begin(), m_c.ignored.end());
        // Ties on newBegin are ordered by oldBegin so that pure deletions at one place come out in
        // old-text order.
        std::sort(stops.begin(), stops.end(), [](const Hunk& a, const Hunk& b) {
            return a.newBegin != b.newBegin ? a.newBegin < b.newBegin : a.oldBegin < b.oldBegin;
        });
        return stops;
    }

    // Walks an equal stretch item by item on both sides.
    void Equal(uint32_t oldPos, uint32_t newPos, uint32_t length)
    {
        const uint32_t newEnd = newPos + length;
        while (newPos < newEnd) {
            // Positions only grow, so the items are found by stepping on from the last ones.
            const int32_t oldItem = Advance(m_c.older, m_oldItem, oldPos);
            const int32_t newItem = Advance(m_c.newer, m_newItem, newPos);
            if (oldItem < 0 || newItem < 0)
                return;
            const SourceItem& a = m_c.older.Items()[static_cast<size_t>(oldItem)];
            const SourceItem& b = m_c.newer.Items()[static_cast<size_t>(newItem)];
            // A line feed between lines, or the text of a non-text item: one step past it.
            uint32_t step = std::min(a.end > oldPos ? a.end - oldPos : 1, b.end > newPos ? b.end - newPos : 1);
            // The step never runs past the equal stretch, even when both items go on.
            step = std::min(step, newEnd - newPos);
            // Markers and tables are only handled at their first character, so each one is seen
            // once however many steps cross it.
            if (a.IsText() && b.IsText() && a.end > oldPos && b.end > newPos)
                Compare(oldItem, newItem, oldPos, newPos, step);
            else if (a.styleNo == rvsListMarker && b.styleNo == rvsListMarker && a.start == oldPos && b.start == newPos)
                CompareMarkers(oldItem, newItem, oldPos, newPos, step);
            else if (a.styleNo == rvsTable && b.styleNo == rvsTable && a.start == oldPos && b.start == newPos && m_tables)
                m_tables->push_back({oldItem, newItem});
            oldPos += step;
            newPos += step;
        }
    }

    // The last item starting at or before POS, stepping on from ITEM.
    static int32_t Advance(const CompareSource& source, int32_t& item, uint32_t pos)
    {
        const auto& items = source.Items();
        // If the cursor's item starts after POS, the cursor is reset so the walk starts again from
        // the first item. The result is -1 when no item starts at or before POS.
        if (item >= 0 && static_cast<size_t>(item) < items.size() && items[static_cast<size_t>(item)].start > pos)
            item = -1;
        while (static_cast<size_t>(item + 1) < items.size() && items[static_cast<size_t>(item + 1)].start <= pos)
            ++item;
        return item;
    }

    void Compare(int32_t oldItem, int32_t newItem, uint32_t oldPos, uint32_t newPos, uint32_t length)
    {
        const TCustomRVItemInfo& a = *m_c.older.Data().ItemAt(oldItem);
        const TCustomRVItemInfo& b = *m_c.newer.Data().ItemAt(newItem);
        const int32_t oldStyleNo = m_c.older.Data().EffectiveStyleNo(a);
        const int32_t newStyleNo = m_c.newer.Data().EffectiveStyleNo(b);
        // Most runs pair styles already found alike; those are not compared again.
        const uint64_t key = (uint64_t(uint16_t(oldStyleNo)) << 48) | (uint64_t(uint16_t(newStyleNo)) << 32) |
                             (uint64_t(uint16_t(a.ParaNo)) << 16) | uint16_t(b.ParaNo);
        const bool keyed = oldStyleNo >= 0 && oldStyleNo < 0xFFFF && newStyleNo >= 0 && newStyleNo < 0xFFFF &&
                           a.ParaNo >= 0 && a.ParaNo < 0xFFFF && b.ParaNo >= 0 && b.ParaNo < 0xFFFF;
        if (keyed && m_alike.contains(key))
            return;
        Describer d;
        // A style or paragraph number outside its sheet skips that part of the comparison instead
        // of indexing out of range.
        if (ValidText(*m_oldStyle, oldStyleNo) && ValidText(*m_newStyle, newStyleNo))
            CompareFonts(m_oldStyle->TextStyles()[oldStyleNo], m_newStyle->TextStyles()[newStyleNo], d);
        if (ValidPara(*m_oldStyle, a.ParaNo) && ValidPara(*m_newStyle, b.ParaNo)) {
            const TRVAlignment before = m_oldStyle->ParaStyles()[a.ParaNo].Alignment;
            const TRVAlignment after = m_newStyle->ParaStyles()[b.ParaNo].Alignment;
            if (before != after)
                d.Add("alignment", std::u16string(AlignmentWord(before)) + u" → " + AlignmentWord(after));
        }
        // Only a pair with no difference is cached; pairs that differ are compared again at each
        // run so that their positions are recorded.
        if (d.what.empty()) {
            if (keyed)
                m_alike.insert(key);
            return;
        }
        if (!m_out.empty()) {
            FormatChange& last = m_out.back();
            // Runs are joined only when they touch on both sides and their words are equal. For
            // example, a change at [5,10)/[7,12) followed by a run at 10/12 of length 3 grows to
            // [5,13)/[7,15).
            if (last.newEnd == newPos && last.oldEnd == oldPos && last.words == d.text) {
                last.oldEnd += length;
                last.newEnd += length;
                return;
            }
        }
        m_out.push_back({oldPos, oldPos + length, newPos, newPos + length, std::move(d.what), std::move(d.text)});
    }

    // A list paragraph moved to another level of its list keeps its text: the marker says so.
    void CompareMarkers(int32_t oldItem, int32_t newItem, uint32_t oldPos, uint32_t newPos, uint32_t length)
    {
        const auto* a = dynamic_cast<const TRVMarkerItemInfo*>(m_c.older.Data().ItemAt(oldItem));
        const auto* b = dynamic_cast<const TRVMarkerItemInfo*>(m_c.newer.Data().ItemAt(newItem));
        // When either item is not a marker item, or the levels match, nothing is reported.
        if (!a || !b || a->Level == b->Level)
            return;
        Describer d;
        // Levels are shown counted from 1, so level 0 prints as 1. Marker changes are never joined
        // with neighbours.
        d.Add("listLevel", u"列表级别 " + Ascii(std::to_string(a->Level + 1)) + u" → " + Ascii(std::to_string(b->Level + 1)));
        m_out.push_back({oldPos, oldPos + length, newPos, newPos + length, std::move(d.what), std::move(d.text)});
    }

    static bool ValidText(const TRVStyle& style, int32_t styleNo)
    {
        return styleNo >= 0 && styleNo < style.TextStyles().Count();
    }
    static bool ValidPara(const TRVStyle& style, int32_t paraNo)
    {
        return paraNo >= 0 && paraNo < style.ParaStyles().Count();
    }

    const Comparison& m_c;
    const TRVStyle* m_oldStyle;
    const TRVStyle* m_newStyle;
    std::vector<FormatChange> m_out;
    std::unordered_set<uint64_t> m_alike; // style and paragraph pairs without a difference
    std::vector<std::pair<int32_t, int32_t>>* m_tables;
    // Both cursors start before the first item, so the first Advance walks from item 0.
    int32_t m_oldItem = -1;
    int32_t m_newItem = -1;
};

} // namespace

std::vector<FormatChange> FindFormatChanges(const Comparison& comparison,
                                            std::vector<std::pair<int32_t, int32_t>>* equalTables)
{
    // A fresh finder per call, so cursors, cache and output never carry over between comparisons.
    return FormatFinder(comparison, equalTables).Run();
}

} // namespace vellum::compare
