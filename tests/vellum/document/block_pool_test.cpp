// The pool that text items take their memory from: distinct blocks, reuse of freed ones, and
// blocks that outlive the thread that freed them. Each test has a block size of its own, so that
// no other user of a pool changes what it sees.
#include "vellum/document/block_pool.h"
#include "vellum/document/custom_item_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace vellum {
namespace {

template <typename Pool>
std::vector<void*> AllocateBlocks(size_t count)
{
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i)
        blocks.push_back(Pool::Allocate());
    return blocks;
}

template <typename Pool>
void ReleaseBlocks(const std::vector<void*>& blocks)
{
    for (void* block : blocks)
        Pool::Release(block);
}

// More than a slab's worth: every block its own, aligned for the objects put in it, and all of
// its bytes writable without touching another block.
TEST(BlockPool, BlocksAreDistinctAlignedAndWhole)
{
    using Pool = BlockPool<40>;
    const std::vector<void*> blocks = AllocateBlocks<Pool>(Pool::kBlocksPerSlab * 2 + 7);
    std::set<uintptr_t> starts;
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::memset(blocks[i], int(i & 0xFF), 40);
        starts.insert(reinterpret_cast<uintptr_t>(blocks[i]));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % alignof(void*), 0u);
    }
    EXPECT_EQ(starts.size(), blocks.size());
    uintptr_t previous = 0;
    for (uintptr_t start : starts) {
        EXPECT_TRUE(previous == 0 || start - previous >= 40);
        previous = start;
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[39], i & 0xFF) << i;
    ReleaseBlocks<Pool>(blocks);
}

TEST(BlockPool, FreedBlocksServeTheNextAllocations)
{
    if constexpr (!kPooledBlocks)
        GTEST_SKIP() << "sanitizer builds use ordinary heap blocks";
    using Pool = BlockPool<64>;
    const std::vector<void*> first = AllocateBlocks<Pool>(1000);
    ReleaseBlocks<Pool>(first);
    const std::vector<void*> second = AllocateBlocks<Pool>(1000);
    const std::set<void*> freed(first.begin(), first.end());
    for (void* block : second)
        EXPECT_TRUE(freed.count(block)) << block;
    ReleaseBlocks<Pool>(second);
}

// Blocks made on one thread and freed on another; that thread ends, and a third one is served
// from what it handed over rather than from a new slab.
TEST(BlockPool, AnEndingThreadHandsItsBlocksOver)
{
    if constexpr (!kPooledBlocks)
        GTEST_SKIP() << "sanitizer builds use ordinary heap blocks";
    using Pool = BlockPool<72>;
    const std::vector<void*> made = AllocateBlocks<Pool>(300);
    std::thread([&] { ReleaseBlocks<Pool>(made); }).join();
    std::vector<void*> reused;
    std::thread([&] { reused = AllocateBlocks<Pool>(300); }).join();
    const std::set<void*> handed(made.begin(), made.end());
    for (void* block : reused)
        EXPECT_TRUE(handed.count(block)) << block;
    ReleaseBlocks<Pool>(reused);
}

// Text items come from the pool, and a class made from them with fields of its own does not.
class WiderTextItem : public TRVTextItemInfo {
public:
    using TRVTextItemInfo::TRVTextItemInfo;
    char extra[40] = {};
};

TEST(BlockPool, TextItemsAndWiderClassesFreeCleanly)
{
    std::vector<std::unique_ptr<TCustomRVItemInfo>> items;
    for (int i = 0; i < 5000; ++i) {
        if (i % 3 == 0)
            items.push_back(std::make_unique<WiderTextItem>(nullptr));
        else
            items.push_back(std::make_unique<TRVTextItemInfo>(nullptr));
        items.back()->StyleNo = i;
    }
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ(items[size_t(i)]->StyleNo, i);
    items.clear();
    auto again = std::make_unique<TRVTextItemInfo>(nullptr);
    EXPECT_EQ(again->StyleNo, 0);
}

} // namespace
} // namespace vellum
