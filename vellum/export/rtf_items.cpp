// The RTF of the item kinds that are not text (ItemWriteRtf of the item classes).
#include "vellum/document/break_item_info.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/seq_item_info.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/export/rtf_context.h"
#include "vellum/export/rtf_picture.h"
#include "vellum/export/rtf_properties.h"
#include "vellum/export/rtf_text.h"
#include "vellum/export/rtf_writer.h"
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

TRVRTFOptions OptionsOf(const RtfItemTarget& target)
{
    return target.data.Settings().RTFOptions;
}

const char* SeqFormatSwitch(TRVSeqType format)
{
    switch (format) {
    case rvseqDecimal: return "";
    case rvseqLowerAlpha: return " \\\\* alphabetic";
    case rvseqUpperAlpha: return " \\\\* ALPHABETIC";
    case rvseqLowerRoman: return " \\\\* roman";
    case rvseqUpperRoman: return " \\\\* ROMAN";
    }
    return "";
}

// The image of a picture or image-list level, or of a bullet.
void AppendListImage(std::string& out, const RvImageList* images, int64_t index)
{
    if (!images || index < 0 || index >= images->Count())
        return;
    if (const platform::Picture* image = images->Image(int(index)))
        AppendRtfImage(out, *image);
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

// The field instruction keeps the sequence's name and numbering, the result its current text.
void TRVSeqItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    const uint32_t codePage = target.data.CodePageOfStyle(CaptionStyleNo);
    std::string name;
    AppendRtfEscaped(name, CounterName, codePage, false);
    std::string restart;
    if (RestartNumbering)
        restart = " \\\\r " + std::to_string(RestartValue);
    target.out += "{\\field{\\*\\fldinst {SEQ " + name + SeqFormatSwitch(GetNumberFormat()) + restart +
                  " \\\\* MERGEFORMAT }}{\\fldrslt {";
    AppendRtfEscaped(target.out, Caption, codePage, true);
    target.out += "}}}";
}

// The note's text is written into the note group at the level the note stands at.
void TCustomRVNoteItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    target.out += "\\chftn{\\footnote";
    if (StyleNo == rvsEndnote)
        target.out += "\\ftnalt ";
    if (NoteDocument)
        AppendRtfDocument(*NoteDocument, target.context, target.level, target.path, target.out);
    target.out += "}";
}

void TRVNoteReferenceItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    target.out += "\\chftn ";
}

void TRVGraphicItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    if (Picture)
        AppendRtfPicture(target.out, *Picture, {width, height}, target.context, OptionsOf(target));
}

void TRVBulletItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    AppendListImage(target.out, Images, ImageNo);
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
    if (!level)
        return;
    if (level->ListType == rvlstPicture) {
        if (level->Picture())
            AppendRtfPicture(target.out, *level->Picture(), {}, target.context, OptionsOf(target));
        return;
    }
    if (level->ListType == rvlstImageList || level->ListType == rvlstImageListCounter) {
        const int64_t counter = level->ListType == rvlstImageListCounter ? int64_t(Counter) - 1 : 0;
        AppendListImage(target.out, level->ImageList, int64_t(level->ImageIndex) + counter);
        return;
    }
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
