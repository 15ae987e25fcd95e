#include "vellum/style/font_info.h"

#include "platform/checked_math.h"
#include "vellum/style/property_builders.h"
#include "vellum/style/similarity.h"
#include "vellum/style/style_fields.h"

namespace vellum {

namespace {

constexpr std::string_view kFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::string_view kHoverEffectNames[] = {"rvheUnderline"};
constexpr std::string_view kStyleExNames[] = {"rvfsOverline", "rvfsAllCaps"};
constexpr std::string_view kBiDiNames[] = {"rvbdUnspecified", "rvbdLeftToRight", "rvbdRightToLeft"};
constexpr std::string_view kSubSuperNames[] = {"rvsssNormal", "rvsssSubscript", "rvsssSuperScript"};
constexpr std::string_view kProtectNames[] = {
    "rvprStyleProtect", "rvprStyleSplitProtect", "rvprModifyProtect", "rvprDeleteProtect",
    "rvprConcateProtect", "rvprRVFInsertProtect", "rvprDoNotAutoSwitch", "rvprParaStartProtect",
    "rvprSticking", "rvprSticking2", "rvprSticking3", "rvprStickToTop", "rvprStickToBottom"};
constexpr std::string_view kTextOptionNames[] = {"rvteoHTMLCode", "rvteoRTFCode"};
constexpr std::string_view kUnderlineNames[] = {
    "rvutNormal", "rvutThick", "rvutDouble", "rvutDotted", "rvutThickDotted", "rvutDashed",
    "rvutThickDashed", "rvutLongDashed", "rvutThickLongDashed", "rvutDashDotted",
    "rvutThickDashDotted", "rvutDashDotDotted", "rvutThickDashDotDotted"};
constexpr std::string_view kFontInfoPropertyNames[] = {
    "rvfiFontName", "rvfiSize", "rvfiCharset", "rvfiUnicode", "rvfiBold", "rvfiItalic",
    "rvfiUnderline", "rvfiStrikeout", "rvfiOverline", "rvfiAllCaps", "rvfiSubSuperScriptType",
    "rvfiVShift", "rvfiColor", "rvfiBackColor", "rvfiJump", "rvfiHoverBackColor", "rvfiHoverColor",
    "rvfiHoverUnderline", "rvfiJumpCursor", "rvfiNextStyleNo", "rvfiProtection", "rvfiCharScale",
    "rvfiBaseStyleNo", "rvfiBiDiMode", "rvfiCharSpacing", "rvfiHTMLCode", "rvfiRTFCode",
    "rvfiUnderlineType", "rvfiUnderlineColor", "rvfiHoverUnderlineColor", "rvfiCustom"};

bool IsHoverProperty(TRVFontInfoProperty p)
{
    return p >= rvfiHoverBackColor && p <= rvfiJumpCursor;
}

int64_t Bonus(bool same, int64_t score)
{
    return same ? score : 0;
}

using C = TCustomRVFontInfo;
using FontField = fields::Row<C, TRVFontInfoProperty>;

// Unicode and NextStyleNo belong to TFontInfo, which copies and compares them itself; the
// custom value has no field.
constexpr FontField kFontFields[] = {
    {rvfiFontName, [](C& to, const C& from) { to.FontName = from.FontName; },
     [](const C& a, const C& b) { return SameFaceName(a.FontName, b.FontName); }},
    fields::Value<C, &C::Size>(rvfiSize),
    fields::Value<C, &C::Charset>(rvfiCharset),
    fields::Flag<C, &C::Style, fsBold>(rvfiBold),
    fields::Flag<C, &C::Style, fsItalic>(rvfiItalic),
    fields::Flag<C, &C::Style, fsUnderline>(rvfiUnderline),
    fields::Flag<C, &C::Style, fsStrikeOut>(rvfiStrikeout),
    fields::Flag<C, &C::StyleEx, rvfsOverline>(rvfiOverline),
    fields::Flag<C, &C::StyleEx, rvfsAllCaps>(rvfiAllCaps),
    fields::Value<C, &C::SubSuperScriptType>(rvfiSubSuperScriptType),
    fields::Value<C, &C::VShift>(rvfiVShift),
    fields::Value<C, &C::Color>(rvfiColor),
    fields::Value<C, &C::BackColor>(rvfiBackColor),
    fields::Value<C, &C::Jump>(rvfiJump),
    fields::Value<C, &C::HoverBackColor>(rvfiHoverBackColor),
    fields::Value<C, &C::HoverColor>(rvfiHoverColor),
    fields::Flag<C, &C::HoverEffects, rvheUnderline>(rvfiHoverUnderline),
    fields::Value<C, &C::JumpCursor>(rvfiJumpCursor),
    fields::Value<C, &C::Protection>(rvfiProtection),
    fields::Value<C, &C::CharScale>(rvfiCharScale),
    fields::CompareOnly<C, &C::BaseStyleNo>(rvfiBaseStyleNo),
    fields::Value<C, &C::BiDiMode>(rvfiBiDiMode),
    fields::Value<C, &C::CharSpacing>(rvfiCharSpacing),
    fields::Flag<C, &C::Options, rvteoHTMLCode>(rvfiHTMLCode),
    fields::Flag<C, &C::Options, rvteoRTFCode>(rvfiRTFCode),
    fields::Value<C, &C::UnderlineType>(rvfiUnderlineType),
    fields::Value<C, &C::UnderlineColor>(rvfiUnderlineColor),
    fields::Value<C, &C::HoverUnderlineColor>(rvfiHoverUnderlineColor),
};

// The text style's own numbered properties, beside those of every font style.
constexpr fields::Row<TFontInfo, TRVFontInfoProperty> kTextStyleFields[] = {
    fields::Value<TFontInfo, &TFontInfo::Unicode>(rvfiUnicode),
    fields::Reference<TFontInfo, &TFontInfo::NextStyleNo>(rvfiNextStyleNo),
};

} // namespace

std::span<const std::string_view> FontInfoPropertyNames()
{
    return kFontInfoPropertyNames;
}

// ---- TCustomRVFontInfo ----

void TCustomRVFontInfo::Assign(const TCustomRVInfo& source)
{
    TCustomRVInfo::Assign(source);
    if (const auto* src = dynamic_cast<const TCustomRVFontInfo*>(&source))
        fields::CopyAll<C, TRVFontInfoProperty>(kFontFields, *this, *src);
}

void TCustomRVFontInfo::AssignFromFont(const Font& font)
{
    FontName = font.Name;
    Size = font.Size();
    Color = font.Color;
    Style = font.Style;
    Charset = font.Charset;
}

void TCustomRVFontInfo::AssignToFont(Font& font) const
{
    font.Name = FontName;
    font.SetSize(Size);
    font.Color = Color;
    font.Style = Style;
    font.Charset = Charset;
}

void TCustomRVFontInfo::AssignProperties(const TCustomRVFontInfo& src, TRVFontInfoProperties props)
{
    fields::CopySome<C, TRVFontInfoProperty>(kFontFields, *this, src, props);
}

bool TCustomRVFontInfo::EqualTo(const TCustomRVInfo& other, bool ignoreReferences) const
{
    const auto* o = dynamic_cast<const TCustomRVFontInfo*>(&other);
    if (!o)
        return false;
    // The base style is a relation, not a look; the hover underline colour counts only for links.
    TRVFontInfoProperties ignored{rvfiBaseStyleNo};
    if (!Jump)
        ignored.Include(rvfiHoverUnderlineColor);
    return TCustomRVFontInfo::EqualExcept(*o, ignored);
}

bool TCustomRVFontInfo::EqualExcept(const TCustomRVFontInfo& other, TRVFontInfoProperties ignored) const
{
    // Hover properties matter only for links; the hover underline colour always does.
    return fields::EqualRows<C, TRVFontInfoProperty>(kFontFields, *this, other, [&](const FontField& field) {
        return ignored.Contains(field.id) || (IsHoverProperty(field.id) && !Jump);
    });
}

int64_t TCustomRVFontInfo::FlagSimilarity(const TCustomRVFontInfo& o) const
{
    int64_t score = 0;
    for (FontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        score += Bonus(Style.Contains(s) == o.Style.Contains(s), 50000);
    for (FontStyleEx s : {rvfsOverline, rvfsAllCaps})
        score += Bonus(StyleEx.Contains(s) == o.StyleEx.Contains(s), 50000);
    bool plain = Style.Empty() && StyleEx.Empty();
    bool otherPlain = o.Style.Empty() && o.StyleEx.Empty();
    score += Bonus(plain == otherPlain, 50000);
    return score;
}

int64_t TCustomRVFontInfo::LinkSimilarity(const TCustomRVFontInfo& o) const
{
    if (!Jump || !o.Jump)
        return 0;
    int64_t score = Bonus(HoverEffects.Contains(rvheUnderline) == o.HoverEffects.Contains(rvheUnderline), 10000);
    score += Bonus(JumpCursor == o.JumpCursor, 5000);
    score += ColorSimilarity(HoverColor, o.HoverColor, 3333, 3000) / 2;
    score += ColorSimilarity(HoverBackColor, o.HoverBackColor, 10000, 50000) / 2;
    return score;
}

int32_t TCustomRVFontInfo::Similarity(const TCustomRVInfo& other) const
{
    const auto* o = dynamic_cast<const TCustomRVFontInfo*>(&other);
    if (!o)
        return 0;
    // The candidate's values are the references.
    int64_t score = int64_t{ValueSimilarity(o->Size, Size, 10000)} + ValueSimilarity(o->VShift, VShift, 1000) +
                    ValueSimilarity(o->CharScale, CharScale, 300) + ValueSimilarity(o->CharSpacing, CharSpacing, 1000);
    score += ColorSimilarity(Color, o->Color, 3333, 3000);
    score += ColorSimilarity(BackColor, o->BackColor, 10000, 50000);
    score += Bonus(BiDiMode == o->BiDiMode, 1000) + Bonus(SubSuperScriptType == o->SubSuperScriptType, 50000);
    score += Bonus(SameFaceName(FontName, o->FontName), 10000);
    score += FlagSimilarity(*o) + LinkSimilarity(*o);
    score -= Protection == o->Protection ? 0 : 100000;
    score += Bonus(Options.Contains(rvteoHTMLCode) == o->Options.Contains(rvteoHTMLCode), 50000);
    score += Bonus(Options.Contains(rvteoRTFCode) == o->Options.Contains(rvteoRTFCode), 50000);
    if (Charset == o->Charset)
        score += 50000;
    else if (Charset == DEFAULT_CHARSET || o->Charset == DEFAULT_CHARSET)
        score += 12500;
    return platform::Saturate(score, platform::kInt32Range);
}

std::span<const PropertyInfo> TCustomRVFontInfo::FontProperties()
{
    using C = TCustomRVFontInfo;
    using N = IntegerNameTable;
    static const PropertyInfo table[] = {
        props::Integer<&C::Charset>("Charset", DEFAULT_CHARSET, N::Charset),
        props::String<&C::FontName>("FontName"),
        props::Integer<&C::Size>("Size", 10),
        props::Set<&C::Style>("Style", kFontStyleNames),
        props::Integer<&C::VShift>("VShift", 0),
        props::Integer<&C::Color>("Color", clWindowText, N::Color),
        props::Integer<&C::BackColor>("BackColor", clNone, N::Color),
        props::Integer<&C::HoverBackColor>("HoverBackColor", clNone, N::Color),
        props::Integer<&C::HoverColor>("HoverColor", clNone, N::Color),
        props::Set<&C::HoverEffects>("HoverEffects", kHoverEffectNames),
        props::Set<&C::StyleEx>("StyleEx", kStyleExNames),
        props::Boolean<&C::Jump>("Jump", false),
        props::Integer<&C::JumpCursor>("JumpCursor", crJump, N::Cursor),
        props::Integer<&C::CharScale>("CharScale", 100),
        props::Integer<&C::CharSpacing>("CharSpacing", 0),
        props::Enumeration<&C::BiDiMode>("BiDiMode", kBiDiNames, rvbdUnspecified),
        props::Enumeration<&C::SubSuperScriptType>("SubSuperScriptType", kSubSuperNames, rvsssNormal),
        props::Set<&C::Protection>("Protection", kProtectNames),
        props::Set<&C::Options>("Options", kTextOptionNames),
        props::Enumeration<&C::UnderlineType>("UnderlineType", kUnderlineNames, rvutNormal),
        props::Integer<&C::UnderlineColor>("UnderlineColor", clNone, N::Color),
        props::Integer<&C::HoverUnderlineColor>("HoverUnderlineColor", clNone, N::Color),
    };
    return table;
}

std::span<const PropertyInfo> TCustomRVFontInfo::Properties() const
{
    static const std::vector<PropertyInfo> table = JoinProperties({BaseProperties(), FontProperties()});
    return table;
}

DefinedRead TCustomRVFontInfo::ReadDefinedProperty(std::string_view name, const DefinedValue& value)
{
    if (name != "SingleSymbols")
        return DefinedRead::NotDefined;
    const bool* on = std::get_if<bool>(&value);
    if (!on)
        return DefinedRead::InvalidValue;
    // Old documents marked symbol runs this way; they are protected as such runs are now.
    if (*on)
        Protection.Include(rvprStyleProtect).Include(rvprDoNotAutoSwitch);
    return DefinedRead::Read;
}

// ---- TFontInfo ----

template <typename Skip>
bool TFontInfo::EqualOwn(const TFontInfo& other, Skip skip) const
{
    return fields::EqualRows<TFontInfo, TRVFontInfoProperty>(kTextStyleFields, *this, other, skip) &&
           StyleTemplateId == other.StyleTemplateId && ModifiedProperties == other.ModifiedProperties;
}

void TFontInfo::Assign(const TCustomRVInfo& source)
{
    TCustomRVFontInfo::Assign(source);
    if (const auto* src = dynamic_cast<const TFontInfo*>(&source)) {
        fields::CopyAll<TFontInfo, TRVFontInfoProperty>(kTextStyleFields, *this, *src);
        ModifiedProperties = src->ModifiedProperties;
    }
}

bool TFontInfo::EqualTo(const TCustomRVInfo& other, bool ignoreReferences) const
{
    if (!TCustomRVFontInfo::EqualTo(other, ignoreReferences))
        return false;
    const auto* o = dynamic_cast<const TFontInfo*>(&other);
    return !o || EqualOwn(*o, [&](const auto& field) { return ignoreReferences && field.reference; });
}

bool TFontInfo::EqualExcept(const TCustomRVFontInfo& other, TRVFontInfoProperties ignored) const
{
    if (!TCustomRVFontInfo::EqualExcept(other, ignored))
        return false;
    const auto* o = dynamic_cast<const TFontInfo*>(&other);
    return !o || EqualOwn(*o, [&](const auto& field) { return ignored.Contains(field.id); });
}

bool TFontInfo::EqualMapped(const TCustomRVInfo& other, const TRVIntegerList& mapping) const
{
    if (!EqualTo(other, true))
        return false;
    const auto* o = dynamic_cast<const TFontInfo*>(&other);
    return !o || MappedReferenceAgrees(NextStyleNo, o->NextStyleNo, mapping);
}

void TFontInfo::RemapReferences(const TRVIntegerList& mapping, const TRVIntegerList* textMapping)
{
    TCustomRVFontInfo::RemapReferences(mapping, textMapping);
    NextStyleNo = MapReference(NextStyleNo, mapping);
}

std::span<const PropertyInfo> TFontInfo::Properties() const
{
    static const PropertyInfo own[] = {
        props::Integer<&TFontInfo::NextStyleNo>("NextStyleNo", -1),
        props::Boolean<&TFontInfo::Unicode>("Unicode", false),
        props::Set<&TFontInfo::ModifiedProperties>("ModifiedProperties", kFontInfoPropertyNames),
    };
    static const std::vector<PropertyInfo> table =
        JoinProperties({BaseProperties(), FontProperties(), own});
    return table;
}

// ---- TFontInfos ----

void TFontInfos::MarkAsFallback(TCustomRVInfo& fallback) const
{
    auto& font = static_cast<TFontInfo&>(fallback);
    font.Color = clWhite;
    font.BackColor = clRed;
}

int TFontInfos::FindMapTarget(const TCustomRVInfo& source) const
{
    const auto& src = static_cast<const TFontInfo&>(source);
    // Narrow the candidates: same link kind and text kind, then same link kind, then same text
    // kind, then all. A link is never mapped to a non-link while any link exists.
    const std::function<bool(const TCustomRVInfo&)> passes[] = {
        [&](const TCustomRVInfo& c) {
            const auto& f = static_cast<const TFontInfo&>(c);
            return f.Jump == src.Jump && f.Unicode == src.Unicode;
        },
        [&](const TCustomRVInfo& c) { return static_cast<const TFontInfo&>(c).Jump == src.Jump; },
        [&](const TCustomRVInfo& c) { return static_cast<const TFontInfo&>(c).Unicode == src.Unicode; },
        [](const TCustomRVInfo&) { return true; },
    };
    for (const auto& accept : passes) {
        int found = BestMatch(source, accept);
        if (found >= 0)
            return found;
    }
    return -1;
}

int TFontInfos::FindMatching(int baseStyleNo, const TCustomRVFontInfo& pattern, TRVFontInfoProperties relevant) const
{
    return FindEqualExcept(baseStyleNo, pattern, RVAllFontInfoProperties - relevant);
}

int TFontInfos::FindWithCharset(int baseStyleNo, FontCharset charset) const
{
    if (!IsValidIndex(baseStyleNo))
        return -1;
    const TFontInfo& base = (*this)[baseStyleNo];
    if (base.Charset == charset && !base.Unicode)
        return baseStyleNo;
    const TRVFontInfoProperties ignored{rvfiCharset, rvfiUnicode};
    for (int i = 0; i < Count(); ++i) {
        const TFontInfo& s = (*this)[i];
        if (i != baseStyleNo && s.Charset == charset && !s.Unicode && base.EqualExcept(s, ignored))
            return i;
    }
    return -1;
}

} // namespace vellum
