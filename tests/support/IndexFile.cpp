#include "support/IndexFile.h"

#include "support/TempDir.h"

namespace sumire::test {

std::vector<IndexRecord> readIndex(const std::string& path)
{
    const Bytes bytes = readFile(path);
    std::vector<IndexRecord> records(bytes.size() / IndexRecord::kSize);
    IndexRecord::decode(bytes, records);
    return records;
}

} // namespace sumire::test
