// Table records: reading what the writer wrote, whole and as parts, hex and binary.
#include <gtest/gtest.h>

#include "tests/vellum/rvf/printable_bytes.h"
#include "tests/core/table_test_util.h"

namespace vellum {
namespace {

using table_test::ReadBack;
using table_test::TableAt;
using table_test::TableDoc;

TEST(TableRvf, SmokeRoundTrip)
{
    for (bool binary : {false, true}) {
        TableDoc d(binary ? wenlocke::kSnapshotRvfOptions : wenlocke::kSnapshotRvfOptions & ~(1u << rvfoSaveBinary));
        d.AddText("before");
        TRVTableItemInfo& table = d.AddTable(2, 2, {"a", "b", "c", "d"});
        ASSERT_TRUE(table.SpanCells(0, 0, 2, 1));
        const std::string bytes = d.Write();
        ASSERT_TRUE(d.ok);
        bool ok = false;
        auto back = ReadBack(bytes, d, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(back->Dump(), d.Dump()) << vellum::testing::Printable(bytes);
    }
}

} // namespace
} // namespace vellum
