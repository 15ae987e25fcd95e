// Tables built in code inside a snapshot document, written as RVF and read back, and dumped
// as `wenlocke-cli dump` prints them.
#pragma once

#include "core/snapshot_document.h"
#include "core/snapshot_style.h"
#include "core/dump_json.h"
#include "vellum/document/item_registry.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/table/table_item_info.h"

#include <memory>
#include <string>
#include <string_view>

namespace vellum::table_test {

// Replaces CELL's items with one paragraph of 8-bit TEXT in text style STYLENO.
inline void SetCellText(TRVTableCellData& cell, std::string_view text, int32_t styleNo = 0)
{
    cell.Clear();
    auto item = CreateItemByStyleNo(&cell, styleNo);
    item->ParaNo = 0;
    cell.AppendItem(text, std::move(item));
}

struct TableDoc {
    wenlocke::SnapshotDocument doc;
    TCustomRVData& data = doc.Data;

    explicit TableDoc(TRVFOptions options = wenlocke::kSnapshotRvfOptions) { data.Settings().RVFOptions = options; }

    // Appends a ROWS x COLS table whose cells hold TEXTS row by row (fewer texts: the rest
    // stay empty).
    TRVTableItemInfo& AddTable(int32_t rows, int32_t cols, std::initializer_list<std::string_view> texts = {})
    {
        auto table = std::make_unique<TRVTableItemInfo>(&data, rows, cols);
        table->ParaNo = 0;
        TRVTableItemInfo& added = *table;
        data.AppendItem(std::move(table));
        auto text = texts.begin();
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols && text != texts.end(); ++c, ++text)
                if (TRVTableCellData* cell = added.Cells(r, c))
                    SetCellText(*cell, *text);
        return added;
    }

    void AddText(std::string_view text, int32_t paraNo = 0)
    {
        auto item = CreateItemByStyleNo(&data, 0);
        item->ParaNo = paraNo;
        data.AppendItem(text, std::move(item));
    }

    std::string Write(const RvfItemRange* selection = nullptr) const
    {
        TRVMemoryStream stream;
        ok = WriteRvf(data, stream, selection);
        return stream.Bytes();
    }

    std::string Dump() const { return wenlocke::DumpJson(doc, true); }

    mutable bool ok = false;
};

// A document read from BYTES with the options of LIKE.
inline std::unique_ptr<TableDoc> ReadBack(const std::string& bytes, const TableDoc& like, bool* ok = nullptr)
{
    auto back = std::make_unique<TableDoc>(like.data.Settings().RVFOptions);
    TRVMemoryStream stream(bytes);
    const bool read = ReadRvfStream(back->data, stream);
    if (ok)
        *ok = read;
    return back;
}

inline TRVTableItemInfo* TableAt(const TCustomRVData& data, int32_t itemNo)
{
    return dynamic_cast<TRVTableItemInfo*>(data.ItemAt(itemNo));
}

} // namespace vellum::table_test
