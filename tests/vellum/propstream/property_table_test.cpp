// The property tables that the property stream reads and writes.
#include <gtest/gtest.h>

#include "vellum/propstream/prop_reader.h"
#include "vellum/propstream/prop_writer.h"
#include "vellum/style/rv_style.h"

namespace vellum {
namespace {

// Names in the order of the object's property table.
std::vector<std::string> Names(const Persistent& obj)
{
    std::vector<std::string> names;
    for (const PropertyInfo& p : obj.Properties())
        names.emplace_back(p.Name);
    return names;
}

// Names of the properties the stream writer stores for OBJ, read back from its bytes.
std::vector<std::string> Written(const Persistent& obj)
{
    // Each entry read back is a short-string name followed by a value that is skipped; reading
    // stops when the reader fails or reaches the end of the bytes.
    std::string bytes;
    PropWriter(bytes).WriteProperties(obj);
    PropReader reader(bytes);
    std::vector<std::string> names;
    while (reader.Ok() && reader.Position() < bytes.size()) {
        std::string name;
        if (!reader.ReadShortString(name) || !reader.SkipValue())
            ADD_FAILURE() << "unreadable entry after " << names.size() << " names";
        names.push_back(name);
    }
    return names;
}

TEST(PropertyTables, StreamOrder)
{
    // The expected list is the stream order, so the table must keep this order.
    const std::vector<std::string> text = {
        "BaseStyleNo", "StyleName", "Standard", "StyleTemplateId", "Charset", "FontName", "Size", "Style",
        "VShift", "Color", "BackColor", "HoverBackColor", "HoverColor", "HoverEffects", "StyleEx", "Jump",
        "JumpCursor", "CharScale", "CharSpacing", "BiDiMode", "SubSuperScriptType", "Protection", "Options",
        "UnderlineType", "UnderlineColor", "HoverUnderlineColor", "NextStyleNo", "Unicode", "ModifiedProperties"};
    EXPECT_EQ(Names(TFontInfo()), text);
    const std::vector<std::string> para = {
        "BaseStyleNo", "StyleName", "Standard", "StyleTemplateId", "FirstIndent", "LeftIndent", "RightIndent",
        "SpaceBefore", "SpaceAfter", "Alignment", "Border", "Background", "LineSpacing", "LineSpacingType",
        "Options", "BiDiMode", "Tabs", "NextParaNo", "DefStyleNo", "ModifiedProperties1", "ModifiedProperties2"};
    EXPECT_EQ(Names(TParaInfo()), para);
    EXPECT_EQ(Names(TRVBorder()), (std::vector<std::string>{"Width", "InternalWidth", "Color", "Style",
                                                            "VisibleBorders", "BorderOffsets"}));
    EXPECT_EQ(Names(TRVRect()), (std::vector<std::string>{"Left", "Right", "Top", "Bottom"}));
    EXPECT_EQ(Names(TRVTabInfo()), (std::vector<std::string>{"Align", "Position", "Leader"}));
}

// Collections have no default: they are written even when empty, and a list style's identifier
// follows its published properties.
TEST(PropertyTables, NewRecordsWriteOnlyWhatHasNoDefault)
{
    // A fresh record writes only properties without a default: StyleName and FontName for a text
    // style, StyleName and the Tabs collection for a paragraph, and a list style's LstID after its
    // Levels.
    EXPECT_EQ(Written(TFontInfo()), (std::vector<std::string>{"StyleName", "FontName"}));
    EXPECT_EQ(Written(TParaInfo()), (std::vector<std::string>{"StyleName", "Tabs"}));
    EXPECT_EQ(Written(TRVListInfo()), (std::vector<std::string>{"StyleName", "Levels", "LstID"}));
    EXPECT_EQ(Written(TRVTabInfo()), (std::vector<std::string>{"Position"}));
    TRVListLevel level;
    // Asking for the font alone changes nothing that is written.
    level.Font();
    EXPECT_EQ(Written(level), (std::vector<std::string>{}));
    level.Font().SetSize(12);
    level.Font().Name = u"Symbol";
    // Nested values are written under dotted names, and the size set by SetSize goes out as
    // Font.Height.
    EXPECT_EQ(Written(level), (std::vector<std::string>{"Font.Height", "Font.Name"}));
}

TEST(PropertyTables, ChangedValuesAreWritten)
{
    TParaInfo p;
    p.Border.Style = rvbDouble;
    p.Border.VisibleBorders.Top = false;
    p.Background.BorderOffsets.Right = 2;
    p.Tabs.Add().SetPosition(3);
    p.ModifiedProperties2 = {rvpiTabs};
    // Only the changed leaves of nested records are written, each under its full dotted path, in
    // table order.
    EXPECT_EQ(Written(p), (std::vector<std::string>{"StyleName", "Border.Style", "Border.VisibleBorders.Top",
                                                    "Background.BorderOffsets.Right", "Tabs",
                                                    "ModifiedProperties2"}));
}

TEST(PropertyTables, AccessorsReachTheFields)
{
    TFontInfo f;
    const PropertyInfo* color = f.FindProperty("color"); // names match without regard to case
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->IntegerNames, IntegerNameTable::Color);
    // SystemColor(5) is stored as clWindow and read back as the same ordinal.
    color->SetOrdinal(f, int64_t{SystemColor(5)});
    EXPECT_EQ(f.Color, clWindow);
    EXPECT_EQ(color->GetOrdinal(f), int64_t{SystemColor(5)});

    const PropertyInfo* style = f.FindProperty("Style");
    EXPECT_EQ(style->Kind, PropertyKind::Set);
    EXPECT_EQ(style->FindValue("fsItalic"), 1);
    // Set values are bit masks by declared position: fsItalic is bit 1, so 0b101 sets bits 0 and
    // 2, fsBold and fsUnderline.
    style->SetOrdinal(f, 0b101);
    EXPECT_EQ(f.Style, (FontStyles{fsBold, fsUnderline}));

    const PropertyInfo* jump = f.FindProperty("Jump");
    EXPECT_TRUE(jump->IsBoolean());
    jump->SetOrdinal(f, 1);
    EXPECT_TRUE(f.Jump);

    const PropertyInfo* name = f.FindProperty("FontName");
    name->SetString(f, u"宋体");
    EXPECT_EQ(f.FontName, u"宋体");

    TParaInfo p;
    const PropertyInfo* set2 = p.FindProperty("ModifiedProperties2");
    EXPECT_EQ(set2->FindValue("rvpiTabs"), int(rvpiTabs));
    EXPECT_EQ(set2->FindValue("rvpiFirstIndent"), -1); // belongs to the other half
    // The mask covers exactly the second range of paragraph properties.
    EXPECT_EQ(set2->SetMask(), RVParaInfoProperties2Range.Mask());

    const PropertyInfo* border = p.FindProperty("Border");
    // The nested Border is returned for writing in place, so a change through it shows in
    // p.Border.
    Persistent* b = border->ObjectForWrite(p);
    b->FindProperty("Width")->SetOrdinal(*b, 4);
    EXPECT_EQ(p.Border.Width, 4);

    const PropertyInfo* tabs = p.FindProperty("Tabs");
    RvCollection* c = tabs->CollectionForWrite(p);
    Persistent& t1 = c->AddPersistent();
    t1.FindProperty("Position")->SetOrdinal(t1, 90);
    Persistent& t2 = c->AddPersistent();
    t2.FindProperty("Position")->SetOrdinal(t2, 30);
    // Tabs added at 90 and then 30 read back as 30, 90: the collection keeps tabs sorted by
    // position.
    EXPECT_EQ(p.Tabs[0].Position(), 30);
    EXPECT_EQ(p.Tabs[1].Position(), 90);
}

TEST(PropertyTables, TemplateRecordsIgnoreTableFields)
{
    TRVStyleTemplate t;
    Persistent& text = *t.FindProperty("TextStyle")->ObjectForWrite(t);
    const PropertyInfo* name = text.FindProperty("StyleName");
    ASSERT_NE(name, nullptr);
    name->SetString(text, u"ignored");
    // StyleName set through a template's text style is dropped: the field keeps "Font Style" and
    // is not stored, while Size is taken.
    EXPECT_EQ(t.TextStyle.StyleName, u"Font Style");
    EXPECT_FALSE(name->Stored(text));
    text.FindProperty("Size")->SetOrdinal(text, 16);
    EXPECT_EQ(t.TextStyle.Size, 16);
}

} // namespace
} // namespace vellum
