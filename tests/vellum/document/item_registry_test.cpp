// Creating items by style number and registering item classes.
#include <gtest/gtest.h>

#include <typeinfo>

#include "document_test_util.h"
#include "vellum/document/break_item_info.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/seq_item_info.h"

namespace vellum::testing {
namespace {

// Each style number in the table goes to CreateItemByStyleNo with no owning data, and the test
// checks both the dynamic class of the result and that the new item carries the style number it
// was asked for.
TEST(ItemRegistry, CreatesTheClassOfEachStyleNumber)
{
    struct Case {
        int32_t styleNo;
        // A null type marks a number for which the factory must answer null: the checkpoint,
        // background, version info and document property numbers, as well as negative numbers with
        // nothing registered and INT32_MIN.
        const std::type_info* type; // null: no item
    };
    const Case cases[] = {
        {0, &typeid(TRVTextItemInfo)},
        {rvsDefStyle, &typeid(TRVTextItemInfo)},
        {rvsBreak, &typeid(TRVBreakItemInfo)},
        {rvsCheckpoint, nullptr},
        {rvsPicture, &typeid(TRVGraphicItemInfo)},
        {rvsHotspot, &typeid(TRVHotspotItemInfo)},
        {rvsComponent, &typeid(TRVControlItemInfo)},
        {rvsBullet, &typeid(TRVBulletItemInfo)},
        {rvsBack, nullptr},
        {rvsVersionInfo, nullptr},
        {rvsDocProperty, nullptr},
        {rvsHotPicture, &typeid(TRVHotGraphicItemInfo)},
        {rvsListMarker, &typeid(TRVMarkerItemInfo)},
        {rvsTab, &typeid(TRVTabItemInfo)},
        {rvsLabel, &typeid(TRVLabelItemInfo)},
        {-201, nullptr},
        {rvsSequence, &typeid(TRVSeqItemInfo)},
        {rvsFootnote, &typeid(TRVFootnoteItemInfo)},
        {rvsEndnote, &typeid(TRVEndnoteItemInfo)},
        {rvsNoteReference, &typeid(TRVNoteReferenceItemInfo)},
        {-77, nullptr},
        {INT32_MIN, nullptr},
    };
    for (const Case& c : cases) {
        auto item = CreateItemByStyleNo(nullptr, c.styleNo);
        if (!c.type) {
            EXPECT_EQ(item, nullptr) << c.styleNo;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.styleNo;
        // typeid on the unique_ptr would name the pointer type, so the item is bound to a
        // reference first; typeid of a polymorphic reference reports the most-derived class.
        const TCustomRVItemInfo& made = *item;
        EXPECT_EQ(typeid(made), *c.type) << c.styleNo;
        EXPECT_EQ(item->StyleNo, c.styleNo);
    }
}

// TestItemA overrides NewSameClass, so a copy made through the base interface comes back as a
// TestItemA rather than as the plain rect item.
class TestItemA : public TRVRectItemInfo {
public:
    using TRVRectItemInfo::TRVRectItemInfo;
    std::unique_ptr<TCustomRVItemInfo> NewSameClass(TCustomRVData* rvData) const override
    {
        return std::make_unique<TestItemA>(rvData);
    }
};

// TestItemB behaves exactly like TestItemA but is a different class, which lets a row try to put a
// second class on a number TestItemA already holds.
class TestItemB : public TestItemA {
public:
    using TestItemA::TestItemA;
};

// The rows run in order against one shared registry, so each row sees what the rows before it
// left; moving a row changes what it tests.
TEST(ItemRegistry, RegistrationRules)
{
    struct Case {
        int32_t styleNo;
        ItemInfoClass itemClass;
        bool accepted;
    };
    // Registering the identical pair again is accepted, and so is rvsLabel with the class it
    // already has. A different class on a taken number is refused, and so are built-in numbers
    // given a foreign class (label, document property, break, 0) and a null class.
    const Case cases[] = {
        {-300, &CreateItemOfClass<TestItemA>, true},
        {-300, &CreateItemOfClass<TestItemA>, true}, // the same pair again does nothing
        {-300, &CreateItemOfClass<TestItemB>, false},
        {rvsLabel, &CreateItemOfClass<TRVLabelItemInfo>, true},
        {rvsLabel, &CreateItemOfClass<TestItemA>, false},
        {rvsDocProperty, &CreateItemOfClass<TestItemA>, false},
        {rvsBreak, &CreateItemOfClass<TestItemA>, false},
        {0, &CreateItemOfClass<TestItemA>, false},
        {-301, nullptr, false},
    };
    for (const Case& c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(RegisterVellumItemClass(c.styleNo, c.itemClass)) << c.styleNo;
            continue;
        }
        // Every refused row must throw EVellumError with this one message, even the null-class
        // row, whose message still speaks of a registered StyleNo.
        try {
            RegisterVellumItemClass(c.styleNo, c.itemClass);
            ADD_FAILURE() << "accepted " << c.styleNo;
        } catch (const EVellumError& e) {
            EXPECT_STREQ(e.what(),
                         "Can't register Vellum item type - this StyleNo is already registered");
        }
    }
    // After the refused attempts, -300 still makes a TestItemA and rvsLabel still makes the stock
    // label class, so a failed registration leaves the earlier entry in place.
    auto item = CreateItemByStyleNo(nullptr, -300);
    ASSERT_NE(item, nullptr);
    const TCustomRVItemInfo& made = *item;
    EXPECT_EQ(typeid(made), typeid(TestItemA));
    EXPECT_EQ(item->StyleNo, -300);
    const auto label = CreateItemByStyleNo(nullptr, rvsLabel);
    ASSERT_NE(label, nullptr);
    const TCustomRVItemInfo& labelItem = *label;
    EXPECT_EQ(typeid(labelItem), typeid(TRVLabelItemInfo));
}

} // namespace
} // namespace vellum::testing
