// Reads arbitrary bytes as an RVF document, as the snapshot view does and once more with string
// tags and style conversion, and checks that the document it leaves is consistent. Whatever was
// read (a failed pass too) is then written back, whole and over a range taken from the input,
// and each output must read to its end; the whole one must give the same items again. Where the
// search reads the bytes as lines without building the document, they must be the lines of the
// document the whole read built, and whichever way the search takes, it must count as the whole
// read's text does.
#include "core/snapshot_document.h"
#include "core/snapshot_scratch.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/export/text_projection.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/search/rvf_search.h"
#include "vellum/search/search_text_reader.h"
#include "vellum/search/text_fold.h"
#include "vellum/search/text_matcher.h"
#include "vellum/table/table_item_info.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace vellum;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Every slot of a table is a cell or lies under exactly one cell's span, and every span lies
// inside the grid.
void CheckTable(const TRVTableItemInfo& table)
{
    const int32_t rows = table.RowCount();
    const int32_t cols = table.ColCount();
    std::vector<int> cover(size_t(rows) * size_t(cols), 0);
    for (int32_t r = 0; r < rows; ++r) {
        Require(table.Rows[r].SlotCount() == cols);
        for (int32_t c = 0; c < cols; ++c) {
            const TRVTableCellData* cell = table.Cells(r, c);
            if (!cell)
                continue;
            Require(cell->ColSpan >= 1 && cell->RowSpan >= 1);
            Require(c + cell->ColSpan <= cols && r + cell->RowSpan <= rows);
            for (int32_t y = r; y < r + cell->RowSpan; ++y)
                for (int32_t x = c; x < c + cell->ColSpan; ++x)
                    ++cover[size_t(y) * size_t(cols) + size_t(x)];
        }
    }
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            Require(cover[size_t(r) * size_t(cols) + size_t(c)] == 1);
            Require(!table.Cells(r, c) || table.Cells(r, c)->CountItems() > 0);
            if (!table.Cells(r, c))
                Require(table.MainCellOf(r, c).Cell != nullptr);
        }
}

// The tables of DATA and of every document nested in it, from a work list.
void CheckTables(const TCustomRVData& data)
{
    std::vector<const TCustomRVData*> pending{&data};
    while (!pending.empty()) {
        const TCustomRVData* next = pending.back();
        pending.pop_back();
        for (int32_t i = 0; i < next->CountItems(); ++i) {
            const TCustomRVItemInfo& item = *next->ItemAt(i);
            if (auto* table = dynamic_cast<const TRVTableItemInfo*>(&item))
                CheckTable(*table);
            for (int32_t n = 0; n < item.NestedDocumentCount(); ++n)
                if (const TCustomRVData* nested = item.NestedDocument(n))
                    pending.push_back(nested);
        }
    }
}

void CheckDocument(const wenlocke::SnapshotDocument& doc)
{
    CheckTables(doc.Data);
    const TCustomRVData& data = doc.Data;
    int32_t checkpoints = data.EndCheckpoint ? 1 : 0;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        Require((item.Options & ~0x0F) == 0);
        Require(item.ParaNo >= 0 && doc.Style.ParaStyles().IsValidIndex(item.ParaNo));
        if (item.StyleNo >= 0 && item.StyleNo != rvsDefStyle)
            Require(doc.Style.TextStyles().IsValidIndex(item.StyleNo));
        if (item.UnicodeText())
            Require(item.Text.size() % 2 == 0);
        if (i == 0)
            Require(data.StartsParagraphAt(0));
        if (item.AttachedCheckpoint())
            ++checkpoints;
        // Inserted pictures always hold one: decoded, or the stand-in for a bad body.
        if (auto* picture = dynamic_cast<const TRVGraphicItemInfo*>(&item))
            Require(picture->Picture != nullptr);
    }
    Require(checkpoints == data.CheckpointCount);
}

void Configure(wenlocke::SnapshotDocument& doc, bool variant)
{
    if (!variant)
        return;
    doc.Data.Settings().Options |= OptionBit<TRVOptions>(rvoTagsArePChars);
    doc.Data.Settings().RVFOptions |= OptionBit<TRVFOptions>(rvfoConvUnknownStylesToZero) |
                                      OptionBit<TRVFOptions>(rvfoIgnoreUnknownPicFmt);
}

// Reads BYTES as the view does; markers, sequences and notes are numbered as before showing them.
bool Read(const std::string& bytes, wenlocke::SnapshotDocument& doc)
{
    TRVMemoryStream stream(bytes);
    const bool ok = wenlocke::OpenSnapshot(doc, stream);
    return ok;
}

// A valid range of DATA chosen by the input's first bytes, or none.
bool RangeFromInput(const TCustomRVData& data, const std::string& bytes, RvfItemRange& range)
{
    const int32_t count = data.CountItems();
    if (count == 0 || bytes.size() < 4)
        return false;
    auto at = [&](size_t i) { return static_cast<int32_t>(static_cast<uint8_t>(bytes[i])); };
    range.StartItemNo = at(0) % count;
    range.EndItemNo = range.StartItemNo + at(1) % (count - range.StartItemNo);
    auto offset = [&](int32_t itemNo, int32_t pick) {
        const TCustomRVItemInfo& item = *data.ItemAt(itemNo);
        if (item.StyleNo < 0)
            return pick % 2;
        const int32_t chars = static_cast<int32_t>(item.UnicodeText() ? item.Text.size() / 2 : item.Text.size());
        return 1 + pick % (chars + 1);
    };
    range.StartOffset = offset(range.StartItemNo, at(2));
    range.EndOffset = offset(range.EndItemNo, at(3));
    return IsValidRange(data, range);
}

// Writes DOC (over RANGE when given), reads the output back and hands over the document read.
void WriteAndReadBack(const wenlocke::SnapshotDocument& doc, const RvfItemRange* range, bool variant,
                      wenlocke::SnapshotDocument& back)
{
    TRVMemoryStream written;
    Require(WriteRvf(doc.Data, written, range));
    Configure(back, variant);
    Require(Read(written.Bytes(), back));
    CheckDocument(back);
}

void ExpectSameItems(const TCustomRVData& a, const TCustomRVData& b)
{
    Require(a.CountItems() == b.CountItems());
    for (int32_t i = 0; i < a.CountItems(); ++i)
        Require(a.ItemAt(i)->StyleNo == b.ItemAt(i)->StyleNo);
}

// The count and first match of QUERY in the lines of BYTES, with lines left unmade where the
// bytes show they lack one of its caseless units (MARKED) or with every line made.
struct Counted {
    bool read = false;
    size_t count = 0;
    TextMatch first;
};

Counted CountLines(const std::string& bytes, bool variant, const std::u16string& query, bool marked)
{
    MatchOptions options;
    options.itemPositions = false;
    LineCounter counter(query, options);
    counter.Start(marked ? std::string_view(bytes) : std::string_view());
    wenlocke::SnapshotDocument styles;
    Configure(styles, variant);
    Counted counted;
    counted.read = ReadSearchText(styles.Data, bytes, counter);
    counted.count = counter.Count();
    counted.first = counter.First();
    return counted;
}

// Queries of the lines' own caseless units, alone and with their neighbours, count alike both
// ways.
void CheckMarkedLines(const std::string& bytes, bool variant, const std::u16string& text)
{
    size_t tried = 0;
    for (size_t i = 0; i < text.size() && tried < 4; ++i) {
        if (!Caseless(text[i]))
            continue;
        ++tried;
        // The unit alone is there; the stretch may hold a line end and match nothing.
        for (const std::u16string& query : {text.substr(i, 1), text.substr(i > 2 ? i - 2 : 0, 5)}) {
            const Counted all = CountLines(bytes, variant, query, false);
            const Counted marked = CountLines(bytes, variant, query, true);
            Require(all.read && marked.read && marked.count == all.count && (query.size() > 1 || all.count > 0));
            Require(marked.first.before == all.first.before && marked.first.text == all.first.text &&
                    marked.first.after == all.first.after);
        }
        i += text.size() / 4;
    }
    // A query without a caseless unit, looked for by its rarest units: the first letter's
    // stretch, in its own case and in the other.
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if ((c < u'a' || c > u'z') && (c < u'A' || c > u'Z'))
            continue;
        std::u16string query = text.substr(i, 3);
        for (const std::u16string& each : {query, std::u16string(1, char16_t(c ^ 0x20))}) {
            const Counted all = CountLines(bytes, variant, each, false);
            const Counted marked = CountLines(bytes, variant, each, true);
            Require(all.read && marked.read && marked.count == all.count);
            Require(marked.first.before == all.first.before && marked.first.text == all.first.text &&
                    marked.first.after == all.first.after);
        }
        break;
    }
}

// The search's one call, with one document for every query, against the whole read DOC: the
// same count and first match, partial as the whole read, and the whole read taken exactly where
// the bytes give no LINES.
void CheckSearch(const std::string& bytes, bool variant, const wenlocke::SnapshotDocument& doc, bool readWhole,
                 bool lines)
{
    ProjectionOptions projection;
    projection.byteMaps = false;
    const std::u16string text = TextProjection(doc.Data, projection).Text();
    std::vector<std::u16string> queries{u"a", u"\u4E2D"};
    for (size_t i = 0; i < text.size() && queries.size() < 6; i += text.size() / 4 + 1)
        queries.push_back(text.substr(i, 2));
    wenlocke::SnapshotScratch scratch;
    Configure(scratch.Doc, variant);
    MatchOptions options;
    options.itemPositions = false;
    for (const std::u16string& query : queries) {
        RvfSearch search(query, options, scratch);
        const RvfSearchResult found = search.Search(bytes);
        Require((found.way == RvfSearchWay::WholeRead) == !lines);
        const bool unreadable = !readWhole && doc.Data.CountItems() == 0;
        Require(found.unreadable == unreadable && found.partial == (!readWhole && !unreadable));
        if (unreadable) {
            Require(found.count == 0);
            continue;
        }
        TextMatch first;
        Require(found.count == SearchableText(doc.Data, options).CountWithFirst(query, first));
        Require(found.first.before == first.before && found.first.text == first.text &&
                found.first.after == first.after);
    }
}

void CheckSearchLines(const std::string& bytes, bool variant, const wenlocke::SnapshotDocument& doc, bool readWhole)
{
    wenlocke::SnapshotDocument styles;
    Configure(styles, variant);
    const std::optional<SearchLines> lines = ReadSearchText(styles.Data, bytes);
    CheckSearch(bytes, variant, doc, readWhole, lines.has_value());
    // Scanning for the text's sources reads exactly where the lines are read.
    wenlocke::SnapshotDocument scanned;
    Configure(scanned, variant);
    SearchTextSources sources;
    Require(ScanSearchTextSources(scanned.Data, bytes, sources) == lines.has_value());
    if (!lines)
        return;
    // A character the lines hold is never ruled out by the bytes.
    if (sources.decodedOnly) {
        size_t tried = 0;
        for (char16_t unit : lines->text) {
            if (!Caseless(unit) || ++tried > 8)
                continue;
            LineCounter counter(std::u16string(1, unit), MatchOptions{});
            Require(counter.MayHold(bytes, sources.codePages));
        }
    }
    CheckMarkedLines(bytes, variant, lines->text);
    Require(readWhole);
    ProjectionOptions options;
    options.byteMaps = false;
    const TextProjection projection(doc.Data, options);
    Require(lines->text == projection.Text());
    Require(lines->ends.size() == projection.Lines().size());
    for (size_t i = 0; i < lines->ends.size(); ++i)
        Require(lines->ends[i] == projection.Lines()[i].end);
}

void ReadOnce(const std::string& bytes, bool variant)
{
    wenlocke::SnapshotDocument doc;
    Configure(doc, variant);
    const bool readWhole = Read(bytes, doc);
    CheckDocument(doc);
    CheckSearchLines(bytes, variant, doc, readWhole);
    wenlocke::SnapshotDocument whole;
    WriteAndReadBack(doc, nullptr, variant, whole);
    ExpectSameItems(doc.Data, whole.Data);
    RvfItemRange range;
    if (!RangeFromInput(doc.Data, bytes, range))
        return;
    wenlocke::SnapshotDocument part;
    WriteAndReadBack(doc, &range, variant, part);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadOnce(bytes, false);
    ReadOnce(bytes, true);
    return 0;
}
