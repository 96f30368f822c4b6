#pragma once

#include "book/IndexRecord.h"

#include <string>
#include <vector>

namespace sumire::test {

// The records of the index file at `path`.
std::vector<IndexRecord> readIndex(const std::string& path);

} // namespace sumire::test
