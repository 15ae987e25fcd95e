// The table's published properties as the body stream stores them, in their streaming order.
#include "vellum/style/property_builders.h"
#include "vellum/table/table_item_info.h"

namespace vellum {
namespace {

using T = TRVTableItemInfo;

// Each name's position in these arrays is the ordinal it stands for in the stored value, so the
// order must follow the enumerations the names belong to.
constexpr std::string_view kOptionNames[] = {
    "rvtoEditing",     "rvtoRowSizing",           "rvtoColSizing",      "rvtoRowSelect",
    "rvtoColSelect",   "rvtoNoCellSelect",        "rvtoRTFSaveCellPixelBestWidth",
    "rvtoRTFAllowAutofit", "rvtoHideGridLines",   "rvtoOverlappingCorners",
    "rvtoCellBelowBorders", "rvtoIgnoreContentWidth", "rvtoIgnoreContentHeight"};
constexpr std::string_view kPrintOptionNames[] = {"rvtoHalftoneBorders", "rvtoRowsSplit", "rvtoWhiteBackground"};
// BorderStyle and CellBorderStyle share this list, so both read and write the same five names.
constexpr std::string_view kBorderStyleNames[] = {"rvtbRaised", "rvtbLowered", "rvtbColor", "rvtbRaisedColor",
                                                  "rvtbLoweredColor"};
constexpr std::string_view kBackgroundStyleNames[] = {"rvbsColor", "rvbsStretched", "rvbsTiled", "rvbsCentered"};

// Only the table's own property lambdas call this, and they are only handed a TRVTableItemInfo, so
// the unchecked downcast holds.
const T& Table(const Persistent& o)
{
    return static_cast<const T&>(o);
}

T& Table(Persistent& o)
{
    return static_cast<T&>(o);
}

// Built by hand because the style is not a plain member: it is read through Background.Style() and
// written through Background.SetStyle().
PropertyInfo BackgroundStyle()
{
    PropertyInfo p;
    p.Name = "BackgroundStyle";
    p.Kind = PropertyKind::Enumeration;
    p.ValueNames = kBackgroundStyleNames;
    p.HasDefault = true;
    p.GetOrdinal = [](const Persistent& o) -> int64_t { return Table(o).Background.Style(); };
    p.SetOrdinal = [](Persistent& o, int64_t v) { Table(o).Background.SetStyle(TRVItemBackgroundStyle(v)); };
    return p;
}

// CR LF is the default; any other value, the empty one too, is stored.
template <auto M>
PropertyInfo Separator(std::string_view name)
{
    // Overrides the builder's storing rule: a separator is written whenever it is not CR LF, so
    // "\t" and "" are both written.
    PropertyInfo p = props::String<M>(name);
    p.IsStored = [](const Persistent& o) { return Table(o).*M != u"\r\n"; };
    return p;
}

// The paddings are stored as one CellPadding when they are equal, else each on its own, and
// neither when it is 1.
PropertyInfo HPadding()
{
    // Stored only when the two paddings differ. For example, H=3 and V=1 writes CellHPadding and
    // CellVPadding and skips CellPadding, while H=V=3 writes only CellPadding.
    PropertyInfo p = props::Integer<&T::CellHPadding>("CellHPadding", 1);
    p.IsStored = [](const Persistent& o) { return Table(o).CellHPadding != Table(o).CellVPadding; };
    return p;
}

PropertyInfo VPadding()
{
    // The mirror of HPadding: it is written in exactly the same cases, so a reader gets both
    // values or neither.
    PropertyInfo p = props::Integer<&T::CellVPadding>("CellVPadding", 1);
    p.IsStored = [](const Persistent& o) { return Table(o).CellVPadding != Table(o).CellHPadding; };
    return p;
}

// The shared form. It reads through CellPadding() and writes through SetCellPadding(), and is
// stored only when the two paddings are equal, so each state goes out either as this one value or
// as the separate pair.
PropertyInfo Padding()
{
    PropertyInfo p;
    p.Name = "CellPadding";
    p.Kind = PropertyKind::Integer;
    p.HasDefault = true;
    p.Default = 1;
    p.GetOrdinal = [](const Persistent& o) -> int64_t { return Table(o).CellPadding(); };
    p.SetOrdinal = [](Persistent& o, int64_t v) { Table(o).SetCellPadding(int32_t(v)); };
    p.IsStored = [](const Persistent& o) { return Table(o).CellHPadding == Table(o).CellVPadding; };
    return p;
}

} // namespace

// The array is the streaming order. Readers and writers walk it front to back, so entries must not
// be reordered without breaking stored bodies.
std::span<const PropertyInfo> TRVTableItemInfo::Properties() const
{
    using props::Integer;
    constexpr auto kColor = IntegerNameTable::Color;
    // It is built once, on the first call, under the language's guarantee for static locals. The
    // returned span points into this storage, which lives for the whole program.
    static const PropertyInfo table[] = {
        props::Set<&T::TableOptions>("Options", kOptionNames, 31),
        props::Set<&T::PrintOptions>("PrintOptions", kPrintOptionNames, 3),
        Integer<&T::BestWidth>("BestWidth", 0),
        Integer<&T::Color>("Color", clWindow, kColor),
        BackgroundStyle(),
        Integer<&T::HeadingRowCount>("HeadingRowCount", 0),
        Separator<&T::TextRowSeparator>("TextRowSeparator"),
        Separator<&T::TextColSeparator>("TextColSeparator"),
        Integer<&T::TableBorderWidth>("BorderWidth", 0),
        Integer<&T::BorderColor>("BorderColor", clWindowText, kColor),
        Integer<&T::BorderLightColor>("BorderLightColor", clBtnHighlight, kColor),
        props::Enumeration<&T::BorderStyle>("BorderStyle", kBorderStyleNames, rvtbRaised),
        Integer<&T::BorderVSpacing>("BorderVSpacing", 2),
        Integer<&T::BorderHSpacing>("BorderHSpacing", 2),
        props::Object<&T::VisibleBorders>("VisibleBorders"),
        Integer<&T::CellBorderWidth>("CellBorderWidth", 0),
        Integer<&T::CellBorderColor>("CellBorderColor", clWindowText, kColor),
        Integer<&T::CellBorderLightColor>("CellBorderLightColor", clBtnHighlight, kColor),
        HPadding(),
        VPadding(),
        Padding(),
        props::Enumeration<&T::CellBorderStyle>("CellBorderStyle", kBorderStyleNames, rvtbLowered),
        Integer<&T::VRuleWidth>("VRuleWidth", 0),
        Integer<&T::VRuleColor>("VRuleColor", clWindowText, kColor),
        Integer<&T::HRuleWidth>("HRuleWidth", 0),
        Integer<&T::HRuleColor>("HRuleColor", clWindowText, kColor),
        Integer<&T::CellVSpacing>("CellVSpacing", 2),
        Integer<&T::CellHSpacing>("CellHSpacing", 2),
        props::Boolean<&T::VOutermostRule>("VOutermostRule", false),
        props::Boolean<&T::HOutermostRule>("HOutermostRule", false),
    };
    return table;
}

} // namespace vellum
