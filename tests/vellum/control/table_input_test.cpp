// The view's mouse and arrow keys inside a table: the sample's table snapshot opened in the
// control on the fake window, a press, drag and release through the control's handlers, then
// the arrows moving the far corner of the cell selection.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/vellum/control/vellum_test_util.h"
#include "vellum/export/text_writer.h"
#include "vellum/table/table_item_info.h"

namespace vellum::testing {
namespace {

using platform::VirtualKey;

struct TableView {
    ControlOnWindow view{{800, 600}};
    TRVTableItemInfo* table = nullptr;
    platform::Point origin; // the table's top-left corner in client coordinates

    TableView()
    {
        RegisterTableItems();
        view.Open(platform::ReadWholeFile(std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/3001/20240320100000.txt"));
        TCustomRVFormattedData& data = view.control.RVData();
        for (int32_t i = 0; i < data.CountItems() && !table; ++i)
            table = dynamic_cast<TRVTableItemInfo*>(data.ItemAt(i));
        const TRVDrawLineInfo& piece = data.DrawItems()[table->FirstDrawItemNo];
        origin = {piece.Left, piece.Top};
    }

    // A point inside the content of cell (ROW, COL).
    platform::Point In(int32_t row, int32_t col) const
    {
        const TRVTableCellData& cell = *table->MainCellOf(row, col).Cell;
        return {origin.x + cell.ContentLeft + 2, origin.y + cell.ContentTop + 4};
    }

    void Mouse(void (TVellumEdit::*handler)(const MouseInput&), platform::Point at, bool down)
    {
        MouseInput input;
        input.at = at;
        input.leftDown = down;
        (view.control.*handler)(input);
    }
    void Drag(platform::Point from, platform::Point to)
    {
        Mouse(&TVellumEdit::MouseDown, from, true);
        Mouse(&TVellumEdit::MouseMove, to, true);
        Mouse(&TVellumEdit::MouseUp, to, false);
    }
    bool Key(VirtualKey key) { return view.control.KeyPressed({key, false, false, false}); }
};

TEST(TableInput, ADragAcrossCellsAndTheArrows)
{
    TableView v;
    ASSERT_NE(v.table, nullptr);
    // From "苹果" (row 1, column 0) into "12.50 元" (row 1, column 1).
    v.Drag(v.In(1, 0), v.In(1, 1));
    ASSERT_TRUE(v.table->HasCellSelection());
    EXPECT_EQ(v.table->SelStartRow, 1);
    EXPECT_EQ(v.table->SelColOffs, 1);
    const std::string text = GetSelectionText(v.view.control.RVData(), false);
    EXPECT_NE(text.find("12.50"), std::string::npos) << text;
    // Down and Right move the far corner; at the last column it stays.
    EXPECT_TRUE(v.Key(VirtualKey::Down));
    EXPECT_EQ(v.table->SelRowOffs, 1);
    EXPECT_TRUE(v.Key(VirtualKey::Right));
    EXPECT_TRUE(v.Key(VirtualKey::Right));
    EXPECT_EQ(v.table->SelColOffs, 2);
    EXPECT_NE(v.view.PaintAll().find("fill"), std::string::npos);
}

TEST(TableInput, APressInACellSelectsItsText)
{
    TableView v;
    ASSERT_NE(v.table, nullptr);
    const platform::Point start = v.In(2, 0); // "牛奶 Milk"
    v.Drag(start, {start.x + 60, start.y});
    EXPECT_FALSE(v.table->HasCellSelection());
    const std::string text = GetSelectionText(v.view.control.RVData(), false);
    EXPECT_NE(text.find("Milk"), std::string::npos) << text;
    EXPECT_EQ(text.find("8"), std::string::npos) << text; // nothing of the next cell
}

} // namespace
} // namespace vellum::testing
