// After the start-up registration (start_up.cpp) every item kind has the entries of each layer
// that does something for it, so that no lookup depends on which layer ran first or on which
// thread.
#include "vellum/table/item_kinds.h"

#include "vellum/document/item_kind_hooks.h"
#include "vellum/document/item_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vellum {
namespace {

struct KindEntries {
    int32_t styleNo;
    bool measure;
    bool paint;
    bool paintFullWidth;
    bool writeRtf;
    bool addRtfColors;
};

// Which entries each kind has; a kind measures as its class does unless it has a measure.
const KindEntries kKinds[] = {
    // styleNo          measure paint  fullWidth rtf   rtfColors
    {rvsBreak,          false, false, true,  true,  false},
    {rvsPicture,        false, true,  false, true,  false},
    {rvsHotspot,        false, true,  false, true,  false},
    {rvsComponent,      false, true,  false, true,  false},
    {rvsBullet,         false, true,  false, true,  false},
    {rvsHotPicture,     false, true,  false, true,  false},
    {rvsListMarker,     true,  true,  false, true,  false},
    {rvsTab,            false, true,  false, true,  false},
    {rvsTable,          false, false, true,  true,  true},
    {rvsLabel,          false, true,  false, true,  false},
    {rvsSequence,       false, true,  false, true,  false},
    {rvsFootnote,       false, true,  false, true,  false},
    {rvsEndnote,        false, true,  false, true,  false},
    {rvsNoteReference,  false, true,  false, true,  false},
};

void ExpectEntries(const KindEntries& kind)
{
    SCOPED_TRACE("StyleNo " + std::to_string(kind.styleNo));
    const ItemKindHooks* hooks = FindItemKindHooks(kind.styleNo);
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->measure != nullptr, kind.measure);
    EXPECT_EQ(hooks->paint != nullptr, kind.paint);
    EXPECT_EQ(hooks->paintFullWidth != nullptr, kind.paintFullWidth);
    EXPECT_EQ(hooks->writeRtf != nullptr, kind.writeRtf);
    EXPECT_EQ(hooks->addRtfColors != nullptr, kind.addRtfColors);
}

TEST(ItemKinds, EveryKindHasTheEntriesOfEveryLayer)
{
    for (const KindEntries& kind : kKinds)
        ExpectEntries(kind);
}

// A kind the reader can make but the table above does not list has had no decision made about
// how it measures, paints and writes RTF.
TEST(ItemKinds, EveryKindTheReaderMakesIsListed)
{
    std::set<int32_t> listed;
    for (const KindEntries& kind : kKinds)
        listed.insert(kind.styleNo);
    for (int32_t styleNo = -300; styleNo < 0; ++styleNo) {
        if (CreateItemByStyleNo(nullptr, styleNo))
            EXPECT_TRUE(listed.count(styleNo)) << "StyleNo " << styleNo << " has no row";
    }
}

} // namespace
} // namespace vellum
