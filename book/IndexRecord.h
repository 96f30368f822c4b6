#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sumire {

// The four data files of a book, in the order of their offsets in a record, of companionPaths and of
// the book's "cannot be opened" and "cannot be read" codes.
enum class DataFile : std::size_t { Texts, Images, Sounds, Supple };
inline constexpr std::array<DataFile, 4> kDataFiles = {DataFile::Texts, DataFile::Images, DataFile::Sounds,
                                                       DataFile::Supple};

// One question's entry in a book's index file: its two counts and where its two segments start in each
// data file. The index file is a bare array of these, 40 bytes each, little-endian on every host.
struct IndexRecord {
    static constexpr std::size_t kSize = 40;

    std::uint32_t rightCount;
    std::uint32_t askedCount;
    std::uint32_t questionText;
    std::uint32_t answerText;
    std::uint32_t questionImage;
    std::uint32_t answerImage;
    std::uint32_t questionSound;
    std::uint32_t answerSound;
    std::uint32_t questionSupple;
    std::uint32_t answerSupple;

    std::uint32_t& questionOffset(DataFile file);
    std::uint32_t questionOffset(DataFile file) const;
    std::uint32_t& answerOffset(DataFile file);
    std::uint32_t answerOffset(DataFile file) const;

    // The file form of `records` into `bytes`, which holds records.size() * kSize bytes.
    static void encode(std::span<const IndexRecord> records, std::span<std::uint8_t> bytes);
    // Fills `records` from `bytes`, which holds records.size() * kSize bytes.
    static void decode(std::span<const std::uint8_t> bytes, std::span<IndexRecord> records);

    bool operator==(const IndexRecord&) const = default;
};

} // namespace sumire
