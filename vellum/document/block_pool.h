// Memory for objects a document holds by the hundred thousand (text items): blocks of one size
// cut from 64 KB slabs, each thread keeping its own list of free blocks, so that making and
// freeing one costs a few instructions and no heap header. Slabs are never given back; the blocks
// of a closed document serve the next one. A thread that ends hands its free blocks, and what is
// left of its slab, to the threads that go on. Built with AddressSanitizer every block is an
// ordinary heap block, so that the sanitizer still sees each object's lifetime.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <utility>

namespace vellum {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooledBlocks = false;
#else
inline constexpr bool kPooledBlocks = true;
#endif
#else
inline constexpr bool kPooledBlocks = true;
#endif

template <size_t BlockSize>
class BlockPool {
    static_assert(BlockSize >= sizeof(void*) && BlockSize % alignof(void*) == 0,
                  "a free block holds the link to the next one");

public:
    static constexpr size_t kSlabBytes = 64 * 1024;
    static constexpr size_t kBlocksPerSlab = kSlabBytes / BlockSize;

    static void* Allocate()
    {
        if constexpr (!kPooledBlocks)
            return ::operator new(BlockSize);
        ThreadBlocks& own = s_own;
        if (own.free) {
            FreeBlock* block = own.free;
            own.free = block->next;
            return block;
        }
        if (own.left == 0)
            return AllocateSlow();
        void* block = own.next;
        own.next += BlockSize;
        --own.left;
        return block;
    }

    // BLOCK came from Allocate, on this thread or another.
    static void Release(void* block) noexcept
    {
        if constexpr (!kPooledBlocks) {
            ::operator delete(block, BlockSize);
            return;
        }
        ThreadBlocks& own = s_own;
        if (own.retired) {
            std::lock_guard lock(s_lock);
            s_handedOver = new (block) FreeBlock{s_handedOver};
            return;
        }
        // A thread that only frees hands its list over at its end too.
        if (!own.free)
            s_handOver.armed = true;
        own.free = new (block) FreeBlock{own.free};
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // Trivial, so that the common paths reach it without a guard for its construction.
    struct ThreadBlocks {
        FreeBlock* free = nullptr;
        char* next = nullptr; // the unused part of the thread's newest slab
        size_t left = 0;      // blocks in that part
        bool retired = false; // the thread is ending: blocks come from and go to the shared list
    };
    // Made when the thread first takes a slab or starts a free list; its end hands the thread's
    // blocks over.
    struct HandOver {
        bool armed = false;
        ~HandOver()
        {
            ThreadBlocks& own = s_own;
            while (own.left > 0) {
                own.free = new (own.next) FreeBlock{own.free};
                own.next += BlockSize;
                --own.left;
            }
            std::lock_guard lock(s_lock);
            while (FreeBlock* block = own.free) {
                own.free = block->next;
                block->next = s_handedOver;
                s_handedOver = block;
            }
            own.retired = true;
        }
    };

    static void* AllocateSlow()
    {
        ThreadBlocks& own = s_own;
        {
            // Blocks of ended threads come first, all at once.
            std::lock_guard lock(s_lock);
            if (s_handedOver && !own.retired) {
                own.free = std::exchange(s_handedOver, nullptr);
                FreeBlock* block = own.free;
                own.free = block->next;
                return block;
            }
            if (s_handedOver) {
                FreeBlock* block = s_handedOver;
                s_handedOver = block->next;
                return block;
            }
        }
        if (own.retired)
            return ::operator new(BlockSize);
        s_handOver.armed = true;
        own.next = static_cast<char*>(::operator new(kSlabBytes));
        own.left = kBlocksPerSlab;
        void* block = own.next;
        own.next += BlockSize;
        --own.left;
        return block;
    }

    static constinit inline thread_local ThreadBlocks s_own{};
    static inline thread_local HandOver s_handOver;
    static constinit inline std::mutex s_lock{};
    static constinit inline FreeBlock* s_handedOver = nullptr;
};

} // namespace vellum
