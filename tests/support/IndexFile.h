#pragma once

#include "book/IndexRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sumire::test {

// The records of the index file at `path`.
std::vector<IndexRecord> readIndex(const std::string& path);

// A record with these counts and nothing else.
IndexRecord counts(std::uint32_t right, std::uint32_t asked);

// The counts of every question of the index file at `path`, summed.
struct CountTotals {
    std::uint32_t right = 0;
    std::uint32_t asked = 0;
};
CountTotals countTotals(const std::string& path);

} // namespace sumire::test
