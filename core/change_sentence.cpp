#include "core/change_sentence.h"

#include "vellum/compare/snapshot_compare.h"

#include <algorithm>

namespace wenlocke {
namespace {

using namespace vellum::compare;

// A line break that took no visible text with it still counts as what changed.
constexpr const char16_t* kLineBreakWord = u"〔换行〕";
// However long the sentence, a quoted text keeps at least this much.
constexpr size_t kShortestQuote = 12;

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

// Cuts TEXT to LENGTH units without splitting a surrogate pair.
void CutTo(std::u16string& text, size_t length)
{
    if (text.size() <= length)
        return;
    if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    text.resize(length);
}

// [BEGIN, END) of SOURCE's text as it is heard: runs of white space (line feeds too) as one
// space, none at either end, each non-text item as its word.
std::u16string SpokenText(const CompareSource& source, uint32_t begin, uint32_t end)
{
    const std::u16string& text = source.Text();
    end = std::min<uint32_t>(end, static_cast<uint32_t>(text.size()));
    std::u16string out;
    bool space = false;
    for (uint32_t pos = begin; pos < end && out.size() < kKeptChars; ++pos) {
        const char16_t c = text[pos];
        if (IsSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += u' ';
        space = false;
        if (c != kItemMark || !source.IsItemMark(pos)) {
            out += c;
            continue;
        }
        const int32_t itemNo = source.ItemAtPos(pos);
        const char16_t* word = itemNo >= 0 ? DeletedWordOf(source.Items()[static_cast<size_t>(itemNo)].styleNo) : nullptr;
        if (word)
            out += word;
    }
    CutTo(out, kKeptChars);
    if (out.empty() && end > begin)
        out = kLineBreakWord;
    return out;
}

std::u16string Number(int value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// One piece of a sentence; the cuttable ones are what the change holds, the others our words.
struct Piece {
    std::u16string text;
    bool cuttable = false;
};

Piece Quoted(const std::u16string& text)
{
    return {text, true};
}

// What changed, without the place.
std::vector<Piece> Body(const ChangeWords& words)
{
    const bool deleted = !words.deleted.empty();
    const bool inserted = !words.inserted.empty();
    switch (words.kind) {
    case ChangeKind::Format:
        return {{u"格式 " + words.format}};
    case ChangeKind::Moved:
        return {{u"移动\u201C"}, Quoted(deleted ? words.deleted : words.inserted), {u"\u201D"}};
    case ChangeKind::Text:
        break;
    }
    // A cell's value is short: old and new stand side by side, as a table shows them.
    if (words.col >= 0 && deleted && inserted)
        return {Quoted(words.deleted), {u" \u2192 "}, Quoted(words.inserted)};
    std::vector<Piece> pieces;
    if (deleted)
        pieces.insert(pieces.end(), {{u"删除\u201C"}, Quoted(words.deleted), {u"\u201D"}});
    if (inserted)
        pieces.insert(pieces.end(), {{deleted ? u"，插入\u201C" : u"插入\u201C"}, Quoted(words.inserted), {u"\u201D"}});
    return pieces;
}

// 表格第 2 行第 3 列 (or the row alone when it was added or removed whole), or nothing.
std::u16string CellPlace(const ChangeWords& words)
{
    if (words.row < 0)
        return {};
    std::u16string place = u"表格第 " + Number(words.row + 1) + u" 行";
    if (words.col >= 0)
        place += u"第 " + Number(words.col + 1) + u" 列";
    return place;
}

// A text change is 插入, 删除 or 修改 by what it holds, and 表格 inside a table compared cell by cell.
std::u16string KindWord(const ChangeWords& words)
{
    switch (words.kind) {
    case ChangeKind::Format:
        return u"格式";
    case ChangeKind::Moved:
        return u"移动";
    case ChangeKind::Text:
        break;
    }
    if (words.row >= 0)
        return u"表格";
    if (!words.deleted.empty() && !words.inserted.empty())
        return u"修改";
    return words.deleted.empty() ? u"插入" : u"删除";
}

// TEXT cut to kListChars, the last of them "…" when it was longer.
std::u16string Shortened(std::u16string text)
{
    if (text.size() <= kListChars)
        return text;
    CutTo(text, kListChars - 1);
    return text + u'\u2026';
}

// The paragraph of SOURCE that holds OFFSET: the last line starting at or before it.
int32_t ParagraphAt(const CompareSource& source, uint32_t offset)
{
    const std::vector<SourceLine>& lines = source.Lines();
    const auto after = std::upper_bound(lines.begin(), lines.end(), offset,
                                        [](uint32_t at, const SourceLine& line) { return at < line.start; });
    return after == lines.begin() ? -1 : static_cast<int32_t>(after - lines.begin() - 1);
}

// Text put in from the line feed before a new paragraph on stands in that paragraph, not in the
// one it follows.
uint32_t InsertedStart(const CompareSource& newer, const Hunk& hunk)
{
    const std::u16string& text = newer.Text();
    const bool leadingBreak = hunk.newEnd > hunk.newBegin + 1 && hunk.newBegin < text.size() && text[hunk.newBegin] == u'\n';
    return leadingBreak ? hunk.newBegin + 1 : hunk.newBegin;
}

// Cuts the cuttable pieces, each to an equal share of what the others leave of the limit.
void Fit(std::vector<Piece>& pieces)
{
    size_t fixed = 0;
    size_t total = 0;
    size_t cuttable = 0;
    for (const Piece& piece : pieces) {
        total += piece.text.size();
        fixed += piece.cuttable ? 0 : piece.text.size();
        cuttable += piece.cuttable ? 1 : 0;
    }
    if (total <= kSentenceLimit || cuttable == 0)
        return;
    const size_t share = std::max(kShortestQuote, (kSentenceLimit - std::min(fixed, kSentenceLimit)) / cuttable);
    for (Piece& piece : pieces) {
        if (!piece.cuttable || piece.text.size() <= share)
            continue;
        CutTo(piece.text, share - 1);
        piece.text += u'\u2026';
    }
}

} // namespace

std::vector<ChangeWords> DescribeChanges(const Comparison& comparison, const std::vector<MarkedChange>& changes)
{
    std::vector<ChangeWords> described;
    described.reserve(changes.size());
    size_t hunk = 0;
    for (const MarkedChange& change : changes) {
        ChangeWords& words = described.emplace_back();
        words.kind = change.kind;
        words.row = change.cellRow;
        words.col = change.cellCol;
        if (change.kind == ChangeKind::Format) {
            words.format = change.words;
            words.paragraph = ParagraphAt(comparison.newer, change.newerOffset);
            continue;
        }
        if (hunk >= comparison.hunks.size())
            continue;
        const Hunk& h = comparison.hunks[hunk++];
        words.deleted = SpokenText(comparison.older, h.oldBegin, h.oldEnd);
        words.inserted = SpokenText(comparison.newer, h.newBegin, h.newEnd);
        words.paragraph = ParagraphAt(comparison.newer, InsertedStart(comparison.newer, h));
    }
    return described;
}

std::u16string ChangeSentence(const ChangeWords& words, int number, int count)
{
    std::vector<Piece> pieces = Body(words);
    const std::u16string cell = CellPlace(words);
    pieces.insert(pieces.begin(), {u"第 " + Number(number) + u"/" + Number(count) + u" 处：" + cell + (cell.empty() ? u"" : u" ")});
    Fit(pieces);
    std::u16string sentence;
    for (const Piece& piece : pieces)
        sentence += piece.text;
    return sentence;
}

ChangeListRow ListRowOf(const ChangeWords& words)
{
    ChangeListRow row{KindWord(words), Shortened(words.deleted), Shortened(words.inserted), {}};
    if (words.kind == ChangeKind::Format)
        row.newer = Shortened(words.format);
    if (words.paragraph >= 0)
        row.place = u"第 " + Number(words.paragraph + 1) + u" 段";
    const std::u16string cell = CellPlace(words);
    if (!cell.empty())
        row.place += (row.place.empty() ? u"" : u" ") + cell;
    return row;
}

} // namespace wenlocke
