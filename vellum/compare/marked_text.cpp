#include "vellum/compare/marked_text.h"

#include "platform/codepage.h"

#include <algorithm>

namespace vellum::compare {
namespace {

bool NeedsEscape(char16_t c)
{
    return c == u'\\' || c == u'[' || c == u']' || c == u'{' || c == u'}';
}

} // namespace

std::string VisibleText(const CompareSource& source, uint32_t begin, uint32_t end, bool escape)
{
    const std::u16string& text = source.Text();
    end = std::min<uint32_t>(end, static_cast<uint32_t>(text.size()));
    std::u16string visible;
    visible.reserve(end > begin ? end - begin : 0);
    for (uint32_t pos = begin; pos < end; ++pos) {
        const char16_t c = text[pos];
        if (c == kItemMark && source.IsItemMark(pos))
            continue;
        if (escape && NeedsEscape(c))
            visible += u'\\';
        visible += c;
    }
    return platform::ToUtf8(visible);
}

namespace {

void AddChanges(const CompareSource& source, uint32_t begin, uint32_t end, bool inserted, std::vector<Change>& out)
{
    uint32_t runStart = begin;
    auto flushText = [&](uint32_t runEnd) {
        if (runEnd > runStart)
            out.push_back({inserted, 0, runStart, runEnd, source.PlaceOf(runStart)});
    };
    for (uint32_t pos = begin; pos < end; ++pos) {
        if (!source.IsItemMark(pos))
            continue;
        flushText(pos);
        const int32_t itemNo = source.ItemAtPos(pos);
        const SourceItem& item = source.Items()[static_cast<size_t>(itemNo)];
        const uint32_t itemEnd = std::min(item.end, end);
        out.push_back({inserted, item.styleNo, pos, itemEnd, {itemNo, 0}});
        pos = itemEnd - 1;
        runStart = itemEnd;
    }
    flushText(end);
}

} // namespace

std::vector<Change> ListChanges(const Comparison& comparison)
{
    std::vector<Change> changes;
    for (const Hunk& hunk : comparison.hunks) {
        AddChanges(comparison.older, hunk.oldBegin, hunk.oldEnd, false, changes);
        AddChanges(comparison.newer, hunk.newBegin, hunk.newEnd, true, changes);
    }
    return changes;
}

std::string MarkedText(const Comparison& comparison)
{
    std::string out;
    uint32_t newPos = 0;
    for (const Hunk& hunk : comparison.hunks) {
        out += VisibleText(comparison.newer, newPos, hunk.newBegin, true);
        const std::string deleted = VisibleText(comparison.older, hunk.oldBegin, hunk.oldEnd, true);
        const std::string inserted = VisibleText(comparison.newer, hunk.newBegin, hunk.newEnd, true);
        if (!deleted.empty())
            out += "[-" + deleted + "-]";
        if (!inserted.empty())
            out += "{+" + inserted + "+}";
        newPos = hunk.newEnd;
    }
    out += VisibleText(comparison.newer, newPos, static_cast<uint32_t>(comparison.newer.Text().size()), true);
    return out;
}

} // namespace vellum::compare
