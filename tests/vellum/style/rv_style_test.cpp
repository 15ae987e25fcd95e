/*
 * Tests the style sheet TRVStyle: what a new sheet holds, the cursor given to link styles, when a
 * style reacts to hovering, the fallback picture for invalid images, code-page lookup, copying
 * style tables, derived style classes and notifying clients when the sheet is destroyed. Several
 * tests call LoadDefaultTextStyles again to reset the text styles between steps.
 */
#include "vellum/style/rv_style.h"

#include <gtest/gtest.h>

#include "platform/picture/picture_decode.h"
#include "vellum/style/cursors.h"

namespace vellum {
namespace {

// A new sheet holds six standard text styles, all Arial size 10 with cursor 101, and two paragraph
// styles. Cursors 101 and 106 are registered with the images checked at the end.
TEST(RVStyle, NewStyleSheetContent)
{
    TRVStyle sheet;
    ASSERT_EQ(sheet.TextStyles().Count(), 6);
    ASSERT_EQ(sheet.ParaStyles().Count(), 2);
    EXPECT_EQ(sheet.ListStyles().Count(), 0);
    EXPECT_EQ(sheet.StyleTemplates().Count(), 0);
    struct Row {
        const char16_t* name;
        FontStyles style;
        platform::Color color;
        bool jump;
    };
    const Row rows[] = {
        {u"Normal text", {}, clWindowText, false}, {u"Heading", {fsBold}, 0xFF0000, false},
        {u"Subheading", {fsBold}, 0x800000, false}, {u"Keywords", {fsItalic}, 0x000080, false},
        {u"Jump 1", {fsUnderline}, 0x008000, true}, {u"Jump 2", {fsUnderline}, 0x008000, true},
    };
    for (int i = 0; i < 6; ++i) {
        const TFontInfo& f = sheet.TextStyles()[i];
        EXPECT_EQ(f.StyleName, rows[i].name) << i;
        EXPECT_EQ(f.Style, rows[i].style) << i;
        EXPECT_EQ(f.Color, rows[i].color) << i;
        EXPECT_EQ(f.Jump, rows[i].jump) << i;
        EXPECT_EQ(f.JumpCursor, 101) << i;
        EXPECT_EQ(f.FontName, u"Arial") << i;
        EXPECT_EQ(f.Size, 10) << i;
        EXPECT_TRUE(f.Standard) << i;
    }
    EXPECT_EQ(sheet.ParaStyles()[0].StyleName, u"Paragraph Style");
    EXPECT_EQ(sheet.ParaStyles()[0].Alignment, rvaLeft);
    EXPECT_EQ(sheet.ParaStyles()[1].StyleName, u"Centered");
    EXPECT_EQ(sheet.ParaStyles()[1].Alignment, rvaCenter);
    EXPECT_EQ(sheet.DefTabWidth, 48);
    EXPECT_EQ(sheet.LineSelectCursor, 106);
    EXPECT_EQ(sheet.Color, SystemColor(5));
    EXPECT_EQ(sheet.SelColor, SystemColor(13));
    EXPECT_EQ(sheet.PageBreakColor, SystemColor(16));
    EXPECT_EQ(sheet.EndnoteNumbering, rvseqLowerRoman);
    EXPECT_TRUE(sheet.UseSound);
    EXPECT_EQ(RegisteredCursor(101), CursorImage::PlatformHand);
    EXPECT_EQ(RegisteredCursor(106), CursorImage::FlipArrow);
}

// Reloading the defaults gives the link styles (index 4 is "Jump 1") the sheet's current
// JumpCursor. Non-link styles keep crJump.
TEST(RVStyle, LinkStylesTakeTheSheetsJumpCursor)
{
    TRVStyle sheet;
    sheet.JumpCursor = crHandPoint;
    sheet.LoadDefaultTextStyles();
    EXPECT_EQ(sheet.TextStyles()[4].JumpCursor, crHandPoint);
    EXPECT_EQ(sheet.TextStyles()[0].JumpCursor, crJump);
}

// Style 4 is a link. It counts as hover-sensitive when a hover change would be visible: a sheet or
// own hover colour, a hover background differing from the normal one, a hover underline colour, or
// hover effects.
TEST(RVStyle, HoverSensitivity)
{
    TRVStyle sheet;
    struct Case {
        const char* what;
        void (*change)(TFontInfo&);
        platform::Color sheetHover;
        bool sensitive;
    };
    const Case cases[] = {
        {"plain link, no sheet hover colour", [](TFontInfo&) {}, clNone, false},
        {"plain link, sheet hover colour", [](TFontInfo&) {}, clRed, true},
        {"own hover colour", [](TFontInfo& f) { f.HoverColor = clBlue; }, clNone, true},
        {"hover background differs", [](TFontInfo& f) { f.HoverBackColor = clYellow; }, clNone, true},
        {"hover background equals background",
         [](TFontInfo& f) {
             f.BackColor = clYellow;
             f.HoverBackColor = clYellow;
         },
         clNone, false},
        {"hover underline colour", [](TFontInfo& f) { f.HoverUnderlineColor = clRed; }, clNone, true},
        {"hover effects", [](TFontInfo& f) { f.HoverEffects.Include(rvheUnderline); }, clNone, true},
    };
    for (const Case& c : cases) {
        // Reloading first resets style 4, so one case's change does not carry over into the next.
        sheet.LoadDefaultTextStyles();
        c.change(sheet.TextStyles()[4]);
        sheet.HoverColor = c.sheetHover;
        EXPECT_EQ(sheet.HoverSensitive(4), c.sensitive) << c.what;
    }
    // Once set, the callback decides the result, even making the plain style 0 sensitive and the
    // link style 4 not.
    sheet.OnStyleHoverSensitive = [](TRVStyle&, int styleNo, bool& sensitive) { sensitive = styleNo == 0; };
    EXPECT_TRUE(sheet.HoverSensitive(0));
    EXPECT_FALSE(sheet.HoverSensitive(4));
}

// The built-in picture is a 32 × 32 bitmap. Setting an own picture replaces it, and passing
// nullptr brings the built-in one back.
TEST(RVStyle, InvalidPicture)
{
    TRVStyle sheet;
    const platform::Picture& builtIn = sheet.InvalidPicture();
    EXPECT_EQ(builtIn.Width(), 32);
    EXPECT_EQ(builtIn.Height(), 32);
    EXPECT_EQ(builtIn.Bytes().substr(0, 2), "BM");
    ASSERT_EQ(builtIn.Pixels().size(), 32u * 32u);
    auto decoded = platform::DecodePicture(platform::PictureFormat::Bitmap, builtIn.Bytes());
    // The stored bytes are a bitmap of the same pixels, so writers can store it again.
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Pixels(), builtIn.Pixels());
    platform::Picture own(platform::PictureFormat::Bitmap, 1, 1, {0xFF00FF00}, "x");
    sheet.SetInvalidPicture(&own);
    EXPECT_EQ(sheet.InvalidPicture().Width(), 1);
    sheet.SetInvalidPicture(nullptr);
    EXPECT_EQ(sheet.InvalidPicture().Width(), 32);
}

// StyleCodePage uses the system code page while DefCodePage is unset, and DefCodePage after that.
// A style whose charset is GB2312 maps to 936, and an out-of-range index such as 99 answers as
// style 0 does.
TEST(RVStyle, CodePages)
{
    TRVStyle sheet;
    EXPECT_EQ(sheet.StyleCodePage(0), platform::SystemCodePage());
    sheet.DefCodePage = 1251;
    EXPECT_EQ(sheet.StyleCodePage(0), 1251u);
    sheet.TextStyles()[1].Charset = GB2312_CHARSET;
    EXPECT_EQ(sheet.StyleCodePage(1), 936u);
    EXPECT_EQ(sheet.StyleCodePage(99), 1251u); // the fallback copies style 0
}

// Setting a table copies entries into the sheet's own table: the added style's Collection() is a's
// table, not b's. Assigning a table to itself leaves its seven entries as they are.
TEST(RVStyle, TableAssignment)
{
    TRVStyle a, b;
    b.TextStyles().Add().Size = 33;
    a.SetTextStyles(b.TextStyles());
    ASSERT_EQ(a.TextStyles().Count(), 7);
    EXPECT_EQ(a.TextStyles()[6].Size, 33);
    EXPECT_EQ(a.TextStyles()[6].Collection(), &a.TextStyles());
    a.SetTextStyles(a.TextStyles());
    EXPECT_EQ(a.TextStyles().Count(), 7);
    EXPECT_EQ(a.TextStyles().StyleNames()[6], u"Font Style");
}

// The derived sheet creates its tables and loads the defaults in its own constructor. Both those
// defaults and NewTextStyles must then produce MyFont through the overridden TextStyleClass.
TEST(RVStyle, DerivedStyleSheetClasses)
{
    struct MyFont : TFontInfo {};
    struct MySheet : TRVStyle {
        MySheet()
        {
            CreateTables();
            LoadDefaultTextStyles();
            LoadDefaultParaStyles();
        }
        FontInfoClass TextStyleClass() const override
        {
            return []() -> std::unique_ptr<TFontInfo> { return std::make_unique<MyFont>(); };
        }
    };
    MySheet sheet;
    EXPECT_NE(dynamic_cast<MyFont*>(&sheet.TextStyles()[0]), nullptr);
    auto fresh = sheet.NewTextStyles();
    EXPECT_NE(dynamic_cast<MyFont*>(&fresh->Add()), nullptr);
}

// Adding kept twice still results in a single notification, and a client removed before
// destruction is never notified. Each client here removes itself from inside the callback.
TEST(RVStyle, ClientsAreToldOnceWhenTheSheetGoesAway)
{
    struct Client : StyleClient {
        void StyleSheetDestroyed(TRVStyle& sheet) override
        {
            ++told;
            sheet.RemoveClient(this);
        }
        int told = 0;
    };
    Client kept, removed;
    {
        TRVStyle sheet;
        sheet.AddClient(&kept);
        sheet.AddClient(&kept);
        sheet.AddClient(&removed);
        sheet.RemoveClient(&removed);
    }
    EXPECT_EQ(kept.told, 1);
    EXPECT_EQ(removed.told, 0);
}

} // namespace
} // namespace vellum
