/*
 * Replaces the unaligned forms of the global operator new, so that their requests pass through one
 * function which, while a probe lives, keeps the greatest size asked for. The record is shared by
 * the whole program, so probes must not overlap: a second one would clear the first one's figure
 * and end its recording.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_probing{false};
std::atomic<std::size_t> g_largest{0};

void* allocate(std::size_t size) noexcept
{
    if (g_probing.load()) {
        std::size_t seen = g_largest.load();
        // A failed exchange reloads `seen`: if 200 is to replace 100 but another thread has stored
        // 300, the loop ends and 300 stays.
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like a failure.
    return std::malloc(size > 0 ? size : 1);
}

void* allocateOrThrow(std::size_t size)
{
    if (void* memory = allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

// The whole unaligned family is replaced, so that every pair of new and delete meets in malloc and free.
void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace sumire::test {

AllocationProbe::AllocationProbe()
{
    // Cleared before recording starts, so no recorded request is wiped.
    g_largest = 0;
    g_probing = true;
}

AllocationProbe::~AllocationProbe()
{
    g_probing = false;
}

std::size_t AllocationProbe::largest() const
{
    return g_largest.load();
}

} // namespace sumire::test
