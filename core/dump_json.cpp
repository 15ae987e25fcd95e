/*
 * Builds one JSON string for a snapshot document: the reader's result and warning count, the text
 * and paragraph style tables, every item, the end checkpoint, the document properties, the list
 * styles and the page parameters. Each item goes through ItemJson, which writes the fields that
 * all items share and then asks ItemKindFieldsJson for its kind's own fields. ItemJson passes
 * DocumentItemsJson along, so nested documents are written by the same recursion. Every text is
 * turned into UTF-8 before it is quoted, and every list is comma-joined with no separator before
 * its first element.
 */
#include "core/dump_json.h"

#include "platform/codepage.h"
#include "core/dump_items.h"
#include "core/json_string.h"
#include "vellum/document/rv_text_conversion.h"

#include <cstdint>
#include <string>

namespace wenlocke {
namespace {

using namespace vellum;

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

std::string Utf16ToJson(std::u16string_view text)
{
    return JsonString(platform::ToUtf8(text));
}

std::string SystemTextToJson(std::string_view bytes)
{
    return JsonString(platform::CodePageToUtf8(bytes, platform::SystemCodePage()));
}

std::string FontStyles(const TFontInfo& info)
{
    static const std::pair<FontStyle, const char*> kNames[] = {
        {fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}};
    std::string out;
    for (const auto& [style, name] : kNames) {
        if (!info.Style.Contains(style))
            continue;
        // The first name found opens with a bare quote and later ones with a comma. Bold and
        // italic give ["fsBold", "fsItalic"], and no style gives [].
        out += (out.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    return "[" + out + "]";
}

std::string TextStyleJson(const TFontInfo& info)
{
    return "{\"name\": " + Utf16ToJson(info.StyleName) + ", \"FontName\": " + Utf16ToJson(info.FontName) +
           ", \"Size\": " + std::to_string(info.Size) + ", \"Unicode\": " + Bool(info.Unicode) +
           ", \"Jump\": " + Bool(info.Jump) +
           ", \"Color\": " + std::to_string(static_cast<uint32_t>(info.Color)) +
           ", \"Style\": " + FontStyles(info) + "}";
}

const char* AlignmentName(TRVAlignment alignment)
{
    switch (alignment) {
    case rvaLeft: return "rvaLeft";
    case rvaRight: return "rvaRight";
    case rvaCenter: return "rvaCenter";
    case rvaJustify: return "rvaJustify";
    }
    // Any value the switch does not name is printed as rvaLeft.
    return "rvaLeft";
}

std::string ParaStyleJson(const TParaInfo& info)
{
    return "{\"name\": " + Utf16ToJson(info.StyleName) + ", \"Alignment\": \"" +
           AlignmentName(info.Alignment) + "\"}";
}

std::string ListStyleJson(const TRVListInfo& info)
{
    // Only the number of levels is written, not their contents.
    return "{\"name\": " + Utf16ToJson(info.StyleName) + ", \"levels\": " + std::to_string(info.Levels.Count()) + "}";
}

std::string PageParametersJson(const TRVDocParameters& parameters)
{
    std::string out;
    // Each line from WriteLines becomes one JSON string, in the same order.
    for (const std::string& line : parameters.WriteLines())
        out += (out.empty() ? "" : ", ") + JsonString(line);
    return "[" + out + "]";
}

// INFOS needs Count() and operator[]; EACH turns one element into JSON text. Three elements give
// "[a, b, c]".
template <typename Infos, typename Each>
std::string JsonList(const Infos& infos, Each each)
{
    std::string out;
    for (int i = 0; i < infos.Count(); ++i)
        out += (i ? ", " : "") + each(infos[i]);
    return "[" + out + "]";
}

// The item's text as UTF-8: UTF-16 converted, 8-bit text from its style's code page, and the
// stored name of other items from the system code page.
std::string ItemText(const TCustomRVData& data, const TCustomRVItemInfo& item)
{
    if (item.UnicodeText())
        return platform::ToUtf8(BytesToUtf16(item.Text));
    // The code page comes from EffectiveStyleNo, which may differ from the item's own StyleNo.
    platform::CodePage codePage = item.StyleNo >= 0 ? data.CodePageOfStyle(data.EffectiveStyleNo(item))
                                                    : platform::SystemCodePage();
    return platform::CodePageToUtf8(item.Text, codePage);
}

// Declared ahead because ItemJson passes it to ItemKindFieldsJson, which calls back into it for
// nested documents.
std::string DocumentItemsJson(const TCustomRVData& data);

std::string ItemJson(const TCustomRVData& data, int32_t itemNo)
{
    const TCustomRVItemInfo& item = *data.ItemAt(itemNo);
    // "kind" is the raw StyleNo, printed as a number rather than a name.
    std::string out = "{\"kind\": " + std::to_string(item.StyleNo) + ", \"para\": " + std::to_string(item.ParaNo) +
                      ", \"flags\": " + std::to_string(item.Options) +
                      ", \"text\": " + JsonString(ItemText(data, item)) +
                      ", \"tag\": " + std::to_string(item.Tag.AsInt());
    // The kind's fields begin with ", ", so they are appended straight after "tag".
    out += ItemKindFieldsJson(item, DocumentItemsJson);
    // The "checkpoint" key is present only when the item has one, whereas "endCheckpoint" is
    // always written, as null when absent.
    if (const TRVCPInfo* cp = item.AttachedCheckpoint())
        out += ", \"checkpoint\": " + CheckpointJson(cp);
    return out + "}";
}

std::string DocumentItemsJson(const TCustomRVData& data)
{
    std::string items;
    for (int32_t i = 0; i < data.CountItems(); ++i)
        items += (i ? ", " : "") + ItemJson(data, i);
    return "[" + items + "]";
}

} // namespace

// OK comes from the caller, while the warning count is read from the data's settings.
std::string DumpJson(const SnapshotDocument& doc, bool ok)
{
    const TCustomRVData& data = doc.Data;
    std::string properties;
    for (size_t i = 0; i < doc.Properties.size(); ++i)
        properties += (i ? ", " : "") + SystemTextToJson(doc.Properties[i]);
    // List styles appear twice: "listStyles" holds only their count and "listStyleTable" holds
    // their entries. The text ends with a newline.
    return "{\"ok\": " + Bool(ok) + ", \"warnings\": " + std::to_string(data.Settings().ReadWarnings) +
           ", \"textStyles\": " + JsonList(doc.Style.TextStyles(), TextStyleJson) +
           ", \"paraStyles\": " + JsonList(doc.Style.ParaStyles(), ParaStyleJson) +
           ", \"listStyles\": " + std::to_string(doc.Style.ListStyles().Count()) +
           ", \"items\": " + DocumentItemsJson(data) +
           ", \"endCheckpoint\": " + CheckpointJson(data.EndCheckpoint.get()) + ", \"properties\": [" +
           properties + "], \"listStyleTable\": " + JsonList(doc.Style.ListStyles(), ListStyleJson) +
           ", \"pageParameters\": " + PageParametersJson(doc.Parameters) + "}\n";
}


} // namespace wenlocke
