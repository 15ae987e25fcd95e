/*
 * Collects the font and colour tables that one RTF write and its nested writes share. The
 * constructor seeds the colour list with the fixed colours, which puts the automatic colour at
 * index 0. Fill then adds a font for every text style and every created marker font, and records
 * each text style's font index. It also adds colours from the text, paragraph and list styles,
 * from items and their nested documents, and from the given colour. The header turns these lists
 * into \fonttbl and \colortbl, and the writers look up positions through FontIndex, StyleFont and
 * ColorIndex.
 */
#include "vellum/export/rtf_context.h"

#include "vellum/document/custom_rv_data.h"
#include "vellum/document/item_kind_hooks.h"
#include "vellum/document/break_item_info.h"
#include "vellum/style/font.h"
#include "vellum/style/list_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vellum {
namespace {

// The automatic colour and the 16 colours every table starts with, as 0x00BBGGRR.
constexpr platform::Color kFixedColors[] = {clWindowText, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                                            0x0000FF, 0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                            0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};

} // namespace

RtfWriteContext::RtfWriteContext(double twipsPerPixel, std::function<uint32_t()> random)
    : m_twipsPerPixel(twipsPerPixel), m_random(std::move(random))
{
    m_colors.assign(std::begin(kFixedColors), std::end(kFixedColors));
}

int32_t RtfWriteContext::Twips(int64_t pixels) const
{
    // Rounded before clamping: 10 pixels at 15 twips per pixel give 150, and a product beyond the
    // 32-bit range becomes INT32_MIN or INT32_MAX.
    const double twips = std::round(double(pixels) * m_twipsPerPixel);
    return int32_t(std::clamp(twips, double(INT32_MIN), double(INT32_MAX)));
}

int32_t RtfWriteContext::FontIndex(const std::u16string& name, int charset)
{
    // A linear search: a name that matches in face (by SameFaceName) and in charset reuses that
    // entry, while the same face with another charset gets its own index.
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].charset == charset && SameFaceName(m_fonts[i].name, name))
            return int32_t(i);
    m_fonts.push_back({name, charset});
    return int32_t(m_fonts.size() - 1);
}

int32_t RtfWriteContext::StyleFont(int32_t styleNo) const
{
    // Numbers out of range fall back to font 0, which the header names as the default font with
    // \deff0.
    if (styleNo < 0 || size_t(styleNo) >= m_styleFonts.size())
        return 0;
    return m_styleFonts[size_t(styleNo)];
}

void RtfWriteContext::AddColor(platform::Color color)
{
    // clNone and colours already listed are dropped, so each colour has one index, and a style
    // colour equal to a fixed colour reuses the fixed position.
    if (color == clNone || std::find(m_colors.begin(), m_colors.end(), color) != m_colors.end())
        return;
    m_colors.push_back(color);
}

int32_t RtfWriteContext::ColorIndex(platform::Color color) const
{
    const auto found = std::find(m_colors.begin(), m_colors.end(), color);
    return found == m_colors.end() ? 0 : int32_t(found - m_colors.begin());
}

void RtfWriteContext::AddItemColors(const TCustomRVData& data)
{
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        // A break's line colour is added before the hook check, whatever hooks its kind has.
        if (const auto* line = dynamic_cast<const TRVBreakItemInfo*>(&item))
            AddColor(line->LineColor);
        // A kind that knows its colours adds them; any other adds those of its nested documents.
        if (const ItemKindHooks* hooks = FindItemKindHooks(item.StyleNo); hooks && hooks->addRtfColors) {
            hooks->addRtfColors(item, *this);
            continue;
        }
        for (int32_t d = 0; d < item.NestedDocumentCount(); ++d)
            if (const TCustomRVData* nested = item.NestedDocument(d))
                AddItemColors(*nested);
    }
}

void RtfWriteContext::Fill(const TRVStyle& style, const TCustomRVData& data, platform::Color color)
{
    const TFontInfos& text = style.TextStyles();
    // Pushed in style order, so m_styleFonts[i] is the font index of text style i.
    for (int i = 0; i < text.Count(); ++i)
        m_styleFonts.push_back(FontIndex(text[i].FontName, text[i].Charset));
    const TRVListInfos& lists = style.ListStyles();
    for (int l = 0; l < lists.Count(); ++l)
        for (int v = 0; v < lists[l].Levels.Count(); ++v)
            if (const TRVMarkerFont* font = lists[l].Levels[v].FontIfCreated())
                FontIndex(font->Name, font->Charset);
    for (int i = 0; i < text.Count(); ++i)
        for (platform::Color c : {text[i].Color, text[i].BackColor, text[i].HoverColor, text[i].HoverBackColor,
                                  text[i].UnderlineColor, text[i].HoverUnderlineColor})
            AddColor(c);
    const TParaInfos& paras = style.ParaStyles();
    for (int i = 0; i < paras.Count(); ++i) {
        // A border colour counts only when the border is drawn; background colours always go
        // through AddColor, which drops clNone.
        if (paras[i].Border.Style != rvbNone)
            AddColor(paras[i].Border.Color);
        AddColor(paras[i].Background.Color);
    }
    for (int l = 0; l < lists.Count(); ++l)
        for (int v = 0; v < lists[l].Levels.Count(); ++v)
            if (const TRVMarkerFont* font = lists[l].Levels[v].FontIfCreated())
                AddColor(font->Color);
    AddItemColors(data);
    if (color != clWindow)
        AddColor(color);
}

} // namespace vellum
