/*
 * Hands out zeroed heap blocks whose handle points at a header in front of the caller's bytes, so
 * the size, the lock count and the data go with one free.
 */
#include "platform/posix/LocalMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// One malloc holds the bookkeeping and, aligned behind it, the caller's bytes.
struct SumireLocalBlock {
    std::size_t size;
    unsigned locks;
    alignas(std::max_align_t) unsigned char data[1];
};

extern "C" {

SumireLocalHandle sumireLocalAlloc(size_t size)
{
    // A size that would wrap round once the header is added is refused here; calloc would
    // otherwise see only a tiny total.
    constexpr std::size_t overhead = offsetof(SumireLocalBlock, data);
    if (size > SIZE_MAX - overhead) {
        return nullptr;
    }
    // A request for 0 bytes still gets one byte of data, while sumireLocalSize reports 0.
    auto* block = static_cast<SumireLocalBlock*>(std::calloc(1, overhead + (size > 0 ? size : 1)));
    if (block) {
        block->size = size;
    }
    return block;
}

void* sumireLocalLock(SumireLocalHandle block)
{
    if (!block) {
        return nullptr;
    }
    ++block->locks;
    return block->data;
}

void sumireLocalUnlock(SumireLocalHandle block)
{
    if (block && block->locks > 0) {
        --block->locks;
    }
}

size_t sumireLocalSize(SumireLocalHandle block)
{
    return block ? block->size : 0;
}

void sumireLocalFree(SumireLocalHandle block)
{
    std::free(block);
}

} // extern "C"
