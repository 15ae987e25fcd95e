/*
 * Defines the paragraph style types: their property names, field rows, copying, comparison,
 * likeness scoring and saved properties. Each row in kParaFields pairs a TRVParaInfoProperty id
 * with a copy step and a compare step. Full assignment, partial assignment and equality with some
 * ids left out all run over those rows. TParaInfo adds rows for its references to other styles,
 * NextParaNo and DefStyleNo, which can be skipped or remapped, along with two sets recording which
 * properties were modified. TParaInfos gives fallback styles a marked look and looks up a style
 * that matches a pattern only in chosen properties.
 */
#include "vellum/style/para_info.h"

#include <algorithm>

#include "platform/checked_math.h"
#include "vellum/style/property_builders.h"
#include "vellum/style/similarity.h"
#include "vellum/style/style_fields.h"

namespace vellum {

namespace {

constexpr std::string_view kAlignmentNames[] = {"rvaLeft", "rvaRight", "rvaCenter", "rvaJustify"};
constexpr std::string_view kLineSpacingNames[] = {"rvlsPercent", "rvlsSpaceBetween", "rvlsLineHeightAtLeast",
                                                  "rvlsLineHeightExact"};
constexpr std::string_view kParaOptionNames[] = {"rvpaoNoWrap",           "rvpaoReadOnly",
                                                 "rvpaoStyleProtect",     "rvpaoDoNotWantReturns",
                                                 "rvpaoKeepLinesTogether", "rvpaoKeepWithNext",
                                                 "rvpaoWidowOrphanControl"};
constexpr std::string_view kBiDiNames[] = {"rvbdUnspecified", "rvbdLeftToRight", "rvbdRightToLeft"};

// Both halves are written once as macros, so the full list and the two stored halves can never
// disagree on names or order.
#define RVPI_NAMES_1                                                                                      \
    "rvpiFirstIndent", "rvpiLeftIndent", "rvpiRightIndent", "rvpiSpaceBefore", "rvpiSpaceAfter",          \
        "rvpiAlignment", "rvpiNextParaNo", "rvpiDefStyleNo", "rvpiLineSpacing", "rvpiLineSpacingType",    \
        "rvpiBackground_Color", "rvpiBackground_BO_Left", "rvpiBackground_BO_Top",                        \
        "rvpiBackground_BO_Right", "rvpiBackground_BO_Bottom", "rvpiBorder_Color", "rvpiBorder_Style",    \
        "rvpiBorder_Width", "rvpiBorder_InternalWidth", "rvpiBorder_BO_Left", "rvpiBorder_BO_Top",        \
        "rvpiBorder_BO_Right", "rvpiBorder_BO_Bottom", "rvpiBorder_Vis_Left", "rvpiBorder_Vis_Top",       \
        "rvpiBorder_Vis_Right", "rvpiBorder_Vis_Bottom"
#define RVPI_NAMES_2                                                                                      \
    "rvpiNoWrap", "rvpiReadOnly", "rvpiStyleProtect", "rvpiDoNotWantReturns", "rvpiKeepLinesTogether",    \
        "rvpiKeepWithNext", "rvpiTabs", "rvpiBiDiMode"

// The full list is the first half, then the second half, then rvpiCustom.
constexpr std::string_view kParaPropertyNames[] = {RVPI_NAMES_1, RVPI_NAMES_2, "rvpiCustom"};
// The stored halves accept only their own values.
constexpr std::string_view kParaProperty1Names[] = {RVPI_NAMES_1};
// There are 27 empty entries, one for each name in RVPI_NAMES_1, so rvpiNoWrap and the names after
// it keep the same positions they have in kParaPropertyNames.
constexpr std::string_view kParaProperty2Names[] = {"", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                                    "", "", "", "", "", "", "", "", "", "", "", "", "",
                                                    RVPI_NAMES_2};
#undef RVPI_NAMES_1
#undef RVPI_NAMES_2

// Gives SCORE when SAME holds, otherwise 0.
int64_t Bonus(bool same, int64_t score)
{
    return same ? score : 0;
}

using C = TCustomRVParaInfo;
using ParaField = fields::Row<C, TRVParaInfoProperty>;
using B = TRVBorder;
using G = TRVBackgroundRect;
using R = TRVRect;
using V = TRVBooleanRect;

// NextParaNo and DefStyleNo belong to TParaInfo, which copies and compares them itself; the
// custom value has no field. rvpaoWidowOrphanControl has no property value.
constexpr ParaField kParaFields[] = {
    fields::Value<C, &C::FirstIndent>(rvpiFirstIndent),
    fields::Value<C, &C::LeftIndent>(rvpiLeftIndent),
    fields::Value<C, &C::RightIndent>(rvpiRightIndent),
    fields::Value<C, &C::SpaceBefore>(rvpiSpaceBefore),
    fields::Value<C, &C::SpaceAfter>(rvpiSpaceAfter),
    fields::Value<C, &C::Alignment>(rvpiAlignment),
    fields::Value<C, &C::LineSpacing>(rvpiLineSpacing),
    fields::Value<C, &C::LineSpacingType>(rvpiLineSpacingType),
    fields::Value<C, &C::Background, &G::Color>(rvpiBackground_Color),
    fields::Value<C, &C::Background, &G::BorderOffsets, &R::Left>(rvpiBackground_BO_Left),
    fields::Value<C, &C::Background, &G::BorderOffsets, &R::Top>(rvpiBackground_BO_Top),
    fields::Value<C, &C::Background, &G::BorderOffsets, &R::Right>(rvpiBackground_BO_Right),
    fields::Value<C, &C::Background, &G::BorderOffsets, &R::Bottom>(rvpiBackground_BO_Bottom),
    fields::Value<C, &C::Border, &B::Color>(rvpiBorder_Color),
    fields::Value<C, &C::Border, &B::Style>(rvpiBorder_Style),
    fields::Value<C, &C::Border, &B::Width>(rvpiBorder_Width),
    fields::Value<C, &C::Border, &B::InternalWidth>(rvpiBorder_InternalWidth),
    fields::Value<C, &C::Border, &B::BorderOffsets, &R::Left>(rvpiBorder_BO_Left),
    fields::Value<C, &C::Border, &B::BorderOffsets, &R::Top>(rvpiBorder_BO_Top),
    fields::Value<C, &C::Border, &B::BorderOffsets, &R::Right>(rvpiBorder_BO_Right),
    fields::Value<C, &C::Border, &B::BorderOffsets, &R::Bottom>(rvpiBorder_BO_Bottom),
    fields::Value<C, &C::Border, &B::VisibleBorders, &V::Left>(rvpiBorder_Vis_Left),
    fields::Value<C, &C::Border, &B::VisibleBorders, &V::Top>(rvpiBorder_Vis_Top),
    fields::Value<C, &C::Border, &B::VisibleBorders, &V::Right>(rvpiBorder_Vis_Right),
    fields::Value<C, &C::Border, &B::VisibleBorders, &V::Bottom>(rvpiBorder_Vis_Bottom),
    fields::Flag<C, &C::Options, rvpaoNoWrap>(rvpiNoWrap),
    fields::Flag<C, &C::Options, rvpaoReadOnly>(rvpiReadOnly),
    fields::Flag<C, &C::Options, rvpaoStyleProtect>(rvpiStyleProtect),
    fields::Flag<C, &C::Options, rvpaoDoNotWantReturns>(rvpiDoNotWantReturns),
    fields::Flag<C, &C::Options, rvpaoKeepLinesTogether>(rvpiKeepLinesTogether),
    fields::Flag<C, &C::Options, rvpaoKeepWithNext>(rvpiKeepWithNext),
    {rvpiTabs, [](C& to, const C& from) { to.Tabs.Assign(from.Tabs); },
     [](const C& a, const C& b) { return a.Tabs.IsEqual(b.Tabs); }},
    fields::Value<C, &C::BiDiMode>(rvpiBiDiMode),
};

// The paragraph style's own numbered properties, beside those of every paragraph style.
constexpr fields::Row<TParaInfo, TRVParaInfoProperty> kParaStyleFields[] = {
    fields::Reference<TParaInfo, &TParaInfo::NextParaNo>(rvpiNextParaNo),
    fields::Reference<TParaInfo, &TParaInfo::DefStyleNo>(rvpiDefStyleNo),
};

} // namespace

std::span<const std::string_view> ParaInfoPropertyNames()
{
    return kParaPropertyNames;
}

std::span<const std::string_view> ParaInfoProperties1Names()
{
    return kParaProperty1Names;
}

std::span<const std::string_view> ParaInfoProperties2Names()
{
    return kParaProperty2Names;
}

// ---- TCustomRVParaInfo ----

bool TCustomRVParaInfo::HasNonDefaultLineSpacing() const
{
    // For percent spacing, anything but 100 is non-default; for the other types, any positive
    // value is. For example, 150 percent gives true, and SpaceBetween 0 gives false.
    if (LineSpacingType == rvlsPercent)
        return LineSpacing != 100;
    return LineSpacing > 0;
}

void TCustomRVParaInfo::Assign(const TCustomRVInfo& source)
{
    // The base part is copied first. A source that is not a paragraph style contributes only that
    // part.
    TCustomRVInfo::Assign(source);
    const auto* src = dynamic_cast<const TCustomRVParaInfo*>(&source);
    if (!src)
        return;
    // The flag rows copy options one by one, so the whole set is then copied again to bring over
    // rvpaoWidowOrphanControl, which has no row.
    fields::CopyAll<C, TRVParaInfoProperty>(kParaFields, *this, *src);
    Options = src->Options; // with the options that have no property of their own
}

void TCustomRVParaInfo::AssignProperties(const TCustomRVParaInfo& source, ParaInfoProperties props)
{
    // Copies only the rows whose ids are in PROPS. Options are handled by their flag rows, so this
    // never copies rvpaoWidowOrphanControl.
    fields::CopySome<C, TRVParaInfoProperty>(kParaFields, *this, source, props);
}

bool TCustomRVParaInfo::EqualTo(const TCustomRVInfo& other, bool ignoreReferences) const
{
    // The qualified call compares only the shared rows, even on a TParaInfo. The whole Options set
    // is then compared, which adds the flag that has no row.
    const auto* o = dynamic_cast<const TCustomRVParaInfo*>(&other);
    return o && TCustomRVParaInfo::EqualExcept(*o, {}) && Options == o->Options;
}

bool TCustomRVParaInfo::EqualExcept(const TCustomRVParaInfo& other, ParaInfoProperties ignored) const
{
    // A row is skipped when its id is in IGNORED.
    return fields::EqualRows<C, TRVParaInfoProperty>(
        kParaFields, *this, other, [&](const ParaField& field) { return ignored.Contains(field.id); });
}

int64_t TCustomRVParaInfo::IndentSimilarity(const TCustomRVParaInfo& o) const
{
    // Five indent and spacing values, each compared by ValueSimilarity with weight 1000, summed in
    // 64 bits.
    return int64_t{ValueSimilarity(FirstIndent, o.FirstIndent, 1000)} +
           ValueSimilarity(LeftIndent, o.LeftIndent, 1000) + ValueSimilarity(RightIndent, o.RightIndent, 1000) +
           ValueSimilarity(SpaceBefore, o.SpaceBefore, 1000) + ValueSimilarity(SpaceAfter, o.SpaceAfter, 1000);
}

int64_t TCustomRVParaInfo::BackgroundSimilarity(const TCustomRVParaInfo& o) const
{
    const TRVRect& a = Background.BorderOffsets;
    const TRVRect& b = o.Background.BorderOffsets;
    // The background colour goes through ColorSimilarity with the two weights shown, and each
    // offset gets weight 100.
    return int64_t{ColorSimilarity(Background.Color, o.Background.Color, 10000, 50000)} +
           ValueSimilarity(a.Left, b.Left, 100) + ValueSimilarity(a.Top, b.Top, 100) +
           ValueSimilarity(a.Right, b.Right, 100) + ValueSimilarity(a.Bottom, b.Bottom, 100);
}

int64_t TCustomRVParaInfo::TabSimilarity(const TCustomRVParaInfo& o) const
{
    // Tabs are paired by index up to the shorter count, and every unpaired tab on either side
    // costs 400. For example, 3 tabs against 1 scores the one pair, then subtracts 800.
    int n = std::min(Tabs.Count(), o.Tabs.Count());
    int64_t score = 0;
    for (int i = 0; i < n; ++i) {
        const TRVTabInfo& a = Tabs[i];
        const TRVTabInfo& b = o.Tabs[i];
        score += ValueSimilarity(a.Position(), b.Position(), 200);
        score += Bonus(a.Align == b.Align, 100) + Bonus(a.Leader == b.Leader, 50);
    }
    score -= 400 * int64_t{Tabs.Count() - n};
    score -= 400 * int64_t{o.Tabs.Count() - n};
    return score;
}

int64_t TCustomRVParaInfo::BorderSimilarity(const TCustomRVParaInfo& o) const
{
    // The offsets go in the order Left, Top, Right, Bottom, matching sides 0 to 3 in
    // TRVBorder::SideShown.
    const int32_t offsets[4] = {Border.BorderOffsets.Left, Border.BorderOffsets.Top, Border.BorderOffsets.Right,
                                Border.BorderOffsets.Bottom};
    const int32_t otherOffsets[4] = {o.Border.BorderOffsets.Left, o.Border.BorderOffsets.Top,
                                     o.Border.BorderOffsets.Right, o.Border.BorderOffsets.Bottom};
    int64_t score = 0;
    int both = 0;
    for (int side = 0; side < 4; ++side) {
        bool mine = Border.SideShown(side);
        bool theirs = o.Border.SideShown(side);
        // A side shown by both scores its offsets. A side shown by neither adds 20000, and a side
        // shown by only one costs 20000. With rvbNone, SideShown is false for every side.
        if (mine && theirs) {
            ++both;
            score += ValueSimilarity(offsets[side], otherOffsets[side], 100);
        } else {
            score += mine == theirs ? 20000 : -20000;
        }
    }
    // Colour, widths and style are scored once for each side both borders show; for example, two
    // shared sides add twice perSide. They do not count at all when no side is shared.
    if (both > 0) {
        int64_t perSide = int64_t{ColorSimilarity(Border.Color, o.Border.Color, 3333, 3000)} +
                          ValueSimilarity(Border.Width, o.Border.Width, 1000) +
                          ValueSimilarity(Border.InternalWidth, o.Border.InternalWidth, 1000) +
                          Bonus(Border.Style == o.Border.Style, 1000);
        score += both * perSide;
    }
    return score;
}

int64_t TCustomRVParaInfo::OptionSimilarity(const TCustomRVParaInfo& o) const
{
    // ReadOnly weighs the most. rvpaoWidowOrphanControl is not scored.
    static constexpr struct {
        TRVParaOption option;
        int64_t weight;
    } kWeights[] = {{rvpaoNoWrap, 1000},           {rvpaoReadOnly, 100000},        {rvpaoStyleProtect, 1000},
                    {rvpaoDoNotWantReturns, 10000}, {rvpaoKeepLinesTogether, 500}, {rvpaoKeepWithNext, 500}};
    int64_t score = 0;
    for (const auto& w : kWeights)
        score += Bonus(Options.Contains(w.option) == o.Options.Contains(w.option), w.weight);
    return score;
}

int64_t TCustomRVParaInfo::LineSpacingSimilarity(const TCustomRVParaInfo& o) const
{
    // When the types match, the values are compared. When they differ, the score is 0 if both or
    // neither have non-default spacing, else -20000; for example, 100 percent against SpaceBetween
    // 0 gives 0.
    if (LineSpacingType == o.LineSpacingType)
        return ValueSimilarity(LineSpacing, o.LineSpacing, 5000);
    return HasNonDefaultLineSpacing() == o.HasNonDefaultLineSpacing() ? 0 : -20000;
}

int32_t TCustomRVParaInfo::Similarity(const TCustomRVInfo& other) const
{
    // A style that is not a paragraph style scores 0. The sum is built in 64 bits and saturated to
    // the 32-bit range.
    const auto* o = dynamic_cast<const TCustomRVParaInfo*>(&other);
    if (!o)
        return 0;
    // This style's values are the references here.
    int64_t score = IndentSimilarity(*o) + BackgroundSimilarity(*o) + TabSimilarity(*o) + BorderSimilarity(*o);
    score += Bonus(Alignment == o->Alignment, 50000) + Bonus(BiDiMode == o->BiDiMode, 10000);
    score += OptionSimilarity(*o) + LineSpacingSimilarity(*o);
    return platform::Saturate(score, platform::kInt32Range);
}

std::span<const PropertyInfo> TCustomRVParaInfo::ParaProperties()
{
    using C = TCustomRVParaInfo;
    // Built once. Tabs is a collection property, built by the lambda at the end.
    static const PropertyInfo table[] = {
        props::Integer<&C::FirstIndent>("FirstIndent", 0),
        props::Integer<&C::LeftIndent>("LeftIndent", 0),
        props::Integer<&C::RightIndent>("RightIndent", 0),
        props::Integer<&C::SpaceBefore>("SpaceBefore", 0),
        props::Integer<&C::SpaceAfter>("SpaceAfter", 0),
        props::Enumeration<&C::Alignment>("Alignment", kAlignmentNames, rvaLeft),
        props::Object<&C::Border>("Border"),
        props::Object<&C::Background>("Background"),
        props::Integer<&C::LineSpacing>("LineSpacing", 100),
        props::Enumeration<&C::LineSpacingType>("LineSpacingType", kLineSpacingNames, rvlsPercent),
        props::Set<&C::Options>("Options", kParaOptionNames),
        props::Enumeration<&C::BiDiMode>("BiDiMode", kBiDiNames, rvbdUnspecified),
        [] {
            PropertyInfo p;
            p.Name = "Tabs";
            p.Kind = PropertyKind::Collection;
            p.GetCollection = [](const Persistent& o) -> const RvCollection* {
                return &static_cast<const C&>(o).Tabs;
            };
            p.CollectionForWrite = [](Persistent& o) -> RvCollection* { return &static_cast<C&>(o).Tabs; };
            return p;
        }(),
    };
    return table;
}

std::span<const PropertyInfo> TCustomRVParaInfo::Properties() const
{
    // The joined table is built once, with base properties first and then the paragraph ones.
    static const std::vector<PropertyInfo> table = JoinProperties({BaseProperties(), ParaProperties()});
    return table;
}

// ---- TParaInfo ----

template <typename Skip>
bool TParaInfo::EqualOwn(const TParaInfo& other, Skip skip) const
{
    // Skip decides only for the reference rows. StyleTemplateId and both modified sets are always
    // compared.
    return fields::EqualRows<TParaInfo, TRVParaInfoProperty>(kParaStyleFields, *this, other, skip) &&
           StyleTemplateId == other.StyleTemplateId && ModifiedProperties1 == other.ModifiedProperties1 &&
           ModifiedProperties2 == other.ModifiedProperties2;
}

void TParaInfo::Assign(const TCustomRVInfo& source)
{
    // The TParaInfo part is copied only when the source is a TParaInfo as well.
    TCustomRVParaInfo::Assign(source);
    if (const auto* src = dynamic_cast<const TParaInfo*>(&source)) {
        fields::CopyAll<TParaInfo, TRVParaInfoProperty>(kParaStyleFields, *this, *src);
        ModifiedProperties1 = src->ModifiedProperties1;
        ModifiedProperties2 = src->ModifiedProperties2;
    }
}

// The shared part must match first. Against a paragraph style that is not a TParaInfo, that match
// alone decides.
bool TParaInfo::EqualTo(const TCustomRVInfo& other, bool ignoreReferences) const
{
    if (!TCustomRVParaInfo::EqualTo(other, ignoreReferences))
        return false;
    const auto* o = dynamic_cast<const TParaInfo*>(&other);
    // With ignoreReferences, both reference rows, NextParaNo and DefStyleNo, are skipped.
    return !o || EqualOwn(*o, [&](const auto& field) { return ignoreReferences && field.reference; });
}

bool TParaInfo::EqualExcept(const TCustomRVParaInfo& other, ParaInfoProperties ignored) const
{
    // Here the reference rows are skipped only when their ids are in IGNORED.
    if (!TCustomRVParaInfo::EqualExcept(other, ignored))
        return false;
    const auto* o = dynamic_cast<const TParaInfo*>(&other);
    return !o || EqualOwn(*o, [&](const auto& field) { return ignored.Contains(field.id); });
}

bool TParaInfo::EqualMapped(const TCustomRVInfo& other, const TRVIntegerList& mapping) const
{
    // References are left out first, then NextParaNo is checked through MAPPING. DefStyleNo is not
    // checked here.
    if (!EqualTo(other, true))
        return false;
    const auto* o = dynamic_cast<const TParaInfo*>(&other);
    return !o || MappedReferenceAgrees(NextParaNo, o->NextParaNo, mapping);
}

void TParaInfo::RemapReferences(const TRVIntegerList& mapping, const TRVIntegerList* textMapping)
{
    // NextParaNo is always remapped. DefStyleNo is remapped only when a text-style mapping is
    // given.
    TCustomRVParaInfo::RemapReferences(mapping, textMapping);
    NextParaNo = MapReference(NextParaNo, mapping);
    if (textMapping)
        DefStyleNo = MapReference(DefStyleNo, *textMapping);
}

std::span<const PropertyInfo> TParaInfo::Properties() const
{
    // Both references default to -1. The modified sets are named from the two half tables.
    static const PropertyInfo own[] = {
        props::Integer<&TParaInfo::NextParaNo>("NextParaNo", -1),
        props::Integer<&TParaInfo::DefStyleNo>("DefStyleNo", -1),
        props::Set<&TParaInfo::ModifiedProperties1>("ModifiedProperties1", kParaProperty1Names),
        props::Set<&TParaInfo::ModifiedProperties2>("ModifiedProperties2", kParaProperty2Names),
    };
    // These are appended after the base and paragraph properties, and built once.
    static const std::vector<PropertyInfo> table = JoinProperties({BaseProperties(), ParaProperties(), own});
    return table;
}

// ---- TParaInfos ----

void TParaInfos::MarkAsFallback(TCustomRVInfo& fallback) const
{
    // The cast assumes the fallback is a TParaInfo. It gets a red single border, 2 wide, with
    // offsets of 1, plus spacing and side indents of 1.
    auto& para = static_cast<TParaInfo&>(fallback);
    para.SpaceBefore = 1;
    para.SpaceAfter = 1;
    para.LeftIndent = 1;
    para.RightIndent = 1;
    para.Border.Color = clRed;
    para.Border.Style = rvbSingle;
    para.Border.Width = 2;
    para.Border.BorderOffsets.SetAll(1);
}

int TParaInfos::FindMatching(int baseStyleNo, const TCustomRVParaInfo& pattern, ParaInfoProperties relevant) const
{
    // The relevant properties are turned into the set to ignore. For example, with only
    // rvpiAlignment relevant, every other property is ignored.
    return FindEqualExcept(baseStyleNo, pattern, RVAllParaInfoProperties - relevant);
}

} // namespace vellum
