/*
 * Pins down how index records are laid out in bytes and which offset field belongs to which data
 * file, as existing index files depend on both.
 */
#include "book/IndexRecord.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace sumire;

TEST(IndexRecordTest, FileBytesAreLittleEndianFieldsInOrder)
{
    std::vector<std::uint8_t> bytes(2 * IndexRecord::kSize);
    // Each byte holds its own position, so a field's value tells where it was read: 0x27262524 is
    // bytes 36 to 39, and the second record starts at 0x28, byte 40.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    std::vector<IndexRecord> records(2);
    IndexRecord::decode(bytes, records);

    EXPECT_EQ(records[0].rightCount, 0x03020100u);
    EXPECT_EQ(records[0].askedCount, 0x07060504u);
    EXPECT_EQ(records[0].questionText, 0x0B0A0908u);
    EXPECT_EQ(records[0].answerSupple, 0x27262524u);
    EXPECT_EQ(records[1].rightCount, 0x2B2A2928u);

    std::vector<std::uint8_t> back(bytes.size());
    IndexRecord::encode(records, back);
    EXPECT_EQ(back, bytes);
}

TEST(IndexRecordTest, OffsetsByDataFileNameTheirFields)
{
    // After the two counts, the offsets are numbered 1 to 8 in field order.
    IndexRecord record{0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        DataFile file;
        std::uint32_t question;
        std::uint32_t answer;
    };
    for (const Case& c : {Case{DataFile::Texts, 1, 2}, Case{DataFile::Images, 3, 4}, Case{DataFile::Sounds, 5, 6},
                          Case{DataFile::Supple, 7, 8}}) {
        EXPECT_EQ(record.questionOffset(c.file), c.question);
        EXPECT_EQ(record.answerOffset(c.file), c.answer);
    }
    // The accessor returns a reference, so assigning through it changes the record.
    record.answerOffset(DataFile::Images) = 40;
    EXPECT_EQ(record.answerImage, 40u);
}
