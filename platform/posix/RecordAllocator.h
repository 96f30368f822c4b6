#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/mman.h>

namespace sumire {

// An allocator for large arrays of trivial records read straight from a file. New elements are left
// uninitialised, since the file's bytes are about to overwrite them; and an array of a megabyte or more
// goes on huge pages where the system offers them, so that reading into it takes a fault per 2 MiB
// instead of one per 4 KiB.
template <typename T> class RecordAllocator {
public:
    using value_type = T;

    RecordAllocator() = default;
    template <typename U> RecordAllocator(const RecordAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        void* memory = nullptr;
        if (bytes >= kLarge) {
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            memory = std::aligned_alloc(kHugePage, rounded);
            if (memory) {
                // Only advice: without huge pages the array works the same.
                ::madvise(memory, rounded, MADV_HUGEPAGE);
            }
        } else {
            memory = std::malloc(bytes == 0 ? 1 : bytes);
        }
        if (!memory) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }

    template <typename U> void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args> void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const RecordAllocator<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static constexpr std::size_t kLarge = std::size_t{1} << 20;
};

} // namespace sumire
