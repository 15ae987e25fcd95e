// Opening a snapshot without a window reads it and numbers its lists, as the view does; a file
// cut short keeps, numbered, what was read before the cut, and a missing file leaves the
// document empty.
#include "core/snapshot_document.h"

#include "platform/files.h"
#include "vellum/document/marker_item_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wenlocke {
namespace {

// The sample's list snapshot: eight markers of five lists before item 20, then more.
const std::string kListSnapshot = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/2001/20240315093000.txt";

// The texts of the markers among the first COUNT items, in item order.
std::vector<std::string> MarkerTexts(const SnapshotDocument& doc, int32_t count)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < count && i < doc.Data.CountItems(); ++i)
        if (const auto* marker = dynamic_cast<const vellum::TRVMarkerItemInfo*>(doc.Data.ItemAt(i)))
            texts.push_back(marker->MarkerText);
    return texts;
}

TEST(SnapshotDocument, OpenSnapshotReadsAndNumbers)
{
    const std::vector<std::string> firstMarkers = {"1.", "1.1", "1.2", "a)", "b)", "i.", "ii.", "2."};

    SnapshotDocument whole;
    EXPECT_TRUE(OpenSnapshot(whole, kListSnapshot));
    EXPECT_EQ(whole.Data.CountItems(), 45);
    EXPECT_EQ(MarkerTexts(whole, 20), firstMarkers);

    // Cut inside the record after item 19.
    SnapshotDocument cut;
    vellum::TRVMemoryStream stream(platform::ReadWholeFile(kListSnapshot).substr(0, 3700));
    EXPECT_FALSE(OpenSnapshot(cut, stream));
    EXPECT_EQ(cut.Data.CountItems(), 20);
    EXPECT_EQ(MarkerTexts(cut, 20), firstMarkers);

    SnapshotDocument missing;
    EXPECT_FALSE(OpenSnapshot(missing, kListSnapshot + ".missing"));
    EXPECT_EQ(missing.Data.CountItems(), 0);
}

} // namespace
} // namespace wenlocke
