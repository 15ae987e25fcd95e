/*
 * Turns ChangeFigures into the short text a row shows and the longer sentence a screen reader
 * says. Both take the first true case in one order: unreadable, unknown size, oldest, format only,
 * spaces only, unchanged. Failing all of these, they give the character counts, with item counts
 * added when items changed. A partial pair gets its note afterwards, except when the figures are
 * unreadable.
 */
#include "core/figure_text.h"

namespace wenlocke {
namespace {

// A save that changed only a picture, a line or a table's structure still shows a figure.
bool HasItemChanges(const ChangeFigures& f)
{
    return f.insertedItems != 0 || f.deletedItems != 0;
}

std::string FiguresOnly(const ChangeFigures& f)
{
    if (f.unreadable)
        return "无法读取";
    if (f.unknownSize)
        return "变化未知";
    if (f.oldest)
        return "共 " + GroupedNumber(f.inserted) + " 字";
    if (f.formatOnly)
        return "仅格式";
    if (f.spaceOnly)
        return "仅空白";
    if (f.same)
        return "无变化";
    const std::string chars = "+" + GroupedNumber(f.inserted) + " \u2212" + GroupedNumber(f.deleted);
    if (!HasItemChanges(f))
        return chars;
    const std::string items = "+" + GroupedNumber(f.insertedItems) + " \u2212" + GroupedNumber(f.deletedItems) + " 项";
    // When only items changed, the item counts stand alone: no characters and two items inserted
    // give "+2 −0 项".
    return f.inserted == 0 && f.deleted == 0 ? items : chars + " 字 " + items;
}

std::string WordsOnly(const ChangeFigures& f)
{
    if (f.unreadable)
        return "无法读取此版本";
    if (f.unknownSize)
        return "上一个版本无法读取，变化大小未知";
    if (f.oldest)
        return "最早的版本，共 " + GroupedNumber(f.inserted) + " 字";
    if (f.formatOnly)
        return "与上一个版本相比仅格式有变化";
    if (f.spaceOnly)
        return "与上一个版本相比仅空白有变化（插入 " + GroupedNumber(f.inserted) + " 字，删除 " + GroupedNumber(f.deleted) + " 字）";
    if (f.same)
        return "与上一个版本相比无变化";
    const std::string chars = "插入 " + GroupedNumber(f.inserted) + " 字，删除 " + GroupedNumber(f.deleted) + " 字";
    if (!HasItemChanges(f))
        return "与上一个版本相比" + chars;
    const std::string items = "插入 " + GroupedNumber(f.insertedItems) + " 项，删除 " + GroupedNumber(f.deletedItems) +
                              " 项（图片、表格、分隔线等）";
    return "与上一个版本相比" + (f.inserted == 0 && f.deleted == 0 ? items : chars + "；" + items);
}

} // namespace

std::string GroupedNumber(uint64_t number)
{
    std::string digits = std::to_string(number);
    // 1234567 gets a comma at 4 and then at 1, giving "1,234,567"; the loop stops once three or
    // fewer digits lead.
    for (size_t pos = digits.size(); pos > 3; pos -= 3)
        digits.insert(pos - 3, ",");
    return digits;
}

std::string FigureText(const ChangeFigures& figures)
{
    const std::string text = FiguresOnly(figures);
    return figures.partial && !figures.unreadable ? text + " 部分可读" : text;
}

std::string FigureWords(const ChangeFigures& figures)
{
    const std::string words = WordsOnly(figures);
    return figures.partial && !figures.unreadable ? words + "（部分可读）" : words;
}

} // namespace wenlocke
