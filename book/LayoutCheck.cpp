#include "book/LayoutCheck.h"

#include "book/ReadAhead.h"

namespace sumire {

namespace {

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
    SegmentSizes(File& file, std::uint64_t length, DataFile kind) : m_file(file), m_length(length), m_kind(kind) {}

    // The size of the segment at `offset`, header included; 0 when its header does not fit in the file.
    std::uint64_t sizeAt(std::uint64_t offset)
    {
        if (offset + headerSize(m_kind) > m_length) {
            return 0;
        }
        const ReadAhead::Fetched fetched = m_reader.read(m_file, m_length, offset, 4);
        const auto word = fetched.bytes();
        const std::uint64_t payload = word[0] | word[1] << 8 | word[2] << 16 | std::uint64_t{word[3]} << 24;
        return headerSize(m_kind) + payload;
    }

private:
    File& m_file;
    ReadAhead m_reader;
    std::uint64_t m_length;
    DataFile m_kind;
};

} // namespace

LayoutCheck::LayoutCheck(std::span<const IndexRecord> records) : m_records(records) {}

const char* LayoutCheck::fileName(DataFile kind)
{
    return kFileNames[static_cast<std::size_t>(kind)];
}

std::uint32_t LayoutCheck::segmentOffset(DataFile kind, std::size_t k) const
{
    const IndexRecord& record = m_records[k / 2];
    return k % 2 == 0 ? record.questionOffset(kind) : record.answerOffset(kind);
}

void LayoutCheck::checkFile(DataFile kind, File& file, std::uint64_t length, std::int32_t first)
{
    const std::string name = fileName(kind);
    SegmentSizes sizes(file, length, kind);
    const std::size_t segments = 2 * m_records.size();
    const std::size_t start = first > 0 ? 2 * static_cast<std::size_t>(first) - 1 : 0;
    // Where the next segment should start: the end of the one before.
    std::uint64_t expected = start > 0 ? segmentOffset(kind, start) : 0;
    for (std::size_t k = start; k < segments; ++k) {
        const auto number = static_cast<std::int32_t>(k / 2 + 1);
        const std::uint64_t offset = segmentOffset(kind, k);
        // Named only for a problem: a whole book is checked segment by segment, nearly always without one.
        const auto part = [&] { return name + "の" + (k % 2 == 0 ? "問題側" : "答え側") + "の部分"; };
        if (offset != expected) {
            m_problems.push_back({number, part() + "が位置 " + std::to_string(offset) +
                                              " から始まっています (前の部分の終わりは " + std::to_string(expected) +
                                              ")。"});
        }
        const std::uint64_t size = sizes.sizeAt(offset);
        if (size == 0 || offset + size > length) {
            m_problems.push_back(
                {number, part() + "がファイルの終わり (" + std::to_string(length) + ") を越えています。"});
            // Its end is unknown: go on from where the index puts the next one, so one fault is told once.
            expected = k + 1 < segments ? segmentOffset(kind, k + 1) : length;
        } else {
            expected = offset + size;
        }
    }
    if (expected != length) {
        m_problems.push_back({static_cast<std::int32_t>(m_records.size()),
                              name + "の最後の部分が位置 " + std::to_string(expected) +
                                  " で終わり、ファイルの終わり (" + std::to_string(length) + ") と合いません。"});
    }
}

} // namespace sumire
