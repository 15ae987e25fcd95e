// A table as plain text: each cell's document written whole, cells and rows joined by the
// table's separators.
#include "platform/codepage.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_writer.h"
#include "vellum/table/table_item_info.h"

namespace vellum {
namespace {

// A separator in the output's form: UTF-16LE, or 8-bit text in the document's default code page.
TRVRawByteString SeparatorText(const std::u16string& separator, const TCustomRVData* rvData, bool unicode)
{
    if (unicode)
        return Utf16ToBytes(separator);
    // With no document, the system code page is used.
    return platform::FromUtf16(separator, rvData ? rvData->CodePageOfStyle(-1) : platform::SystemCodePage());
}

// The separators are converted once for each call, not once for each cell.
struct TableTextWriter {
    const TRVTableItemInfo& table;
    TextWriteOptions options;
    TRVRawByteString colSeparator;
    TRVRawByteString rowSeparator;

    TableTextWriter(const TRVTableItemInfo& t, const TCustomRVData* rvData, int32_t lineWidth, bool textOnly,
                    bool unicode)
        : table(t), options{std::string(), lineWidth, textOnly, unicode},
          colSeparator(SeparatorText(t.TextColSeparator, rvData, unicode)),
          rowSeparator(SeparatorText(t.TextRowSeparator, rvData, unicode))
    {
    }

    void Cell(int32_t row, int32_t col, TRVRawByteString& out) const
    {
        // Cells gives null for a slot that a merged cell covers. Such a slot writes nothing, but
        // it still gets its separator.
        if (const TRVTableCellData* cell = table.Cells(row, col))
            out += WriteDocumentText(*cell, options);
    }
};

} // namespace

TRVRawByteString TRVTableItemInfo::ItemAsText(int32_t lineWidth, const TCustomRVData& rvData, bool unicode,
                                              bool textOnly, const std::string& path) const
{
    TableTextWriter writer(*this, &rvData, lineWidth, textOnly, unicode);
    writer.options.path = path;
    TRVRawByteString out;
    for (int32_t r = 0; r < RowCount(); ++r) {
        for (int32_t c = 0; c < ColCount(); ++c) {
            writer.Cell(r, c, out);
            // Also where a merged cell leaves no cell, so that columns stay in step.
            if (c + 1 < ColCount())
                out += writer.colSeparator;
        }
        // The row separator follows every row, the last one included.
        out += writer.rowSeparator;
    }
    return out;
}

bool TRVTableItemInfo::SelectedCellsAsText(int32_t lineWidth, bool textOnly, bool unicode,
                                           TRVRawByteString& text) const
{
    // Without a cell selection, TEXT is left untouched.
    if (!HasCellSelection())
        return false;
    TableTextWriter writer(*this, FRVData, lineWidth, textOnly, unicode);
    for (int32_t r = 0; r < RowCount(); ++r) {
        bool wrote = false;
        for (int32_t c = 0; c < ColCount(); ++c) {
            // Unselected cells are skipped without a separator, so the selected cells of a row are
            // joined directly. A row with no selected cell adds nothing to TEXT.
            if (!IsCellSelected(r, c))
                continue;
            if (wrote)
                text += writer.colSeparator;
            // The text is appended, so anything already in TEXT stays in front of it.
            writer.Cell(r, c, text);
            wrote = true;
        }
        if (wrote)
            text += writer.rowSeparator;
    }
    return true;
}

} // namespace vellum
