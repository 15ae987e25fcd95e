// The RTF of the item kinds that are not text (ItemWriteRtf of the item classes).
#include "vellum/document/break_item_info.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/export/rtf_context.h"
#include "vellum/export/rtf_properties.h"
#include "vellum/export/rtf_text.h"
#include "vellum/style/list_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>

namespace vellum {
namespace {

// What follows "\pard" inside a table cell at LEVEL.
std::string CellWords(int32_t level)
{
    if (level <= 0)
        return {};
    if (level == 1)
        return "\\intbl\\itap1";
    return "\\itap" + std::to_string(level);
}

} // namespace

void TRVTabItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    target.out += "\\tab ";
}

void TRVLabelItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    AppendRtfEscaped(target.out, Caption, target.data.CodePageOfStyle(CaptionStyleNo), true);
}

// The line is a paragraph of its own with a bottom border, and it closes that paragraph.
void TRVBreakItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    const std::string cell = CellWords(target.level);
    const platform::Color color = LineColor;
    target.out += "\\pard" + cell + "\\plain\\fs6\\brdrb\\brdrs\\brdrw" +
                  std::to_string(target.context.Twips(std::max<int32_t>(Thickness, 1))) + "\\brdrcf" +
                  std::to_string(color == clNone ? 0 : target.context.ColorIndex(color)) + "\\par\\pard" + cell;
}

void TRVControlItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    const auto& handler = target.data.Settings().OnSaveComponentToFile;
    if (!handler)
        return;
    TRVRawByteString text;
    handler(target.path, HostedControl.get(), rvsfRTF, text);
    target.out += text;
}

// Text markers write their text as \listtext and refer to the list override; a level below 0
// writes nothing, one beyond the style is clamped to its last level, \ilvl to 8.
void TRVMarkerItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    const TRVStyle* style = target.data.GetRVStyle();
    if (!style || Level < 0)
        return;
    const TRVListLevel* level = style->ListStyles().FindLevel(ListNo, Level);
    if (!level || !IsTextListType(level->ListType))
        return;
    RtfWriteContext& context = target.context;
    const TRVMarkerFont defaultFont;
    const TRVMarkerFont& font = level->FontIfCreated() ? *level->FontIfCreated() : defaultFont;
    target.out += "{\\listtext\\pard\\plain" + RtfMarkerFontProperties(*style, font, context) + " ";
    const uint32_t codePage = style->CharsetCodePage(font.Charset);
    if (level->ListType == rvlstUnicodeBullet)
        AppendRtfUnicode(target.out, level->FormatStringW, codePage,
                         HasOption(target.data.Settings().RTFOptions, rvrtfDuplicateUnicode), false);
    else
        AppendRtfEscaped(target.out, MarkerText, codePage, true);
    const auto restart = context.RestartOverrides.find(this);
    int32_t override = 0;
    if (restart != context.RestartOverrides.end())
        override = restart->second;
    else if (ListNo >= 0 && size_t(ListNo) < context.ListOverrides.size())
        override = context.ListOverrides[size_t(ListNo)];
    target.out += "\\tab}\\ls" + std::to_string(override) + "\\ilvl" + std::to_string(std::min(Level, 8)) + " ";
}

} // namespace vellum
