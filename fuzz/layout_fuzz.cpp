// Reads arbitrary bytes as an RVF document, as the snapshot view does (with an image list for
// every tag, so that bullets and hotspots stay), and formats it on the recording canvas at widths
// from 1 to 2000 pixels: no crash, every line advances and every text piece lies inside its item.
// Every layout is also painted, plainly and all selected with special characters shown. Tables
// keep every cell box inside the table, and their cells' layouts pass the same checks.
#include "fuzz/snapshot_input.h"
#include "vellum/paint/paint_document.h"
#include "vellum/style/picture_image_list.h"
#include "vellum/table/table_item_info.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vellum;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

int32_t CharactersOf(const TCustomRVItemInfo& item)
{
    return int32_t(item.UnicodeText() ? item.Text.size() / 2 : item.Text.size());
}

void CheckLayout(const TCustomRVFormattedData& data)
{
    const TRVDrawLines& items = data.DrawItems();
    for (int32_t i = 0; i < items.Count(); ++i) {
        const TRVDrawLineInfo& piece = items[i];
        Require(piece.ItemNo >= 0 && piece.ItemNo < data.CountItems());
        const TCustomRVItemInfo& item = *data.ItemAt(piece.ItemNo);
        Require(item.FirstDrawItemNo >= 0 && item.FirstDrawItemNo <= i);
        if (item.StyleNo < 0)
            continue;
        Require(piece.TextStart >= 1 && piece.TextLength >= 0);
        Require(piece.TextStart - 1 + piece.TextLength <= CharactersOf(item));
    }
    const auto& lines = data.Lines();
    Require(items.Empty() || (!lines.empty() && lines.front().firstDrawItemNo == 0));
    for (size_t l = 1; l < lines.size(); ++l) {
        Require(lines[l].firstDrawItemNo > lines[l - 1].firstDrawItemNo);
        Require(lines[l].baseline >= lines[l - 1].baseline);
        Require(items[lines[l].firstDrawItemNo].IsFirstOfLine());
    }
    for (const TRVJumpInfo& jump : data.Jumps())
        Require(jump.DrawItemNo >= 0 && jump.DrawItemNo < items.Count());
}

void CheckTables(const TCustomRVFormattedData& data, int depth = 0)
{
    if (depth > 64)
        return;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const auto* table = dynamic_cast<const TRVTableItemInfo*>(data.ItemAt(i));
        if (!table || table->FormattingInfo.Width == 0)
            continue;
        const TRVTableItemFormattingInfo& info = table->FormattingInfo;
        for (int32_t r = 0; r < table->RowCount(); ++r) {
            for (int32_t c = 0; c < table->ColCount(); ++c) {
                const TRVTableCellData* cell = table->Cells(r, c);
                if (!cell)
                    continue;
                Require(cell->CellLeft >= 0 && cell->CellTop >= 0 && cell->CellWidth >= 0 && cell->CellHeight >= 0);
                Require(int64_t(cell->CellLeft) + cell->CellWidth <= info.Width);
                Require(int64_t(cell->CellTop) + cell->CellHeight <= info.Height);
                CheckLayout(*cell);
                CheckTables(*cell, depth + 1);
            }
        }
    }
}

const int32_t kWidths[] = {1, 2, 5, 9, 14, 20, 27, 35, 50, 64, 80, 100, 128, 160, 200,
                           256, 400, 640, 1000, 2000};

// Three 4 x 4 images, the last one half transparent.
vellum::PictureImageList& Images()
{
    static auto* list = new vellum::PictureImageList({
        std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 4, 4, std::vector<uint32_t>(16, 0xFF0000FFu), ""),
        std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u), ""),
        std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 4, 4, std::vector<uint32_t>(16, 0x80FF0000u), ""),
    });
    return *list;
}

void Paint(TCustomRVFormattedData& data, int32_t width)
{
    platform::RecordingCanvas canvas(width, 400, 96, 96);
    PaintArgs args;
    args.canvas = &canvas;
    args.clip = {0, 0, width, 400};
    args.currentItemNo = data.CountItems() / 2;
    PaintDocument(data, args);
    canvas.ClearLog();
    args.controlFocused = true;
    args.hoveredJumpId = 0;
    PaintDocument(data, args);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wenlocke::SnapshotDocument doc;
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    RvfReadTargets targets;
    targets.ImageListNeeded = [](int32_t) -> RvImageList* { return &Images(); };
    wenlocke::ReadSnapshotInput(data, size, doc, canvas, targets);
    for (int32_t width : kWidths) {
        doc.Data.SetClientSize(width, 400);
        doc.Data.FormatWhole();
        CheckLayout(doc.Data);
        CheckTables(doc.Data);
        Paint(doc.Data, width);
    }
    // Everything selected, with special characters shown.
    doc.Data.Settings().Options |= OptionBit<TRVOptions>(rvoShowSpecialCharacters);
    doc.Data.SelectAll();
    Paint(doc.Data, 400);
    return 0;
}
