#include "vellum/compare/compare_source.h"

#include "platform/codepage.h"
#include "platform/picture.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/document_types.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_projection.h"
#include "vellum/export/text_writer.h"

#include <algorithm>
#include <functional>

namespace vellum::compare {
namespace {

std::u16string Decimal(uint64_t value)
{
    std::u16string out;
    do {
        out.insert(out.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value);
    return out;
}

// The key of a non-text item: its kind, the text it gives in full mode and, for a picture, a
// digest of its stored bytes (pictures give no text, so two different ones would look alike).
std::u16string NonTextKey(const TCustomRVData& data, int32_t itemNo, std::u16string_view written)
{
    const TCustomRVItemInfo& item = *data.ItemAt(itemNo);
    std::u16string key = u"\uFFFF" + Decimal(static_cast<uint64_t>(-static_cast<int64_t>(item.StyleNo))) + u":";
    TextWriteOptions full;
    full.textOnly = false;
    try {
        AppendWrittenText(ItemPartText(data, itemNo, 0, 1, full), key, true);
    } catch (...) {
        key.append(written);
    }
    if (const platform::Picture* picture = item.PictureOf()) {
        const std::string& bytes = picture->Bytes();
        key += u":" + Decimal(bytes.size()) + u":" + Decimal(std::hash<std::string>{}(bytes));
    }
    return key;
}

struct KindName {
    int32_t styleNo;
    const char* name;
};

constexpr KindName kKindNames[] = {
    {rvsBreak, "line"},       {rvsPicture, "picture"},   {rvsHotspot, "hotspot"},
    {rvsComponent, "control"}, {rvsBullet, "bullet"},    {rvsHotPicture, "picture"},
    {rvsListMarker, "marker"}, {rvsTab, "tab"},          {rvsTable, "table"},
    {rvsLabel, "label"},      {rvsSequence, "sequence"}, {rvsFootnote, "footnote"},
    {rvsEndnote, "endnote"},  {rvsNoteReference, "note-reference"},
};

} // namespace

uint32_t ItemKeyTable::Intern(std::u16string key)
{
    const auto found = m_ids.find(key);
    if (found != m_ids.end())
        return found->second;
    const auto id = static_cast<uint32_t>(m_keys.size());
    m_keys.push_back(std::move(key));
    m_ids.emplace(m_keys.back(), id);
    return id;
}

const char* ItemKindName(int32_t styleNo)
{
    if (styleNo >= 0)
        return "text";
    for (const KindName& kind : kKindNames)
        if (kind.styleNo == styleNo)
            return kind.name;
    return "item";
}

// The projection's walk as the writer writes the whole document: each item in place (a table
// as its cells' text), every item with its run, lines apart by one line feed, and the text up
// to the item the writer would stop at.
bool CompareSource::Build(const TCustomRVData& data, ItemKeyTable& keys)
{
    m_data = &data;
    ProjectionOptions options;
    options.nestedLines = false;
    options.byteMaps = false;
    options.itemMarks = true;
    options.lineFeeds = true;
    options.everyItem = true;
    options.stopOnError = true;
    // Items are made as the walk ends each run, while its text is at hand.
    class ItemMaker : public TextProjection::RunSink {
    public:
        ItemMaker(CompareSource& source, ItemKeyTable& keys) : m_source(source), m_keys(keys) {}
        void TakeRun(const TextProjection::Run& run, const std::u16string& text) override
        {
            m_source.AddItem(run, text, m_keys);
        }

    private:
        CompareSource& m_source;
        ItemKeyTable& m_keys;
    };
    ItemMaker maker(*this, keys);
    m_items.reserve(static_cast<size_t>(data.CountItems())); // every item has its run
    TextProjection projection(data, options, &maker);
    m_text = projection.TakeText();
    if (!projection.Lines().empty())
        m_text.pop_back(); // no line feed after the last line
    m_lines.reserve(projection.Lines().size());
    for (const TextProjection::Line& line : projection.Lines())
        m_lines.push_back({line.firstRun, line.endRun, line.start, line.end});
    return projection.Complete();
}

void CompareSource::AddItem(const TextProjection::Run& run, const std::u16string& text, ItemKeyTable& keys)
{
    SourceItem source;
    source.start = run.start;
    source.end = run.start + run.length;
    source.styleNo = m_data->ItemAt(run.itemNo)->StyleNo;
    if (!source.IsText()) {
        const std::u16string_view written = std::u16string_view(text).substr(run.start + 1, run.length - 1);
        source.keyId = keys.Intern(NonTextKey(*m_data, run.itemNo, written));
        m_marks.push_back(source.start);
    }
    m_items.push_back(source);
}

int32_t CompareSource::ItemAtPos(uint32_t pos) const
{
    const auto it = std::upper_bound(m_items.begin(), m_items.end(), pos,
                                     [](uint32_t p, const SourceItem& item) { return p < item.start; });
    return static_cast<int32_t>(it - m_items.begin()) - 1;
}

ItemPlace CompareSource::PlaceOf(uint32_t pos) const
{
    const int32_t itemNo = ItemAtPos(pos);
    if (itemNo < 0)
        return {0, m_items.empty() || !m_items[0].IsText() ? 0 : 1};
    const SourceItem& item = m_items[static_cast<size_t>(itemNo)];
    if (!item.IsText())
        return {itemNo, pos > item.start && pos >= item.end ? 1 : 0};
    const uint32_t in = std::min(pos, item.end) - item.start;
    return {itemNo, TextOffset(itemNo, in)};
}

// Offsets count code units of UTF-16 items and bytes of 8-bit ones, whose characters the text
// holds converted; so an 8-bit item is walked character by character up to the position.
// The ends of the item need no walk through its characters, which for 8-bit text costs a
// conversion each.
std::string_view CompareSource::TextBytes(int32_t itemNo, const SourceItem& item, uint32_t from, uint32_t to) const
{
    const TCustomRVItemInfo& source = *m_data->ItemAt(itemNo);
    const std::string_view bytes = source.Text;
    const size_t unit = source.UnicodeText() ? 2 : 1;
    const auto byteAt = [&](uint32_t pos) -> size_t {
        if (pos <= item.start)
            return 0;
        if (pos >= item.end)
            return bytes.size();
        return std::min(bytes.size(), static_cast<size_t>(TextOffset(itemNo, pos - item.start) - 1) * unit);
    };
    const size_t begin = byteAt(from);
    const size_t end = byteAt(to);
    return end > begin ? bytes.substr(begin, end - begin) : std::string_view();
}

int32_t CompareSource::TextOffset(int32_t itemNo, uint32_t unitsIn) const
{
    const TCustomRVItemInfo& item = *m_data->ItemAt(itemNo);
    if (item.UnicodeText())
        return static_cast<int32_t>(unitsIn) + 1;
    const std::string_view bytes = item.Text;
    const platform::CodePage codePage = m_data->CodePageOfStyle(m_data->EffectiveStyleNo(item));
    size_t pos = 0;
    uint32_t units = 0;
    while (pos < bytes.size() && units < unitsIn) {
        const size_t next = std::max(platform::NextCharBoundary(codePage, bytes, pos), pos + 1);
        units += static_cast<uint32_t>(platform::ToUtf16(bytes.substr(pos, next - pos), codePage).size());
        pos = next;
    }
    return static_cast<int32_t>(pos) + 1;
}

bool CompareSource::IsItemMark(uint32_t pos) const
{
    return std::binary_search(m_marks.begin(), m_marks.end(), pos);
}

uint32_t CompareSource::VisibleLength(uint32_t begin, uint32_t end) const
{
    const auto first = std::lower_bound(m_marks.begin(), m_marks.end(), begin);
    const auto last = std::lower_bound(first, m_marks.end(), end);
    return end - begin - static_cast<uint32_t>(last - first);
}

} // namespace vellum::compare
