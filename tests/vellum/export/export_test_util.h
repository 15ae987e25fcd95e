// Documents for the plain-text writer tests: the layout test style sheet (text styles 0-6) with
// four more 8-bit styles, items of every kind built in code, formatting on the recording canvas
// where a selection is needed, and the writer's output in readable forms.
//
// Extra text styles: 7 charset 0 (ANSI), 8 charset 204 (Russian), 9 charset 1 (default),
// 10 charset 134 (GB 2312) — all 8-bit.
#pragma once

#include "platform/codepage.h"
#include "tests/vellum/layout/layout_test_util.h"
#include "tests/vellum/rvf/printable_bytes.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/document_numbering.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/style/list_info.h"

#include <memory>
#include <string>

namespace vellum::testing {

constexpr int32_t kAnsi0 = 7;
constexpr int32_t kCyrillic = 8;
constexpr int32_t kDefaultCharset = 9;
constexpr int32_t kGb2312 = 10;

class ExportDoc {
public:
    ExportDoc()
    {
        for (int charset : {0, 204, 1, 134})
            d.Style().TextStyles().Add().Charset = static_cast<FontCharset>(charset);
    }

    // A UTF-16 text item (style 0).
    ExportDoc& Text(std::u16string_view text, bool newPara = true)
    {
        d.Text(text, kPlain, newPara);
        return *this;
    }
    // An 8-bit text item holding BYTES as they are.
    ExportDoc& Bytes(std::string_view bytes, int32_t styleNo, bool newPara = true)
    {
        auto item = std::make_unique<TRVTextItemInfo>(&data());
        item->StyleNo = styleNo;
        return Add(std::move(item), bytes, newPara);
    }
    // A UTF-16 text item that starts a line inside its paragraph.
    ExportDoc& NewLine(std::u16string_view text)
    {
        d.Text(text, kPlain, false);
        data().ItemAt(data().CountItems() - 1)->SetStartsNewLine(true);
        return *this;
    }
    ExportDoc& Tab() { return Add(std::make_unique<TRVTabItemInfo>(&data())); }
    ExportDoc& Label(const std::string& caption)
    {
        return Add(std::make_unique<TRVLabelItemInfo>(&data(), kPlain, caption));
    }
    ExportDoc& Control()
    {
        return Add(std::make_unique<TRVControlItemInfo>(&data(), std::make_unique<RvHostedControl>(), 0));
    }
    ExportDoc& Picture(bool newPara = false)
    {
        d.Picture(10, 10, newPara);
        return *this;
    }
    ExportDoc& Line(uint8_t lineKind = 0)
    {
        auto item = std::make_unique<TRVBreakItemInfo>(&data());
        item->StyleNo = rvsBreak;
        item->LineKind = lineKind;
        data().InsertItemAt(data().CountItems(), std::move(item));
        return *this;
    }
    // A list style with one level of TYPE; returns its number.
    TRVListLevel& AddList(TRVListType type, int32_t* listNo = nullptr)
    {
        TRVListInfo& list = d.Style().ListStyles().Add();
        if (listNo)
            *listNo = d.Style().ListStyles().Count() - 1;
        TRVListLevel& level = list.Levels.Add();
        level.ListType = type;
        return level;
    }
    // A marker of list LISTNO, level 0, starting a paragraph.
    ExportDoc& Marker(int32_t listNo)
    {
        auto item = std::make_unique<TRVMarkerItemInfo>(&data(), listNo, 0, 1, false);
        data().InsertItemAt(data().CountItems(), std::move(item));
        return *this;
    }
    ExportDoc& Add(std::unique_ptr<TCustomRVItemInfo> item, std::string_view text = {}, bool newPara = false)
    {
        if (!newPara)
            item->Options |= rvioContinuesParagraph;
        data().InsertItemAt(data().CountItems(), text, std::move(item));
        return *this;
    }

    // Numbers markers and formats for a wide client area, as the view does before selecting.
    ExportDoc& Format()
    {
        NumberDocument(data());
        d.Format(2000);
        return *this;
    }
    ExportDoc& Select(ItemPosition anchor, ItemPosition active)
    {
        data().SetSelectionFromItems(anchor, active);
        return *this;
    }

    FixedClientData& data() { return d.data; }
    TRVStyle& Style() { return d.Style(); }

    LayoutDoc d;
};

// The bytes WriteText puts into an empty stream, and its result.
struct Written {
    bool ok = false;
    std::string bytes;
};

inline Written Write(const TCustomRVData& data, bool selectionOnly, bool textOnly, bool unicode,
                     bool signature = false, int32_t lineWidth = 80)
{
    TRVMemoryStream stream;
    Written result;
    result.ok = WriteText(data, std::string(), stream, lineWidth, selectionOnly, textOnly, unicode, signature);
    result.bytes = stream.Bytes();
    return result;
}

inline std::string Utf16LE(std::u16string_view text)
{
    return Utf16ToBytes(text);
}

inline std::string Gbk(std::u16string_view text)
{
    return platform::FromUtf16(text, platform::kCodePageGbk);
}

} // namespace vellum::testing
