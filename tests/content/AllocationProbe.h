#pragma once

#include <cstddef>

namespace sumire::test {

// Records the largest single operator new request made while it lives (this test program replaces the
// global operator new to feed it).
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t largest() const;
};

} // namespace sumire::test
