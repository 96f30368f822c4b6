/*
 * Walks through each data file in the order the index gives and compares where a segment starts
 * with where the one before ended. The offsets come from the index records and the sizes from the
 * length words in the files, so the two sources check each other. run() collects the problems of
 * all files, and checkFile() moves on after a fault instead of stopping.
 */
#include "cli/LayoutCheck.h"

#include "book/CompanionPaths.h"
#include "book/ReadAhead.h"
#include "cli/SystemMessage.h"
#include "platform/posix/File.h"

namespace sumire::cli {

namespace {

// Indexed by DataFile, so the order has to follow that enum.
const char* const kFileNames[] = {"問題ファイル (.Q_A)", "画像ファイル (.FIG)", "音声ファイル (.SND)",
                                  "追加データファイル (.ETC)"};

// Images and sounds carry a format word after the length word.
std::uint64_t headerSize(DataFile kind)
{
    return kind == DataFile::Images || kind == DataFile::Sounds ? 8 : 4;
}

// One data file, whose length words are read at given positions, in turn.
class SegmentSizes {
public:
    SegmentSizes(const std::string& path, DataFile kind) : m_file(path, File::Mode::Read), m_kind(kind)
    {
        m_length = m_file.length();
    }

    std::uint64_t length() const { return m_length; }

    // The size of the segment at `offset`, header included; 0 when its header does not fit in the file.
    std::uint64_t sizeAt(std::uint64_t offset)
    {
        if (offset + headerSize(m_kind) > m_length) {
            return 0;
        }
        const ReadAhead::Fetched fetched = m_reader.read(m_file, m_length, offset, 4);
        const auto word = fetched.bytes();
        // The length word is little-endian: bytes 10 01 00 00 give 0x110, or 272, and with a
        // 4-byte header the segment takes 276 bytes. The top byte is widened before the shift,
        // because in int it could reach the sign bit.
        const std::uint64_t payload = word[0] | word[1] << 8 | word[2] << 16 | std::uint64_t{word[3]} << 24;
        return headerSize(m_kind) + payload;
    }

private:
    File m_file;
    ReadAhead m_reader;
    DataFile m_kind;
    std::uint64_t m_length = 0;
};

} // namespace

// Only a view of the records is kept, so they must outlive the check; the path is copied.
LayoutCheck::LayoutCheck(std::span<const IndexRecord> records, const std::string& indexPath)
    : m_records(records), m_indexPath(indexPath)
{
}

std::vector<LayoutCheck::Problem> LayoutCheck::run()
{
    m_problems.clear();
    const auto paths = companionPaths(m_indexPath);
    for (const DataFile kind : kDataFiles) {
        const std::string& path = paths[static_cast<std::size_t>(kind)];
        try {
            // The failure is caught per file, so one that cannot be read does not keep the others
            // from being checked.
            checkFile(kind, path);
        } catch (const File::Failure& failure) {
            m_problems.push_back({0, std::string(kFileNames[static_cast<std::size_t>(kind)]) + " " + path + " を" +
                                         SystemMessage::reading(failure.error)});
        }
    }
    return m_problems;
}

void LayoutCheck::checkFile(DataFile kind, const std::string& path)
{
    struct Segment {
        std::int32_t number;
        const char* side;
        std::uint64_t offset;
    };
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const auto number = static_cast<std::int32_t>(i + 1);
        segments.push_back({number, "問題側", m_records[i].questionOffset(kind)});
        segments.push_back({number, "答え側", m_records[i].answerOffset(kind)});
    }

    const std::string file = kFileNames[static_cast<std::size_t>(kind)];
    SegmentSizes sizes(path, kind);
    // Where the next segment should start: the end of the one before.
    std::uint64_t expected = 0;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const Segment& segment = segments[k];
        const std::string part = file + "の" + segment.side + "の部分";
        if (segment.offset != expected) {
            m_problems.push_back({segment.number, part + "が位置 " + std::to_string(segment.offset) +
                                                      " から始まっています (前の部分の終わりは " +
                                                      std::to_string(expected) + ")。"});
        }
        const std::uint64_t size = sizes.sizeAt(segment.offset);
        if (size == 0 || segment.offset + size > sizes.length()) {
            m_problems.push_back({segment.number, part + "がファイルの終わり (" + std::to_string(sizes.length()) +
                                                      ") を越えています。"});
            // Its end is unknown: go on from where the index puts the next one, so one fault is told once.
            expected = k + 1 < segments.size() ? segments[k + 1].offset : sizes.length();
        } else {
            // The next start is counted from this segment's actual offset, not from the old
            // expectation. If one segment ends at 20 and the next starts at 24, the gap is told
            // once and the walk goes on from 24.
            expected = segment.offset + size;
        }
    }
    // After an overrun in the last segment, expected equals the length, so nothing is told twice
    // here. Without records expected is 0, and a file that is not empty is reported with number 0.
    if (expected != sizes.length()) {
        const std::int32_t last = segments.empty() ? 0 : segments.back().number;
        m_problems.push_back({last, file + "の最後の部分が位置 " + std::to_string(expected) +
                                        " で終わり、ファイルの終わり (" + std::to_string(sizes.length()) +
                                        ") と合いません。"});
    }
}

} // namespace sumire::cli
