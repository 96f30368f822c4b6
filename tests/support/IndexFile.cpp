/*
 * Reads index files back into records so that tests can compare them or sum their counts;
 * countTotals works on what readIndex decodes.
 */
#include "support/IndexFile.h"

#include "support/TempDir.h"

namespace sumire::test {

// The vector is sized first, as decode fills existing records. A missing or empty file gives none.
std::vector<IndexRecord> readIndex(const std::string& path)
{
    const Bytes bytes = readFile(path);
    std::vector<IndexRecord> records(bytes.size() / IndexRecord::kSize);
    IndexRecord::decode(bytes, records);
    return records;
}

IndexRecord counts(std::uint32_t right, std::uint32_t asked)
{
    IndexRecord record{};
    record.rightCount = right;
    record.askedCount = asked;
    return record;
}

CountTotals countTotals(const std::string& path)
{
    CountTotals totals;
    for (const IndexRecord& record : readIndex(path)) {
        totals.right += record.rightCount;
        totals.asked += record.askedCount;
    }
    return totals;
}

} // namespace sumire::test
