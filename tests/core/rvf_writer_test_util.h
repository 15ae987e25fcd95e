// A small document with the snapshot window's styles plus a UTF-16 style, for writing exact bytes:
// items are added in code, written with chosen options and read back.
#pragma once

#include "core/snapshot_document.h"
#include "core/snapshot_style.h"
#include "tests/vellum/rvf/printable_bytes.h"
#include "vellum/document/item_registry.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_writer.h"

#include <memory>
#include <string>

namespace vellum::writer_test {

constexpr int32_t kUnicodeStyle = 6;

inline std::string U16(std::u16string_view text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

struct WriterDoc {
    wenlocke::SnapshotDocument doc;
    TCustomRVData& data = doc.Data;

    explicit WriterDoc(TRVFOptions options = 0)
    {
        TFontInfo& unicode = doc.Style.TextStyles().Add();
        unicode.StyleName = u"Unicode";
        unicode.Unicode = true;
        data.Settings().RVFOptions = options;
    }

    // A text item: PARANO -1 continues the paragraph; UTF-16 text in the Unicode style.
    TCustomRVItemInfo& Text(std::string_view text, int32_t paraNo = 0, int32_t styleNo = 0, bool unicode = false)
    {
        auto item = CreateItemByStyleNo(&data, styleNo);
        item->ParaNo = paraNo;
        item->SetUnicodeText(unicode || styleNo == kUnicodeStyle);
        TCustomRVItemInfo& added = *item;
        data.AppendItem(text, std::move(item));
        return added;
    }

    template <typename Item>
    Item& Add(std::unique_ptr<Item> item, int32_t paraNo = -1)
    {
        item->ParaNo = paraNo;
        Item& added = *item;
        data.AppendItem(std::move(item));
        return added;
    }

    std::string Write(const RvfItemRange* selection = nullptr) const
    {
        TRVMemoryStream stream;
        ok = WriteRvf(data, stream, selection);
        return stream.Bytes();
    }

    std::string WriteRange(int32_t si, int32_t so, int32_t ei, int32_t eo) const
    {
        RvfItemRange range{si, so, ei, eo};
        return Write(&range);
    }

    mutable bool ok = false;
};

// A document read back from BYTES with the same options.
inline std::unique_ptr<WriterDoc> ReadBack(const std::string& bytes, const WriterDoc& like, bool* ok = nullptr)
{
    auto back = std::make_unique<WriterDoc>(like.data.Settings().RVFOptions);
    back->data.Settings().Options = like.data.Settings().Options;
    TRVMemoryStream stream(bytes);
    const bool read = ReadRvfStream(back->data, stream);
    if (ok)
        *ok = read;
    return back;
}

} // namespace vellum::writer_test
