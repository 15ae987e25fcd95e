/*
 * Turns a document, or a range of items in it, into RVF records. WriteRvfDocument checks the
 * nesting depth and the range, and reserves stream room from an estimate for the outermost call
 * only. DocumentRecords then writes the version record and the document-level records (background,
 * style tables, properties, layout), and RvfRangeWriter writes the items. The public entry points
 * run inside Guarded, which turns EVellumError and std::bad_alloc into false. The sized form and
 * the clipboard form first write a 4-byte zero length and patch it once the rest is written.
 */
#include "vellum/rvf/rvf_writer.h"

#include "platform/picture.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/rvf/rv_doc_parameters.h"
#include "vellum/rvf/rvf_document_writer.h"
#include "vellum/rvf/rvf_header.h"
#include "vellum/rvf/rvf_layout_records.h"
#include "vellum/rvf/rvf_picture_body.h"
#include "vellum/rvf/rvf_range_writer.h"
#include "vellum/rvf/rvf_read_pass.h"
#include "vellum/rvf/rvf_record_out.h"
#include "vellum/rvf/rvf_style_records.h"
#include "vellum/style/rv_style.h"
#include "vellum/vellum_error.h"

#include <new>

namespace vellum {
namespace {

int32_t AfterOffset(const TCustomRVItemInfo& item)
{
    // A non-text item has only the positions 0 (before) and 1 (after).
    if (item.StyleNo < 0)
        return 1;
    const size_t bytes = item.Text.size();
    // Text offsets run from 1 to length + 1, and UTF-16 text holds two bytes a character. For
    // example, "abc" as 3 single bytes or as 6 UTF-16 bytes both give 4.
    return static_cast<int32_t>(item.UnicodeText() ? bytes / 2 : bytes) + 1;
}

int32_t BeforeOffset(const TCustomRVItemInfo& item)
{
    return item.StyleNo < 0 ? 0 : 1;
}

// Room for the records of RANGE: the texts (twice over for hex) and a header's worth per item.
// Erring high costs little: the pages of a large block that are never written are never made
// resident, while growing the block past a low guess would copy everything once more.
size_t EstimateSize(const TCustomRVData& data, const RvfItemRange& range, bool binary)
{
    constexpr size_t kHeaderAndLineEnd = 32;
    size_t bytes = 64 * 1024; // version, style tables, properties
    // Whole items are counted, even when the range starts or ends partway through an item's text.
    for (int32_t i = range.StartItemNo; i <= range.EndItemNo; ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        // Non-text bodies are hex unless the output is binary; text is hex only when it is UTF-16
        // and not binary. For example, 100 single-byte text items of 10 bytes each give 65536 +
        // 100 × (10 + 32) = 69736.
        const bool hex = item.StyleNo < 0 ? !binary : item.UnicodeText() && !binary;
        bytes += item.Text.size() * (hex ? 2 : 1) + kHeaderAndLineEnd;
    }
    return bytes;
}

// Holds references only, so it must not outlive the RvfRecordOut, the range or the sources it was
// built from.
class DocumentRecords {
public:
    DocumentRecords(RvfRecordOut& out, const RvfItemRange& range, const RvfWriteSources& sources)
        : m_out(out), m_buffer(out.Out()), m_data(out.Data()), m_range(range), m_sources(sources)
    {
    }

    void Write();

private:
    void PropertyHeader(int64_t lineCount, int32_t dataMode, int32_t subKind);
    void BodyRecord(int32_t subKind, std::string_view firstLine, std::string_view body);
    void Background();
    void StyleTables();
    void DocProperties();
    void PartLayout(TRVLayoutInfo& layout);
    void PrecedingMarkers();
    bool Binary() const { return m_out.Binary(); }

    RvfRecordOut& m_out;
    RvfWriteBuffer& m_buffer;
    const TCustomRVData& m_data;
    const RvfItemRange& m_range;
    const RvfWriteSources& m_sources;
};

void DocumentRecords::Write()
{
    // The version record is always written first.
    m_buffer.Bytes("-8 1 3\r\n");
    const RvfWriteMode mode = m_out.Mode();
    if (mode != RvfWriteMode::Selection && m_out.HasOption(rvfoSaveBack) && m_sources.BackgroundStyle)
        Background();
    // Style tables, property strings and page parameters belong to a viewer's own document;
    // note texts and table cells use the tables of the document around them.
    if (mode == RvfWriteMode::Selection || !m_data.OwnerDocument()) {
        StyleTables();
        if (m_out.HasOption(rvfoSaveDocProperties) && mode != RvfWriteMode::Part)
            DocProperties();
    }
    // In part mode this fills the caller's layout before the layout record below copies it, so the
    // written record carries the continuation fields. That record is written only under
    // rvfoSaveLayout.
    if (mode == RvfWriteMode::Part && m_sources.Layout)
        PartLayout(*m_sources.Layout);
    if (mode != RvfWriteMode::Selection && m_out.HasOption(rvfoSaveLayout) && m_sources.Layout) {
        // A copy is taken so that setting Nested leaves the caller's layout unchanged.
        TRVLayoutInfo layout = *m_sources.Layout;
        layout.Nested = m_data.OwnerDocument() != nullptr;
        BodyRecord(kRvfLayoutRecord, {}, WriteRvfLayoutBody(layout));
    }
}

void DocumentRecords::PropertyHeader(int64_t lineCount, int32_t dataMode, int32_t subKind)
{
    // Field order: "-9 LineCount 0 0 DataMode 0 SubKind".
    m_buffer.Bytes("-9 ");
    m_buffer.Int(lineCount);
    m_buffer.Bytes(" 0 0 ");
    m_buffer.Int(dataMode);
    m_buffer.Bytes(" 0 ");
    m_buffer.Int(subKind);
    m_buffer.LineEnd();
}

// A property record of two lines whose second is a body: a binary block or hex.
void DocumentRecords::BodyRecord(int32_t subKind, std::string_view firstLine, std::string_view body)
{
    PropertyHeader(2, Binary() ? kRvfDataBinary : kRvfDataText, subKind);
    m_buffer.Escaped(firstLine);
    m_buffer.LineEnd();
    // A binary block carries its own length, so no line end follows it; hex ends with CR LF like
    // any other line.
    if (Binary())
        return m_buffer.BinaryBlock(body);
    m_buffer.Hex(body);
    m_buffer.LineEnd();
}

void DocumentRecords::Background()
{
    const platform::Picture* picture = m_sources.BackgroundPicture;
    const int32_t style = *m_sources.BackgroundStyle;
    // Without a picture the short form is written: 0 data lines and paragraph -1, followed by the
    // style and the colour.
    const bool withPicture = picture && style != 0 && !picture->Bytes().empty();
    m_buffer.Bytes(withPicture ? "-7 2 0 0 " : "-7 0 -1 0 0 0 ");
    if (withPicture) {
        m_buffer.Int(Binary() ? kRvfDataBinary : kRvfDataText);
        m_buffer.Bytes(" 0 ");
    }
    m_buffer.Int(style);
    m_buffer.Space();
    m_buffer.Int(m_sources.Color);
    m_buffer.LineEnd();
    if (!withPicture)
        return;
    // The picture's class name is the first data line, and the picture's bytes are the second.
    m_buffer.Bytes(PictureClassName(picture->Format()));
    m_buffer.LineEnd();
    if (Binary())
        return m_buffer.BinaryBlock(picture->Bytes());
    m_buffer.Hex(picture->Bytes());
    m_buffer.LineEnd();
}

void DocumentRecords::StyleTables()
{
    const TRVStyle* style = m_out.Style();
    if (!style)
        return;
    // The paragraph and list tables share rvfoSaveParaStyles and are written as a pair. Each
    // table's first line is the style sheet's name.
    if (m_out.HasOption(rvfoSaveTextStyles))
        BodyRecord(kRvfTextStyleTable, style->Name, WriteRvfStyleTableBody(style->TextStyles()));
    if (!m_out.HasOption(rvfoSaveParaStyles))
        return;
    BodyRecord(kRvfParaStyleTable, style->Name, WriteRvfStyleTableBody(style->ParaStyles()));
    BodyRecord(kRvfListStyleTable, style->Name, WriteRvfStyleTableBody(style->ListStyles()));
}

void DocumentRecords::DocProperties()
{
    const DocumentSettings& settings = m_data.Settings();
    // The property string record is skipped when there are no strings. The parameter record after
    // it is always written, with 0 lines when there are no parameters.
    if (settings.DocProperties && !settings.DocProperties->empty()) {
        PropertyHeader(static_cast<int64_t>(settings.DocProperties->size()), kRvfDataText, kRvfDocPropertyStrings);
        for (const std::string& line : *settings.DocProperties) {
            m_buffer.Escaped(line);
            m_buffer.LineEnd();
        }
    }
    std::vector<std::string> lines;
    if (settings.DocParameters)
        lines = settings.DocParameters->WriteLines();
    PropertyHeader(static_cast<int64_t>(lines.size()), kRvfDataText, kRvfDocParameters);
    for (const std::string& line : lines) {
        // Parameter lines are written as they are, not escaped.
        m_buffer.Bytes(line);
        m_buffer.LineEnd();
    }
}

// A part tells its layout record whether it cuts paragraphs at its edges, so that pasting it
// back joins them again.
void DocumentRecords::PartLayout(TRVLayoutInfo& layout)
{
    const TCustomRVItemInfo& first = *m_data.ItemAt(m_range.StartItemNo);
    const TCustomRVItemInfo& last = *m_data.ItemAt(m_range.EndItemNo);
    // The first paragraph is cut when the range starts inside a paragraph, or partway into its
    // first item. For example, a text item "hello" that starts a paragraph, with StartOffset 3, is
    // past its BeforeOffset of 1, so the paragraph is cut.
    layout.FirstParaContinued = !m_data.StartsParagraphAt(m_range.StartItemNo) || m_range.StartOffset > BeforeOffset(first);
    const bool nextContinues =
        m_range.EndItemNo + 1 < m_data.CountItems() && !m_data.StartsParagraphAt(m_range.EndItemNo + 1);
    // The last paragraph is cut when the next item continues that paragraph, or when the range
    // stops before the end of its last item.
    layout.LastParaContinued = nextContinues || m_range.EndOffset < AfterOffset(last);
    layout.ContinuedListNo = -1;
    layout.ContinuedListLevel = -1;
    int32_t paraStart = m_range.StartItemNo;
    // Walks back to the item that starts the range's first paragraph, or to item 0.
    while (paraStart > 0 && !m_data.StartsParagraphAt(paraStart))
        --paraStart;
    if (layout.FirstParaContinued && m_data.ItemAt(paraStart)->StyleNo == rvsListMarker) {
        const auto& marker = static_cast<const TRVMarkerItemInfo&>(*m_data.ItemAt(paraStart));
        layout.ContinuedListNo = marker.ListNo;
        layout.ContinuedListLevel = marker.Level;
    }
    // Only the outermost document records the markers that come before the part.
    if (!m_data.OwnerDocument())
        PrecedingMarkers();
}

void DocumentRecords::PrecedingMarkers()
{
    // Every list marker before the range start is collected, in item order.
    std::vector<const TRVMarkerItemInfo*> markers;
    for (int32_t i = 0; i < m_range.StartItemNo; ++i)
        if (m_data.ItemAt(i)->StyleNo == rvsListMarker)
            markers.push_back(static_cast<const TRVMarkerItemInfo*>(m_data.ItemAt(i)));
    TRVMemoryStream body;
    RvfWriteBuffer out(body);
    // The body holds a leading 0, the marker count, and then 17 bytes for each marker: ListNo,
    // Level, a reset byte, StartFrom and Counter, each number as 4 little-endian bytes.
    out.U32(0);
    out.U32(static_cast<uint32_t>(markers.size()));
    for (const TRVMarkerItemInfo* marker : markers) {
        out.U32(static_cast<uint32_t>(marker->ListNo));
        out.U32(static_cast<uint32_t>(marker->Level));
        out.Char(marker->ResetNumbering ? '\x01' : '\x00');
        out.U32(static_cast<uint32_t>(marker->StartFrom));
        out.U32(static_cast<uint32_t>(marker->Counter));
    }
    BodyRecord(kRvfPrecedingMarkers, {}, body.Bytes());
}

template <typename Write>
bool Guarded(Write write)
{
    // Only these two exception types become false; any other exception still propagates to the
    // caller.
    try {
        return write();
    } catch (const EVellumError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

RvfItemRange WholeDocumentRange(const TCustomRVData& data)
{
    // An empty document yields the default range, whose item numbers are -1.
    if (data.CountItems() == 0)
        return {};
    const int32_t last = data.CountItems() - 1;
    return {0, BeforeOffset(*data.ItemAt(0)), last, AfterOffset(*data.ItemAt(last))};
}

bool IsValidRange(const TCustomRVData& data, const RvfItemRange& range)
{
    const int32_t count = data.CountItems();
    if (range.StartItemNo < 0 || range.EndItemNo >= count || range.StartItemNo > range.EndItemNo)
        return false;
    const TCustomRVItemInfo& first = *data.ItemAt(range.StartItemNo);
    const TCustomRVItemInfo& last = *data.ItemAt(range.EndItemNo);
    if (range.StartOffset < BeforeOffset(first) || range.StartOffset > AfterOffset(first))
        return false;
    if (range.EndOffset < BeforeOffset(last) || range.EndOffset > AfterOffset(last))
        return false;
    // Within a single item the start offset must not be after the end offset. For example, a text
    // item "ab" accepts offsets 1 to 3 at either end.
    return range.StartItemNo != range.EndItemNo || range.StartOffset <= range.EndOffset;
}

bool WriteRvfDocument(const TCustomRVData& data, RvfWriteBuffer& out, RvfWriteMode mode,
                      const RvfItemRange* range, const RvfWriteSources& sources, int depth)
{
    // The depth is checked before anything is written, so a document nested too deeply adds no
    // bytes.
    if (depth > kMaxRvfNesting)
        return false;
    // An empty document writes nothing at all, not even the version record, and still succeeds.
    if (data.CountItems() == 0)
        return true;
    const RvfItemRange whole = WholeDocumentRange(data);
    const RvfItemRange& written = range ? *range : whole;
    if (!IsValidRange(data, written))
        return false;
    RvfRecordOut records(data, out, mode, depth);
    // Only the outermost call reserves room; its estimate does not include the bytes of nested
    // documents.
    if (depth == 0)
        out.Reserve(EstimateSize(data, written, records.Binary()));
    DocumentRecords(records, written, sources).Write();
    // The result comes from the item records alone; DocumentRecords reports no failure.
    return RvfRangeWriter(records, written).Run();
}

bool WriteRvfMode(const TCustomRVData& data, TRVMemoryStream& stream, RvfWriteMode mode,
                  const RvfItemRange* range, const RvfWriteSources& sources)
{
    return Guarded([&] {
        RvfWriteBuffer out(stream);
        return WriteRvfDocument(data, out, mode, range, sources, 0);
    });
}

bool WriteRvf(const TCustomRVData& data, TRVMemoryStream& stream, const RvfItemRange* selection,
              const RvfWriteSources& sources)
{
    return WriteRvfMode(data, stream, selection ? RvfWriteMode::Selection : RvfWriteMode::Document, selection,
                        sources);
}

bool WriteRvfSized(const TCustomRVData& data, TRVMemoryStream& stream, int depth)
{
    return Guarded([&] {
        // A 4-byte zero is written at lengthAt and is overwritten with the real length once the
        // document is written.
        const size_t lengthAt = stream.Position();
        RvfWriteBuffer out(stream);
        out.U32(0);
        // Empty sources mean no background, layout or picture is written for a nested document.
        const bool ok = WriteRvfDocument(data, out, RvfWriteMode::Document, nullptr, {}, depth);
        const size_t end = stream.Position();
        // The 4 length bytes themselves are not counted.
        const size_t length = end - lengthAt - 4;
        if (length > UINT32_MAX)
            return false;
        stream.Seek(lengthAt);
        out.U32(static_cast<uint32_t>(length));
        // The stream returns to the end so that the caller can continue writing after the
        // document.
        stream.Seek(end);
        return ok;
    });
}

bool WriteRvfClipboardBlock(const TCustomRVData& data, const RvfItemRange& selection, std::string& out)
{
    TRVMemoryStream stream;
    // The length placeholder is written straight into the new stream, and the RVF data follows
    // from byte 4.
    stream.Write(std::string_view("\0\0\0\0", 4));
    bool ok = WriteRvf(data, stream, &selection);
    const size_t length = stream.Size() - 4;
    if (length <= UINT32_MAX) {
        stream.Seek(0);
        RvfWriteBuffer(stream).U32(static_cast<uint32_t>(length));
    } else {
        ok = false;
    }
    // The bytes are taken out whether or not writing succeeded.
    out = stream.TakeBytes();
    return ok;
}

} // namespace vellum
