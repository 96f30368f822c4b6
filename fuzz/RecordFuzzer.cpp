#include "FuzzFile.h"
#include "book/IndexRecord.h"
#include "learning/BookFigures.h"
#include "learning/LearningRecord.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewScheduler.h"
#include "learning/ScheduleFigures.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace sumire;

// What the reading commands read of one book: every answer, as history lists them, and the figures, as stats
// and the statistics window make them, over a book of four questions whose digests are 0 to 3.
void readAsTheCommandsDo(LearningRecord& record, const std::string& key)
{
    try {
        record.forEachAnswer(key, [](const RecordedAnswer&) {});
    } catch (const LearningRecord::Error&) {
    }
    const std::vector<IndexRecord> records(4);
    RecordMatcher matcher(4, [](std::int32_t index) { return std::uint64_t(index); });
    try {
        BookFigures::of(records, matcher, record, key, 20000);
    } catch (const LearningRecord::Error&) {
    }
    try {
        ScheduleFigures::read(matcher, record, key, ReviewScheduler(), std::int64_t{20000} * 86400);
    } catch (const LearningRecord::Error&) {
    }
}

std::string contentOf(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            bytes.append(buffer, got);
        }
        std::fclose(file);
    }
    return bytes;
}

} // namespace

// A damaged record, or another program's database, where the learning record should be: read as the reading
// commands read it, for the books "a.IDX" and "G/b.IDX". Reading never changes the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::FuzzFile::instance().directory() + "/" + LearningRecord::kFileName;
    // What SQLite made beside the last input would be read with this one.
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            return 0;
        }
        if (size > 0) {
            std::fwrite(data, 1, size, file);
        }
        std::fclose(file);
    }
    {
        LearningRecord record(path);
        readAsTheCommandsDo(record, "a.IDX");
        readAsTheCommandsDo(record, "G/b.IDX");
    }
    if (contentOf(path) != std::string(reinterpret_cast<const char*>(data), size)) {
        __builtin_trap();
    }
    return 0;
}
