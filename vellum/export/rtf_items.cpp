// The RTF of the item kinds that are not text, one writer a kind, found through the table of
// item_kind_hooks.h.
#include "vellum/document/break_item_info.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/seq_item_info.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/item_kind_hooks.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/export/rtf_context.h"
#include "vellum/export/rtf_picture.h"
#include "vellum/export/rtf_properties.h"
#include "vellum/export/rtf_text.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/layout/item_measures.h"
#include "vellum/style/list_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>

namespace vellum {
namespace {

// What follows "\pard" inside a table cell at LEVEL.
std::string CellWords(int32_t level)
{
    // Level 0 writes nothing, level 1 writes \intbl\itap1, and deeper levels write only \itapN:
    // level 3 gives \itap3.
    if (level <= 0)
        return {};
    if (level == 1)
        return "\\intbl\\itap1";
    return "\\itap" + std::to_string(level);
}

TRVRTFOptions OptionsOf(const RtfItemTarget& target)
{
    // Taken from the data's settings, not from the context's Options.
    return target.data.Settings().RTFOptions;
}

// Each doubled backslash in the literal writes an escaped backslash in RTF, so the field
// instruction reads "\* roman" and so on.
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
    // A missing list or an index out of range writes nothing.
    if (!images || index < 0 || index >= images->Count())
        return;
    if (const platform::Picture* image = images->Image(int(index)))
        AppendRtfImage(out, *image);
}

void WriteTabRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    // Only the tab word is written; neither the leader nor the tab's text style goes out.
    target.out += "\\tab ";
}

void WriteLabelRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    const auto& label = static_cast<const TRVLabelItemInfo&>(item);
    AppendRtfEscaped(target.out, label.Caption, target.data.CodePageOfStyle(label.CaptionStyleNo), true);
}

// The field instruction keeps the sequence's name and numbering, the result its current text.
void WriteSeqRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    const auto& seq = static_cast<const TRVSeqItemInfo&>(item);
    const uint32_t codePage = target.data.CodePageOfStyle(seq.CaptionStyleNo);
    std::string name;
    AppendRtfEscaped(name, seq.CounterName, codePage, false);
    std::string restart;
    // A restart at 5 adds the switch "\r 5" to the instruction.
    if (seq.RestartNumbering)
        restart = " \\\\r " + std::to_string(seq.RestartValue);
    // A roman sequence named Figure gives the instruction "SEQ Figure \* roman \* MERGEFORMAT".
    target.out += "{\\field{\\*\\fldinst {SEQ " + name + SeqFormatSwitch(seq.GetNumberFormat()) + restart +
                  " \\\\* MERGEFORMAT }}{\\fldrslt {";
    AppendRtfEscaped(target.out, seq.Caption, codePage, true);
    target.out += "}}}";
}

// The note's text is written into the note group at the level the note stands at.
void WriteNoteRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    const auto& note = static_cast<const TCustomRVNoteItemInfo&>(item);
    target.out += "\\chftn{\\footnote";
    // Endnotes add \ftnalt; footnotes write plain \footnote.
    if (note.StyleNo == rvsEndnote)
        target.out += "\\ftnalt ";
    if (note.NoteDocument)
        AppendRtfDocument(*note.NoteDocument, target.context, target.level, target.path, target.out);
    target.out += "}";
}

void WriteNoteReferenceRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    target.out += "\\chftn ";
}

void WritePictureRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    const auto& picture = static_cast<const TRVGraphicItemInfo&>(item);
    // A graphic item without a picture writes nothing; the size comes from the item's width and
    // height.
    if (picture.Picture)
        AppendRtfPicture(target.out, *picture.Picture, {picture.width, picture.height}, target.context, OptionsOf(target));
}

void WriteBulletRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    const auto& bullet = static_cast<const TRVBulletItemInfo&>(item);
    AppendListImage(target.out, bullet.Images, bullet.ImageNo);
}

// The line is a paragraph of its own with a bottom border, and it closes that paragraph.
void WriteLineRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    const auto& line = static_cast<const TRVBreakItemInfo&>(item);
    // The cell words follow both \pard words, so the paragraph after the line also stays in the
    // table cell.
    const std::string cell = CellWords(target.level);
    const platform::Color color = line.LineColor;
    // The thickness is at least 1 pixel, so thickness 2 at 15 twips per pixel gives \brdrw30;
    // clNone gives \brdrcf0, the automatic colour.
    target.out += "\\pard" + cell + "\\plain\\fs6\\brdrb\\brdrs\\brdrw" +
                  std::to_string(target.context.Twips(std::max<int32_t>(line.Thickness, 1))) + "\\brdrcf" +
                  std::to_string(color == clNone ? 0 : target.context.ColorIndex(color)) + "\\par\\pard" + cell;
}

void WriteControlRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    const auto& control = static_cast<const TRVControlItemInfo&>(item);
    const auto& handler = target.data.Settings().OnSaveComponentToFile;
    // Without the handler a control writes nothing; the handler fills TEXT, which is appended as
    // it is.
    if (!handler)
        return;
    TRVRawByteString text;
    handler(target.path, control.HostedControl.get(), rvsfRTF, text);
    target.out += text;
}

// Text markers write their text as \listtext and refer to the list override; a level below 0
// writes nothing, one beyond the style is clamped to its last level, \ilvl to 8.
void WriteMarkerRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    const auto& marker = static_cast<const TRVMarkerItemInfo&>(item);
    const TRVStyle* style = target.data.GetRVStyle();
    // Without a style, or with a negative level, nothing is written.
    if (!style || marker.Level < 0)
        return;
    const TRVListLevel* level = style->ListStyles().FindLevel(marker.ListNo, marker.Level);
    if (!level)
        return;
    if (level->ListType == rvlstPicture) {
        if (level->Picture())
            AppendRtfPicture(target.out, *level->Picture(), {}, target.context, OptionsOf(target));
        return;
    }
    if (level->ListType == rvlstImageList || level->ListType == rvlstImageListCounter) {
        // Image-list counters step through the images: ImageIndex 4 with Counter 3 writes image 6,
        // while a plain image list always uses ImageIndex.
        const int64_t counter = level->ListType == rvlstImageListCounter ? int64_t(marker.Counter) - 1 : 0;
        AppendListImage(target.out, level->ImageList, int64_t(level->ImageIndex) + counter);
        return;
    }
    RtfWriteContext& context = target.context;
    const TRVMarkerFont defaultFont;
    // A level with no created font uses a default marker font.
    const TRVMarkerFont& font = level->FontIfCreated() ? *level->FontIfCreated() : defaultFont;
    target.out += "{\\listtext\\pard\\plain" + RtfMarkerFontProperties(*style, font, context) + " ";
    const uint32_t codePage = style->CharsetCodePage(font.Charset);
    // Unicode bullets write the level's FormatStringW and ignore MarkerText.
    if (level->ListType == rvlstUnicodeBullet)
        AppendRtfUnicode(target.out, level->FormatStringW, codePage,
                         HasOption(target.data.Settings().RTFOptions, rvrtfDuplicateUnicode), false);
    else
        AppendRtfEscaped(target.out, marker.MarkerText, codePage, true);
    // A restart override made by AppendRestartOverrides comes first, then the list style's own
    // override, then 0 when the header made neither.
    const auto restart = context.RestartOverrides.find(&marker);
    int32_t override = 0;
    if (restart != context.RestartOverrides.end())
        override = restart->second;
    else if (marker.ListNo >= 0 && size_t(marker.ListNo) < context.ListOverrides.size())
        override = context.ListOverrides[size_t(marker.ListNo)];
    target.out += "\\tab}\\ls" + std::to_string(override) + "\\ilvl" + std::to_string(std::min(marker.Level, 8)) + " ";
}

} // namespace

void RegisterRtfItemWriters()
{
    // The layout's measures are registered before the writers.
    RegisterItemMeasures();
    ItemKindHooksFor(rvsTab).writeRtf = &WriteTabRtf;
    ItemKindHooksFor(rvsLabel).writeRtf = &WriteLabelRtf;
    ItemKindHooksFor(rvsSequence).writeRtf = &WriteSeqRtf;
    for (int32_t kind : {rvsFootnote, rvsEndnote})
        ItemKindHooksFor(kind).writeRtf = &WriteNoteRtf;
    ItemKindHooksFor(rvsNoteReference).writeRtf = &WriteNoteReferenceRtf;
    for (int32_t kind : {rvsPicture, rvsHotPicture})
        ItemKindHooksFor(kind).writeRtf = &WritePictureRtf;
    for (int32_t kind : {rvsBullet, rvsHotspot})
        ItemKindHooksFor(kind).writeRtf = &WriteBulletRtf;
    ItemKindHooksFor(rvsBreak).writeRtf = &WriteLineRtf;
    ItemKindHooksFor(rvsComponent).writeRtf = &WriteControlRtf;
    ItemKindHooksFor(rvsListMarker).writeRtf = &WriteMarkerRtf;
}

void WriteItemRtf(const TCustomRVItemInfo& item, RtfItemTarget& target)
{
    // Kinds without a writer write nothing.
    if (const ItemKindHooks* hooks = FindItemKindHooks(item.StyleNo); hooks && hooks->writeRtf)
        hooks->writeRtf(item, target);
}

} // namespace vellum
