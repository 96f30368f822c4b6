/*
 * Converts index records to and from their file bytes and finds a record's offsets by data file,
 * all through one table of member pointers, so the table's order sets both the byte layout and the
 * lookup.
 */
#include "book/IndexRecord.h"

namespace sumire {

namespace {

// The fields in file order; the offsets of data file f are at 2 + 2f (question side) and 3 + 2f (answer side).
constexpr std::uint32_t IndexRecord::*kFields[] = {
    &IndexRecord::rightCount,     &IndexRecord::askedCount,   &IndexRecord::questionText,  &IndexRecord::answerText,
    &IndexRecord::questionImage,  &IndexRecord::answerImage,  &IndexRecord::questionSound, &IndexRecord::answerSound,
    &IndexRecord::questionSupple, &IndexRecord::answerSupple,
};
// Ten fields of 4 bytes make the 40 that both loops advance per record.
static_assert(std::size(kFields) * 4 == IndexRecord::kSize);

constexpr std::size_t questionField(DataFile file)
{
    // Sounds has value 2, giving 2 + 2 * 2 = 6, questionSound; the answer side is the next entry,
    // 7.
    return 2 + 2 * static_cast<std::size_t>(file);
}

} // namespace

std::uint32_t& IndexRecord::questionOffset(DataFile file)
{
    return this->*kFields[questionField(file)];
}

std::uint32_t IndexRecord::questionOffset(DataFile file) const
{
    return this->*kFields[questionField(file)];
}

std::uint32_t& IndexRecord::answerOffset(DataFile file)
{
    return this->*kFields[questionField(file) + 1];
}

std::uint32_t IndexRecord::answerOffset(DataFile file) const
{
    return this->*kFields[questionField(file) + 1];
}

void IndexRecord::encode(std::span<const IndexRecord> records, std::span<std::uint8_t> bytes)
{
    // Only the record count bounds the loop, so `bytes` must already have the matching size.
    std::uint8_t* out = bytes.data();
    for (const IndexRecord& record : records) {
        for (auto field : kFields) {
            const std::uint32_t value = record.*field;
            // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
            for (int shift = 0; shift < 32; shift += 8) {
                *out++ = static_cast<std::uint8_t>(value >> shift);
            }
        }
    }
}

void IndexRecord::decode(std::span<const std::uint8_t> bytes, std::span<IndexRecord> records)
{
    const std::uint8_t* in = bytes.data();
    for (IndexRecord& record : records) {
        for (auto field : kFields) {
            std::uint32_t value = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Widened before the shift, since a byte from 0x80 up, promoted to int, would
                // reach the sign bit at shift 24.
                value |= std::uint32_t{*in++} << shift;
            }
            record.*field = value;
        }
    }
}

} // namespace sumire
