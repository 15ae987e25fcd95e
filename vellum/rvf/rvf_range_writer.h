// The item records of one range of a document: whole text items grouped into records of many
// lines, parts of text items at the range's ends, the records of non-text items, the marker
// that a selection inside a numbered paragraph begins with, and the end checkpoint.
#pragma once

#include "vellum/rvf/rvf_item_writer.h"
#include "vellum/rvf/rvf_record_out.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vellum {

class RvfRangeWriter {
public:
    RvfRangeWriter(RvfRecordOut& out, const RvfItemRange& range);
    // False when an item could not be written.
    bool Run();

private:
    // How the lines of a text record are stored.
    enum class LineForm {
        Ansi,          // 8-bit text, CR LF after each line
        RawUtf16,      // UTF-16 code units, U+2029 after each line
        HexUtf16,      // UTF-16 as hex text, CR LF after each line
        AnsiAsUtf16,   // 8-bit text holding a line break or NUL, converted to UTF-16 hex
    };

    // The header of the text record being collected; every line is one whole item.
    struct TextRecord {
        int32_t StyleNo = 0;
        int32_t ParaNo = 0;
        uint8_t Options = 0;
        LineForm Form = LineForm::Ansi;
        const RvTag* Tag = nullptr;
        const std::string* Hint = nullptr;
    };

    std::optional<bool> WriteSelectedParts();
    bool WriteItem(int32_t itemNo);
    bool WriteFirstItem(int32_t itemNo, bool& done);
    bool WriteLastItem(int32_t itemNo, bool& done);
    bool WriteMarkerBefore();
    bool WriteNonText(int32_t itemNo);
    void EndRecordIfAny();
    void WriteEndCheckpoint();

    // Text records.
    LineForm FormOf(const TCustomRVItemInfo& item, std::string_view text) const;
    TextRecord RecordOf(int32_t itemNo) const;
    bool Joins(const TCustomRVItemInfo& item, const TextRecord& record) const;
    void AddTextItem(int32_t itemNo);
    void WriteRecord(const TextRecord& record, const int32_t* itemNos, size_t count);
    void WriteRecordHeader(const TextRecord& record, int64_t lineCount);
    void WriteLine(LineForm form, const TCustomRVItemInfo& item, std::string_view text);
    void WritePart(int32_t itemNo, int32_t startOffset, int32_t endOffset);
    void WriteEmptyStyleRecord(int32_t itemNo, bool afterItem);
    // The paragraph flags of a record that continues the marker written before it.
    void ContinueMarkerParagraph(int32_t& paraNo, uint8_t& options);

    int32_t CharCount(const TCustomRVItemInfo& item) const;
    bool IsText(int32_t itemNo) const { return m_data.ItemAt(itemNo)->StyleNo >= 0; }
    bool IsEdgeStyleItem(int32_t itemNo) const;
    bool EndsLine(int32_t itemNo) const;
    bool UnicodeStyle(int32_t styleNo, int32_t paraNo) const;
    int32_t ParaNoOf(int32_t itemNo) const;

    RvfRecordOut& m_out;
    RvfWriteBuffer& m_buffer;
    const TCustomRVData& m_data;
    RvfItemRange m_range;
    TextRecord m_record;
    std::vector<int32_t> m_lines; // items of the open text record
    bool m_continueMarker = false; // the next record continues the marker's paragraph
};

} // namespace vellum
