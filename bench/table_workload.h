// The table workload of the table benchmarks: a 1000 x 4 table of W1's first 1000 paragraphs
// (row number, run 1, run 2 bold, run 3; border 1, spacing 0, padding 2) in a snapshot
// document, and the same cells as a QTextDocument HTML table.
#pragma once

#include "core/snapshot_document.h"
#include "bench/workloads.h"
#include "vellum/document/item_registry.h"
#include "vellum/table/table_item_info.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace wenlocke::bench {

using namespace vellum;

// Table dimensions; column 0 holds the row number, and columns 1 to 3 hold the runs.
constexpr int32_t kRows = 1000;
constexpr int32_t kCols = 4;

inline void SetCell(TRVTableCellData& cell, std::string_view text, int32_t styleNo)
{
    // Any earlier content of the cell is removed, so the cell ends up holding exactly one item:
    // the given text in the given style, in paragraph 0.
    cell.Clear();
    auto item = CreateItemByStyleNo(&cell, styleNo);
    item->ParaNo = 0;
    cell.AppendItem(text, std::move(item));
}

// The runs of W1's first KROWS paragraphs, three to a paragraph.
inline std::vector<const WorkloadRun*> FirstRuns()
{
    std::vector<const WorkloadRun*> runs;
    int32_t paragraphs = 0;
    for (const WorkloadRun& run : W1().runs) {
        // Stops at the run that opens paragraph kRows + 1, so every run of the first kRows
        // paragraphs is kept; W1 must start with a run that opens a paragraph, since BuildTable
        // takes its row from it.
        if (run.paraStart && ++paragraphs > kRows)
            break;
        runs.push_back(&run);
    }
    return runs;
}

inline std::unique_ptr<wenlocke::SnapshotDocument> BuildTable(size_t* textBytes = nullptr)
{
    auto doc = std::make_unique<wenlocke::SnapshotDocument>();
    auto table = std::make_unique<TRVTableItemInfo>(&doc->Data, kRows, kCols);
    table->ParaNo = 0;
    // Border 1, zero spacing and padding 2 match the attributes of the HTML table in TableHtml.
    table->TableBorderWidth = 1;
    table->CellBorderWidth = 1;
    table->CellHSpacing = 0;
    table->CellVSpacing = 0;
    table->BorderHSpacing = 0;
    table->BorderVSpacing = 0;
    table->SetCellPadding(2);
    // The reference is taken before the move because the unique_ptr is empty afterwards; the
    // document owns the table from then on.
    TRVTableItemInfo& added = *table;
    doc->Data.AppendItem(std::move(table));
    int32_t row = -1;
    int32_t col = 0;
    size_t bytes = 0;
    for (const WorkloadRun* run : FirstRuns()) {
        if (run->paraStart) {
            ++row;
            col = 1;
            // Each paragraph start opens the next row and writes its 1-based number into column 0;
            // that text is not counted in the text bytes.
            SetCell(*added.Cells(row, 0), std::to_string(row + 1), 0);
        }
        // Only the first three runs of a paragraph are placed; for runs A, B, C and D, A, B and C
        // go to columns 1 to 3, while D is dropped from both the cells and the byte count.
        if (col < kCols) {
            SetCell(*added.Cells(row, col++), W1().Gbk(*run), run->styleNo);
            bytes += run->gbkLength;
        }
    }
    if (textBytes)
        *textBytes = bytes;
    return doc;
}

inline QString TableHtml()
{
    // Indexed by styleNo & 3, so style 5 takes entry 1 and style 2 takes entry 2.
    static const char* kStyles[] = {"", "font-weight:bold;color:#0000ff", "", "font-style:italic;color:#800000"};
    QString html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">";
    int32_t row = 0;
    for (const WorkloadRun* run : FirstRuns()) {
        if (run->paraStart) {
            // The first row only opens a row; each later one also closes the previous row.
            html += row ? "</tr><tr><td>" : "<tr><td>";
            html += QString::number(++row) + "</td>";
        }
        // Unlike BuildTable, every run of a paragraph becomes a cell here, with no limit of kCols.
        const std::u16string_view text = W1().Utf16(*run);
        // The text is escaped, so markup characters in the runs stay text.
        html += QString("<td><span style=\"%1\">").arg(kStyles[run->styleNo & 3]) +
                QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size())).toHtmlEscaped() +
                "</span></td>";
    }
    return html + "</tr></table>";
}

} // namespace wenlocke::bench
