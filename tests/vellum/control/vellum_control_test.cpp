// The viewer control on a fake window: loading, clearing, laying out, the bridge's answers,
// the focus rule and painting (the notice without a style sheet, an item that fails to paint).
#include "tests/vellum/control/vellum_test_util.h"

#include "tests/vellum/control/failing_item.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/style/picture_image_list.h"
#include "vellum/vellum_error.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vellum::testing {
namespace {

using platform::ScrollBarKind;

TEST(VellumLoad, MissingFileKeepsTheDocument)
{
    ControlOnWindow view;
    ASSERT_TRUE(view.Open(RvfParagraphs(3)));
    const int32_t drawItems = view.control.RVData().DrawItems().Count();
    EXPECT_FALSE(view.control.LoadRvfFile(view.files / "missing.rvf"));
    EXPECT_EQ(view.control.RVData().CountItems(), 3);
    // Not even the layout is dropped: the view can still paint what it showed.
    EXPECT_EQ(view.control.RVData().DrawItems().Count(), drawItems);
}

TEST(VellumLoad, CutShortFileShowsWhatWasRead)
{
    ControlOnWindow view;
    const std::string whole = RvfParagraphs(3, "abc");
    // The third record's header is there, its text line is not.
    const std::string cut = whole.substr(0, whole.size() - std::string("abc\r\n").size());
    EXPECT_FALSE(view.Open(cut));
    ASSERT_EQ(view.control.RVData().CountItems(), 2);
    EXPECT_EQ(view.control.RVData().DrawItems().Count(), 2);
    EXPECT_NE(view.PaintAll().find("\"abc\""), std::string::npos);
}

// Bullets ask the application for their image list only when it listens; without an answer
// they are dropped, as they are in the snapshot window, which assigns no handler.
TEST(VellumLoad, ImageListsComeFromTheEvent)
{
    const std::string rvf = "-8 1 3\r\n0 1 0 0 0 0\r\nb\r\n-6 1 -1 0 0 0 4 1\r\nb\r\n";
    ControlOnWindow view;
    ASSERT_TRUE(view.Open(rvf));
    EXPECT_EQ(view.control.RVData().CountItems(), 1);

    auto image = std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 4, 4,
                                                     std::vector<uint32_t>(16, 0xFF000000u), "");
    PictureImageList images({image, image});
    std::vector<int32_t> asked;
    view.control.OnRVFImageListNeeded = [&](TCustomVellum& sender, int32_t tag, RvImageList*& list) {
        EXPECT_EQ(&sender, &view.control);
        asked.push_back(tag);
        list = &images;
    };
    ASSERT_TRUE(view.Open(rvf));
    EXPECT_EQ(asked, std::vector<int32_t>{4});
    ASSERT_EQ(view.control.RVData().CountItems(), 2);
    EXPECT_NE(view.PaintAll().find("> picture 12,14 4x4 bitmap"), std::string::npos) << view.PaintAll();
}

TEST(VellumLoad, ListMarkersAreNumbered)
{
    ControlOnWindow view;
    view.style.ListStyles().Clear();
    TRVListLevel& level = view.style.ListStyles().Add().Levels.Add();
    level.ListType = rvlstDecimal;
    level.FormatString = "%0:s.";
    view.control.SetRVFOptions(view.control.RVFOptions() & ~OptionBit<TRVFOptions>(rvfoSaveTextStyles));
    const std::string marker = "-11 0 0 0 0 0 0 0 1 0\r\n0 1 -1 0 0 0\r\nitem\r\n";
    ASSERT_TRUE(view.Open(kRvfVersion + marker + marker + marker));
    std::vector<std::string> texts;
    for (int32_t i = 0; i < view.control.RVData().CountItems(); ++i)
        if (auto* item = dynamic_cast<TRVMarkerItemInfo*>(view.control.RVData().ItemAt(i)))
            texts.push_back(item->MarkerText);
    EXPECT_EQ(texts, (std::vector<std::string>{"1.", "2.", "3."}));
}

TEST(VellumLoad, DocumentPropertiesAndPageParametersAreTheControls)
{
    ControlOnWindow view;
    view.control.DocProperties().push_back("from before");
    ASSERT_TRUE(view.Open(RvfParagraphs(1)));
    EXPECT_EQ(view.control.RVData().Settings().DocProperties, &view.control.DocProperties());
    EXPECT_EQ(view.control.RVData().Settings().DocParameters, &view.control.DocParameters());
    // A document without properties leaves the list empty.
    EXPECT_TRUE(view.control.DocProperties().empty());
}

TEST(VellumClear, KeepsPositionsColourAndStyleSheet)
{
    ControlOnWindow view;
    view.control.SetColor(0x123456);
    ASSERT_TRUE(view.Open(RvfParagraphs(200)));
    view.control.VertScrollTo(50, false);
    const int vertPos = view.control.VertPos();
    ASSERT_GT(vertPos, 0);
    view.control.DocProperties().push_back("kept?");
    view.control.ClearDocument();
    EXPECT_EQ(view.control.RVData().CountItems(), 0);
    EXPECT_EQ(view.control.RVData().DrawItems().Count(), 0);
    EXPECT_TRUE(view.control.DocProperties().empty());
    EXPECT_EQ(view.control.VertPos(), vertPos);
    EXPECT_EQ(view.control.Color(), platform::Color(0x123456));
    EXPECT_EQ(view.control.Style(), &view.style);
    // The emptied view paints its background only.
    EXPECT_EQ(view.PaintAll().find("text"), std::string::npos);
}

TEST(VellumFormat, ShorterDocumentKeepsTheNearestPosition)
{
    ControlOnWindow view;
    ASSERT_TRUE(view.Open(RvfParagraphs(400)));
    view.control.VertScrollTo(1000000, false);
    const int farDown = view.control.VertPos();
    view.control.ClearDocument();
    ASSERT_TRUE(view.Open(RvfParagraphs(100)));
    const int last = view.control.VertMax() - (view.control.VertPage() - 1);
    EXPECT_LT(last, farDown);
    EXPECT_EQ(view.control.VertPos(), last);
    view.control.VertScrollTo(10, false);
    view.control.ClearDocument();
    ASSERT_TRUE(view.Open(RvfParagraphs(100)));
    EXPECT_EQ(view.control.VertPos(), 10);
}

TEST(VellumFormat, EditorGivesAnEmptyDocumentOneEmptyLine)
{
    ControlOnWindow view;
    view.control.FormatDocument();
    ASSERT_EQ(view.control.RVData().CountItems(), 1);
    EXPECT_EQ(view.control.RVData().TextAt(0), "");
    EXPECT_EQ(view.control.RVData().DrawItems().Count(), 1);
}

TEST(VellumFormat, InvalidatesTheWholeControl)
{
    ControlOnWindow view;
    view.window.ClearLog();
    view.Open(RvfParagraphs(2));
    EXPECT_EQ(view.window.Log().back(), "invalidate");
}

TEST(VellumBridge, ScrollPositionWithVerticalAlignment)
{
    // 3 paragraphs: top margin 5, three lines of 16 and the bottom margin 5: 58 pixels high
    // in a client area of 300.
    const struct {
        VerticalAlign align;
        int32_t offset;
    } cases[] = {{VerticalAlign::Top, 0}, {VerticalAlign::Center, (300 - 58) / 2}, {VerticalAlign::Bottom, 300 - 58}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        ControlOnWindow view;
        view.control.SetVAlign(c.align);
        ASSERT_TRUE(view.Open(RvfParagraphs(3)));
        ASSERT_EQ(view.control.RVData().DocumentHeight(), 58);
        EXPECT_EQ(view.control.RVData().GetVAlignOffset(), c.offset);
        EXPECT_EQ(view.ScrollPixels(), -c.offset);
        // The first line is painted that far down.
        const std::string painted = view.PaintAll();
        EXPECT_NE(painted.find("> textA 5," + std::to_string(5 + c.offset) + " \"line\""), std::string::npos)
            << painted;
    }
    // A document taller than the client area is never pushed down.
    ControlOnWindow tall;
    tall.control.SetVAlign(VerticalAlign::Bottom);
    ASSERT_TRUE(tall.Open(RvfParagraphs(100)));
    EXPECT_EQ(tall.control.RVData().GetVAlignOffset(), 0);
    tall.control.VertScrollTo(7, false);
    EXPECT_EQ(tall.ScrollPixels(), 7 * tall.control.VerticalUnit());
}

TEST(VellumBridge, VerticalUnitFollowsTheDocumentHeight)
{
    // 100-point text: lines of 166 pixels (an em of 133 and its descent of 33); 2,410 of them
    // and the margins make 400,070 pixels, more than 32,000 units of 10.
    ControlOnWindow view;
    view.style.TextStyles()[0].Size = 100;
    ASSERT_TRUE(view.Open(RvfParagraphs(2410, "x")));
    const int32_t height = view.control.RVData().DocumentHeight();
    ASSERT_EQ(height, 400070);
    EXPECT_EQ(view.control.VerticalUnit(), 13);
    EXPECT_LE(height / view.control.VerticalUnit(), kMaxVerticalUnits);
    EXPECT_EQ(view.control.DocHeightUnits(), 30775); // 400,070 / 13 rounded up
    // A unit that would not fit the document is refused.
    view.control.SetVerticalUnit(10);
    EXPECT_EQ(view.control.VerticalUnit(), 13);
    // A short document brings the unit back to 10.
    view.control.ClearDocument();
    ASSERT_TRUE(view.Open(RvfParagraphs(10)));
    EXPECT_EQ(view.control.VerticalUnit(), 10);
}

TEST(VellumBridge, AnswersFromTheControl)
{
    ControlOnWindow view;
    view.control.SetLeftMargin(20);
    view.control.Delimiters = " ";
    ASSERT_TRUE(view.Open(RvfParagraphs(1)));
    TVellumRVData& data = view.control.RVData();
    EXPECT_EQ(&data.GetParentControl(), &view.control);
    EXPECT_EQ(data.GetClientWidth(), 400);
    EXPECT_EQ(data.GetLayoutSettings().LeftMargin, 20);
    EXPECT_EQ(data.DrawItems()[0].Left, 20);
    EXPECT_EQ(data.GetDelimiters(), " ");
    EXPECT_EQ(data.GetCanvas(), &view.canvas);
    EXPECT_EQ(data.GetColor(), view.style.Color);
    view.control.SetColor(clRed);
    EXPECT_EQ(data.GetColor(), clRed);
    int selects = 0;
    view.control.OnSelect = [&](TCustomVellum& sender) {
        EXPECT_EQ(&sender, &view.control);
        ++selects;
    };
    view.control.SelectAll();
    EXPECT_EQ(selects, 1);
}

TEST(VellumResize, RelaysOutAndKeepsTheTopLine)
{
    ControlOnWindow view;
    ASSERT_TRUE(view.Open(RvfParagraphs(100, std::string(60, 'w'))));
    // 60 characters of 6 pixels: one line at 400 pixels, two at 300.
    ASSERT_EQ(view.control.RVData().DrawItems().Count(), 100);
    view.control.VertScrollTo(40, false);
    // Lines of 16 pixels from 5: the line showing at 400 is item 24's.
    const int32_t itemAt = 24;
    ASSERT_EQ(view.ScrollPixels(), 400);
    view.window.ClearLog();
    view.window.SetWindowSize({300, 300});
    EXPECT_EQ(view.control.RVData().DrawItems().Count(), 200);
    EXPECT_EQ(view.window.Log().back(), "invalidate") << view.window.Dump();
    // The item of the line above the top one is as far above the top as before.
    const auto& items = view.control.RVData().DrawItems();
    const int32_t above = view.control.RVData().ItemAt(itemAt - 1)->FirstDrawItemNo;
    EXPECT_GT(items[above].Top, view.ScrollPixels() - 2 * 16 - view.control.VerticalUnit());
    EXPECT_LE(items[above].Top, view.ScrollPixels());
    // Only the height changes: nothing is laid out again.
    view.window.SetWindowSize({300, 200});
    EXPECT_EQ(view.control.RVData().DrawItems().Count(), 200);
}

TEST(VellumStyleSheet, DestroyedSheetIsForgotten)
{
    ControlOnWindow view;
    auto sheet = std::make_unique<TRVStyle>();
    view.control.SetStyle(sheet.get());
    ASSERT_EQ(view.control.RVData().GetRVStyle(), sheet.get());
    sheet.reset();
    EXPECT_EQ(view.control.Style(), nullptr);
    EXPECT_EQ(view.control.RVData().GetRVStyle(), nullptr);
    // Without a sheet the view lays nothing out and paints the notice.
    view.control.FormatDocument();
    EXPECT_NE(view.PaintAll().find("Style is not defined"), std::string::npos);
}

TEST(VellumDefaults, PublishedProperties)
{
    TVellumEdit edit;
    EXPECT_EQ(edit.Color(), clNone);
    EXPECT_EQ(edit.LeftMargin(), 5);
    EXPECT_EQ(edit.BottomMargin(), 5);
    EXPECT_TRUE(edit.WordWrap());
    EXPECT_EQ(edit.VAlign(), VerticalAlign::Top);
    EXPECT_EQ(edit.Options(), kDefaultViewerOptions);
    EXPECT_EQ(edit.RVFOptions(), kDefaultRVFOptions);
    EXPECT_EQ(edit.RTFOptions(), kDefaultRTFOptions);
    EXPECT_EQ(edit.RVFTextStylesReadMode(), rvf_sInsertMerge);
    EXPECT_EQ(edit.Delimiters.size(), 28u);
    EXPECT_EQ(edit.Delimiters.substr(0, 4), " .;,");
    EXPECT_EQ(edit.AnimationMode, rvaniManualStart);
    EXPECT_EQ(edit.BorderStyle(), ScrollerBorder::Single);
    EXPECT_EQ(edit.Cursor, crIBeam);
    EXPECT_FALSE(edit.GetReadOnly());
    EXPECT_EQ(edit.UndoLimit, -1);
    EXPECT_EQ(edit.GetTabNavigation(), rvtnNone);
    EXPECT_THROW(edit.SetTabNavigation(rvtnTab), EVellumError);
    EXPECT_EQ(edit.Layout().ControlFlags, kEditorControlFlags);
    TCustomVellum viewer;
    EXPECT_EQ(viewer.Cursor, crDefault);
    EXPECT_EQ(viewer.Layout().ControlFlags, kViewerControlFlags);
}

TEST(VellumFocus, RepaintsOnlyWhenTheSelectionColoursDiffer)
{
    const struct {
        const char* name;
        platform::Color inactiveSel;
        platform::Color inactiveSelText;
        bool repaints;
    } cases[] = {
        {"same colours", clHighlight, clHighlightText, false},
        {"other background", clRed, clHighlightText, true},
        {"other text colour", clHighlight, clRed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlOnWindow view;
        view.style.InactiveSelColor = c.inactiveSel;
        view.style.InactiveSelTextColor = c.inactiveSelText;
        ASSERT_TRUE(view.Open(RvfParagraphs(2)));
        for (bool focused : {true, false}) {
            view.window.ClearLog();
            view.control.FocusChanged(focused);
            EXPECT_EQ(view.control.Focused(), focused);
            // The caret comes and goes with the focus either way; only a repaint differs.
            const auto& log = view.window.Log();
            EXPECT_EQ(std::count(log.begin(), log.end(), "invalidate"), c.repaints ? 1 : 0);
            EXPECT_EQ(log.back(), focused ? "caret 5,5,6,21" : "caret hide");
        }
    }
}

TEST(VellumReadOnly, RefusesEditsWithABeepWhenSoundsAreOn)
{
    for (bool sound : {true, false}) {
        ControlOnWindow view;
        view.style.UseSound = sound;
        EXPECT_TRUE(view.control.CanChange());
        view.control.SetReadOnly(true);
        EXPECT_TRUE(view.control.EditData().ReadOnly());
        view.window.ClearLog();
        EXPECT_FALSE(view.control.CanChange());
        EXPECT_EQ(view.window.Log(), sound ? std::vector<std::string>{"beep"} : std::vector<std::string>{});
    }
}

TEST(VellumPaint, NoticeWithoutAStyleSheet)
{
    ControlOnWindow view({200, 300});
    view.control.SetStyle(nullptr);
    view.control.LoadRvfFile(view.files.Write("doc.rvf", RvfParagraphs(3)));
    view.control.FormatDocument();
    // Nothing is laid out, and the notice wraps into the 200 pixels (5 a character).
    EXPECT_EQ(view.control.RVData().DrawItems().Count(), 0);
    EXPECT_EQ(view.PaintAll(),
              "fill 0,0,200,300 sys5\n"
              "textW 0,0 \"Style is not defined\" font=MS Sans Serif/-11 color=sys8 back=none\n"
              "textW 0,13 \"Create a TRVStyle object and assign it\" font=MS Sans Serif/-11 color=sys8 "
              "back=none\n"
              "textW 0,26 \"to snapshotView.Style\" font=MS Sans Serif/-11 color=sys8 back=none\n");
}

TEST(VellumPaint, AnItemThatFailsLeavesWhatWasDrawnAndTheMessage)
{
    ControlOnWindow view;
    ASSERT_TRUE(view.control.LoadRvfFile(view.files.Write("doc.rvf", RvfParagraphs(2, "before"))));
    AppendFailingLine(view.control.RVData());
    view.control.FormatDocument();
    const std::string painted = view.PaintAll();
    EXPECT_EQ(view.control.RVData().LastPaintError(), "line failed");
    const size_t copy = painted.find("copy 400x300 at 0,0");
    const size_t text = painted.find("> textA 5,21 \"before\"");
    const size_t error = painted.find("textW 0,0 \"Error:line failed\" font=Arial/-13 color=#0000FF back=#FFFFFF");
    ASSERT_NE(copy, std::string::npos) << painted;
    ASSERT_NE(text, std::string::npos) << painted;
    ASSERT_NE(error, std::string::npos) << painted;
    EXPECT_LT(copy, error);
    // The next paint without the failing item goes through and shows no message.
    view.control.RVData().RemoveItems(2, 1);
    view.control.FormatDocument();
    EXPECT_EQ(view.PaintAll().find("Error:"), std::string::npos);
    EXPECT_EQ(view.control.RVData().LastPaintError(), "");
}

} // namespace
} // namespace vellum::testing
