/*
 * Produces the paragraphs of a snapshot in one of two ways. ParagraphSink appends the line batches
 * the search-text reader hands it. The whole read opens a SnapshotDocument, builds a CompareSource
 * from it and walks its lines in ParagraphsOfSource. ReadSnapshotParagraphs tries the batch reader
 * first and, if it returns false, redoes the work through the whole read. Both paths put a line
 * feed after each paragraph, record where it stands in ends and give one format number per line.
 */
#include "core/snapshot_paragraphs.h"

#include "core/snapshot_scratch.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/search/search_text_reader.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace wenlocke {
namespace {

class ParagraphSink final : public vellum::SearchLinesSink {
public:
    explicit ParagraphSink(SnapshotParagraphs& out) : m_out(out) {}

    void TakeLines(const vellum::SearchLines& lines) override
    {
        // Batch ends are shifted by the text already held: if 10 units are held, an end at 4 is
        // stored as 14.
        const auto from = static_cast<uint32_t>(m_out.text.size());
        m_out.text += lines.text;
        for (uint32_t end : lines.ends)
            m_out.ends.push_back(from + end);
        m_out.formats.insert(m_out.formats.end(), lines.formats.begin(), lines.formats.end());
    }
    bool WantsFormats() const override { return true; }

private:
    SnapshotParagraphs& m_out;
};

uint64_t KeyHash(std::u16string_view key)
{
    // Hashes the key's UTF-16 code units as bytes.
    return XXH3_64bits(key.data(), key.size() * sizeof(char16_t));
}

} // namespace

std::u16string_view SnapshotParagraphs::Paragraph(size_t index) const
{
    // A paragraph starts one past the previous line feed: with ends {3, 7}, paragraph 1 is units 4
    // to 6.
    const uint32_t start = index == 0 ? 0 : ends[index - 1] + 1;
    return std::u16string_view(text).substr(start, ends[index] - start);
}

void ParagraphsOfSource(const vellum::compare::CompareSource& source, const vellum::compare::ItemKeyTable& keys,
                        SnapshotParagraphs& out)
{
    const std::u16string& text = source.Text();
    const auto& items = source.Items();
    for (const vellum::compare::SourceLine& line : source.Lines()) {
        const int32_t paraNo =
            line.firstItem < line.endItem ? source.Data().ItemAt(int32_t(line.firstItem))->ParaNo : 0;
        vellum::LineFormat format(paraNo);
        for (uint32_t i = line.firstItem; i < line.endItem; ++i) {
            const vellum::compare::SourceItem& item = items[i];
            // A non-text item's mark gives it a place in the comparison, not text a reader sees.
            const uint32_t begin = item.IsText() ? item.start : item.start + 1;
            out.text.append(text, begin, item.end - begin);
            format.AddItem(item.styleNo, item.end - begin);
            if (!item.IsText())
                format.AddKey(KeyHash(keys.KeyText(item.keyId)));
        }
        out.ends.push_back(static_cast<uint32_t>(out.text.size()));
        out.text.push_back(u'\n');
        out.formats.push_back(format.Value());
    }
}

SnapshotParagraphs ReadSnapshotParagraphsWhole(std::string_view rvf)
{
    SnapshotParagraphs out;
    SnapshotDocument doc;
    vellum::TRVMemoryStream stream{std::string(rvf)};
    // A false read still keeps the items read before the error, so the result is partial.
    out.partial = !OpenSnapshot(doc, stream);
    // Bytes that gave not one item are no snapshot at all, as the row figures count them.
    if (out.partial && doc.Data.CountItems() == 0) {
        out.partial = false;
        out.unreadable = true;
        return out;
    }
    vellum::compare::ItemKeyTable keys;
    vellum::compare::CompareSource source;
    // When the source cannot be built in full, the lines it does hold are still taken and the
    // result is marked partial.
    if (!source.Build(doc.Data, keys))
        out.partial = true;
    ParagraphsOfSource(source, keys, out);
    return out;
}

SnapshotParagraphs ReadSnapshotParagraphs(std::string_view rvf, SnapshotScratch& scratch)
{
    SnapshotParagraphs out;
    ParagraphSink sink(out);
    if (vellum::ReadSearchText(scratch.Renew(), rvf, sink))
        return out;
    // Whatever the sink had appended is dropped, since the whole read starts with a fresh result.
    return ReadSnapshotParagraphsWhole(rvf);
}

} // namespace wenlocke
