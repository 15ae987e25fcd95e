// A table as RTF rows: row properties, cell definitions, then the cells' documents one level
// deeper; and the colours the table's RTF refers to.
#include "vellum/document/custom_rv_data.h"
#include "vellum/export/rtf_context.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/style/rv_style.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>
#include <cmath>

namespace vellum {
namespace {

// Decimal text for RTF control-word parameters.
std::string Num(int64_t value)
{
    return std::to_string(value);
}

// Rounds half away from zero and clamps before the cast. An out-of-range double, such as 1e12 from
// a huge width, becomes INT32_MAX instead of an undefined conversion.
int32_t Round(double value)
{
    return int32_t(std::clamp(std::round(value), double(INT32_MIN), double(INT32_MAX)));
}

// Groups one border's settings for the helpers below. `visible` is a reference, so a Border must
// not outlive the rectangle it was built from; here each one is a temporary within a single call.
struct Border {
    TRVTableBorderStyle style;
    int32_t width;
    platform::Color color;
    platform::Color light;
    const TRVBooleanRect& visible;
};

// The two plain 3-D styles map to outset and inset with only a width. Every colour style becomes
// one solid border that names a colour-table entry, either the light or the main colour.
std::string BorderStyleText(const Border& border, bool lightSide, const RtfWriteContext& context)
{
    const std::string width = Num(context.Twips(border.width));
    switch (border.style) {
    case rvtbRaised: return "\\brdroutset\\brdrw" + width;
    case rvtbLowered: return "\\brdrinset\\brdrw" + width;
    case rvtbColor:
    case rvtbRaisedColor:
    case rvtbLoweredColor: break;
    }
    return "\\brdrs\\brdrw" + width + "\\brdrcf" + Num(context.ColorIndex(lightSide ? border.light : border.color));
}

// Left and top take the light colour of a raised border, right and bottom that of a lowered one.
std::string BorderWords(const std::string& prefix, const Border& border, const RtfWriteContext& context)
{
    // A zero or negative width writes no border words for any side.
    if (border.width <= 0)
        return {};
    std::string out;
    const bool sides[] = {border.visible.Left, border.visible.Top, border.visible.Right, border.visible.Bottom};
    const char* names[] = {"l", "t", "r", "b"};
    for (int s = 0; s < 4; ++s) {
        if (!sides[s])
            continue;
        // For example, rvtbRaisedColor gives the left and top sides the light colour and the right
        // and bottom the main colour, while rvtbColor always uses the main colour.
        const bool light = s < 2 ? border.style == rvtbRaisedColor : border.style == rvtbLoweredColor;
        out += "\\" + prefix + "brdr" + names[s] + BorderStyleText(border, light, context);
    }
    return out;
}

// Registers in the context the colours a border of this style involves: three button colours for
// raised and lowered, one colour for rvtbColor, and both colours for the two-colour styles.
void AddBorderColors(RtfWriteContext& context, TRVTableBorderStyle style, platform::Color color, platform::Color light)
{
    switch (style) {
    case rvtbRaised:
    case rvtbLowered:
        for (platform::Color system : {clBtnHighlight, clBtnShadow, clBtnFace})
            context.AddColor(system);
        return;
    case rvtbColor: return context.AddColor(color);
    case rvtbRaisedColor:
    case rvtbLoweredColor:
        context.AddColor(color);
        context.AddColor(light);
        return;
    }
}

// Created per ItemWriteRtf call. It appends straight to the target's output string and uses the
// target's context and nesting level.
class TableRtfWriter {
public:
    TableRtfWriter(const TRVTableItemInfo& table, RtfItemTarget& target)
        : m_table(table), m_target(target), m_out(target.out), m_context(target.context), m_level(target.level)
    {
    }

    void Write()
    {
        // Rows without cells confuse RTF readers: a table without columns writes none.
        if (m_table.ColCount() == 0)
            return;
        for (int32_t r = 0; r < m_table.RowCount(); ++r)
            WriteRow(r);
    }

private:
    double Tpp() const { return m_context.TwipsPerPixel(); }
    // Half a pixel distance in twips, because RTF splits spacing between two neighbours. For
    // example, 2 px at 15 twips per pixel gives 15.
    int32_t Half(int32_t pixels) const { return Round(pixels * Tpp() / 2); }

    std::string Alignment() const
    {
        const TRVStyle* style = m_target.data.GetRVStyle();
        if (!style || !style->ParaStyles().IsValidIndex(m_table.ParaNo))
            return {};
        switch (style->ParaStyles()[m_table.ParaNo].Alignment) {
        case rvaRight: return "\\trqr";
        case rvaCenter: return "\\trqc";
        default: return {};
        }
    }

    void RowStart(int32_t row)
    {
        // itap is the nesting depth, 1 for a top-level table. Nested rows put their row properties
        // in a \*\nesttableprops group.
        const std::string itap = Num(int64_t(m_level) + 1);
        m_out += m_level > 0 ? "{\\*\\nesttableprops" : "{";
        // For example, padding 1, cell border 0 and spacing 2 give a gap of 4 px. Halved that is 2
        // px, or 30 twips at 15 twips per pixel.
        const int64_t gap = 2 * (int64_t(m_table.CellHPadding) + m_table.CellBorderWidth) + m_table.CellHSpacing;
        m_out += "\\trowd" + Alignment() + "\\trgaph" + Num(Round(double(gap) * Tpp() / 2)) + "\\trleft0\\itap" + itap;
        if (row < m_table.HeadingRows())
            m_out += "\\trhdr";
        if (const int32_t height = RowHeightHint(row); height > 0)
            m_out += "\\trrh" + Num(m_context.Twips(height));
        const std::string h = Num(m_context.Twips(m_table.CellHPadding));
        const std::string v = Num(m_context.Twips(m_table.CellVPadding));
        // The f...3 words mark the preceding paddings and spacings as twips.
        m_out += "\\trpaddl" + h + "\\trpaddt" + v + "\\trpaddr" + h + "\\trpaddb" + v +
                 "\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3";
        const std::string spacing = Num(Half(m_table.CellHSpacing));
        m_out += "\\trspdl" + spacing + "\\trspdr" + spacing + "\\trspdfl3\\trspdfr3";
        const bool first = row == 0;
        const bool last = row + 1 == m_table.RowCount();
        // The outer edge of the first and last rows uses the table's border spacing; rows between
        // use the cell spacing.
        m_out += "\\trspdt" + Num(Half(first ? m_table.BorderVSpacing : m_table.CellVSpacing)) + "\\trspdft3";
        m_out += "\\trspdb" + Num(Half(last ? m_table.BorderVSpacing : m_table.CellVSpacing)) + "\\trspdfb3";
        RowWidth();
        if (!m_table.PrintOptions.Contains(rvtoRowsSplit))
            m_out += "\\trkeep\\trkeepfollow";
        // \lastrow is written only for top-level tables.
        if (last && m_level == 0)
            m_out += "\\lastrow";
        // A program-specific word that keeps the raw BestWidth, including its sign, for reading
        // back.
        m_out += "\\vellumtbw" + Num(m_table.BestWidth);
        m_out += BorderWords("tr", {m_table.BorderStyle, m_table.TableBorderWidth, m_table.BorderColor,
                                    m_table.BorderLightColor, m_table.VisibleBorders},
                             m_context);
        m_out += m_context.Extra(rv_rtfs_RowProps, &m_table, row, -1, false);
    }

    // The largest minimal height of the cells that stand in this row alone.
    int32_t RowHeightHint(int32_t row) const
    {
        // Cells spanning several rows are skipped because their height is shared out over those
        // rows; empty slots are skipped too.
        int32_t height = 0;
        for (int32_t c = 0; c < m_table.ColCount(); ++c)
            if (const TRVTableCellData* cell = m_table.Cells(row, c); cell && cell->RowSpan <= 1)
                height = std::max(height, cell->BestHeight);
        return height;
    }

    void RowWidth()
    {
        // Positive means pixels plus both outer border widths, written in twips. Negative is a
        // percentage written in fiftieths, so -80 becomes 4000. Zero is automatic, with
        // \trautofit1 only when rvtoRTFAllowAutofit is set.
        const int32_t best = m_table.BestWidth;
        if (best > 0) {
            m_out += "\\trwWidth" + Num(m_context.Twips(int64_t(best) + 2 * int64_t(m_table.TableBorderWidth))) +
                     "\\trftsWidth3";
        } else if (best < 0) {
            m_out += "\\trwWidth" + Num(-int64_t(best) * 50) + "\\trftsWidth2";
        } else {
            m_out += "\\trftsWidth1";
            if (m_table.TableOptions.Contains(rvtoRTFAllowAutofit))
                m_out += "\\trautofit1";
        }
    }

    // `main` is the cell that covers this slot. If it starts in an earlier row, this slot is a
    // \clvmrg continuation and gets no width of its own.
    void CellDefinition(int32_t row, int32_t col, const CellPlace& main)
    {
        const TRVTableCellData& cell = *main.Cell;
        const bool here = main.Row == row;
        if (here && cell.RowSpan > 1)
            m_out += "\\clvmgf";
        if (!here)
            m_out += "\\clvmrg";
        if (here)
            CellWidth(cell);
        m_out += BorderWords("cl", {m_table.CellBorderStyle, m_table.CellBorderWidth, cell.EffectiveBorderColor(),
                                    cell.EffectiveBorderLightColor(), cell.VisibleBorders},
                             m_context);
        if (cell.EffectiveColor() != clNone)
            m_out += "\\clcbpat" + Num(m_context.ColorIndex(cell.EffectiveColor()));
        if (cell.EffectiveVAlign() == rvcMiddle)
            m_out += "\\clvertalc";
        else if (cell.EffectiveVAlign() == rvcBottom)
            m_out += "\\clvertalb";
        m_out += m_context.Extra(rv_rtfs_CellProps, &m_table, row, col, false);
        // The right edge of the last column the cell spans, as the layout placed it.
        const TRVTableItemFormattingInfo& info = m_table.FormattingInfo;
        // The column index is clamped into range. If the layout has no position for that column,
        // the right edge falls back to 0.
        const size_t last = size_t(std::clamp(main.Col + cell.ColSpan - 1, 0, m_table.ColCount() - 1));
        const int64_t right = last < info.ColumnLefts.size() ? int64_t(info.ColumnLefts[last]) + info.ColumnWidths[last] : 0;
        // For example, a right edge of 100 px, cell spacing 2 and 15 twips per pixel give 1500 +
        // 15 = 1515.
        m_out += "\\cellx" + Num(Round(double(right) * Tpp() + Tpp() * m_table.CellHSpacing / 2));
    }

    // Negative is a percentage; zero is automatic. A positive pixel width is written only with
    // rvtoRTFSaveCellPixelBestWidth, otherwise as \clwWidth0. The raw values always follow in
    // program-specific words.
    void CellWidth(const TRVTableCellData& cell)
    {
        if (cell.BestWidth < 0)
            m_out += "\\clwWidth" + Num(-int64_t(cell.BestWidth) * 50) + "\\clftsWidth2";
        else if (cell.BestWidth == 0)
            m_out += "\\clftsWidth1";
        else if (m_table.TableOptions.Contains(rvtoRTFSaveCellPixelBestWidth))
            m_out += "\\clwWidth" + Num(m_context.Twips(cell.BestWidth)) + "\\clftsWidth3";
        else
            m_out += "\\clwWidth0";
        m_out += "\\vellumcbw" + Num(cell.BestWidth) + "\\vellumcbh" + Num(cell.BestHeight);
    }

    void WriteRow(int32_t row)
    {
        RowStart(row);
        // Records each slot that received a definition, so the content pass writes exactly one
        // cell group per definition, in the same order.
        std::vector<std::pair<int32_t, CellPlace>> written;
        for (int32_t c = 0; c < m_table.ColCount(); ++c) {
            const CellPlace main = m_table.MainCellOf(row, c);
            // Slots inside a horizontal span belong to the cell to their left.
            if (!main.Cell || main.Col != c)
                continue;
            CellDefinition(row, c, main);
            written.emplace_back(c, main);
        }
        const std::string itap = Num(int64_t(m_level) + 1);
        // Nested tables end cells and rows with \nestcell and \nestrow.
        const std::string nest = m_level > 0 ? "nest" : "";
        m_out += "\\pard\\intbl\\itap" + itap + "{";
        for (const auto& [col, main] : written) {
            m_out += "{";
            // A vertical-merge continuation gets an empty cell group; the merged cell's text is
            // written only in its first row.
            if (main.Row == row)
                AppendRtfDocument(*main.Cell, m_context, m_level + 1, m_target.path, m_out);
            m_out += "\\" + nest + "cell}";
        }
        m_out += "}\\pard\\intbl\\itap" + itap + "\\" + nest + "row}";
    }

    const TRVTableItemInfo& m_table;
    RtfItemTarget& m_target;
    std::string& m_out;
    RtfWriteContext& m_context;
    int32_t m_level;
};

} // namespace

void TRVTableItemInfo::ItemWriteRtf(RtfItemTarget& target) const
{
    // Ensures FormattingInfo holds column positions, which the \cellx values read.
    LayOutIfNever();
    TableRtfWriter(*this, target).Write();
}

// Registers every colour the table's RTF can name: the table, its borders and rules, and for each
// cell its own colours plus those of its document.
void TRVTableItemInfo::AddRtfColors(RtfWriteContext& context) const
{
    context.AddColor(Color);
    AddBorderColors(context, BorderStyle, BorderColor, BorderLightColor);
    AddBorderColors(context, CellBorderStyle, CellBorderColor, CellBorderLightColor);
    if (VRuleWidth > 0)
        context.AddColor(VRuleColor);
    if (HRuleWidth > 0)
        context.AddColor(HRuleColor);
    for (int32_t r = 0; r < RowCount(); ++r)
        for (int32_t c = 0; c < ColCount(); ++c)
            if (const TRVTableCellData* cell = Cells(r, c)) {
                context.AddColor(cell->Color);
                context.AddColor(cell->BorderColor);
                context.AddColor(cell->BorderLightColor);
                context.AddItemColors(*cell);
            }
}

} // namespace vellum
