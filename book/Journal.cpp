#include "book/Journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <zlib.h>

namespace sumire {

namespace {

constexpr char kMagic[8] = {'S', 'M', 'R', 'J', 'N', 'L', '0', '2'};
constexpr std::uint64_t kHeaderSize = sizeof kMagic + Journal::kFiles * 16;
constexpr std::uint64_t kCrcSize = 4;

void putWord64(std::uint8_t* out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t word64(const std::uint8_t* in)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | in[i];
    }
    return value;
}

std::uint32_t crcOf(const std::uint8_t (&header)[kHeaderSize])
{
    return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), header, static_cast<uInt>(kHeaderSize)));
}

// A journal never carries on as if bytes were saved or put back when they were not.
void copyExactly(File& destination, File& source, std::uint64_t n)
{
    if (destination.copyFrom(source, n) != n) {
        throw File::Failure{EIO};
    }
}

std::uint64_t savedSize(const Journal::Header& header)
{
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < Journal::kFiles; ++i) {
        total += header.lengths[i] - header.savedFrom[i];
    }
    return total;
}

} // namespace

Journal::~Journal()
{
    close();
}

void Journal::begin(const std::string& path, const Files& files, const Positions& lengths, const Positions& savedFrom)
{
    close();
    m_path = path;
    for (std::size_t i = 0; i < kFiles; ++i) {
        m_header.lengths[i] = lengths[i];
        m_header.savedFrom[i] = std::min(savedFrom[i], m_header.lengths[i]);
    }
    try {
        m_file.open(path, File::Mode::CreateReadWrite, File::Share::Exclusive);
        std::uint8_t header[kHeaderSize];
        std::memcpy(header, kMagic, sizeof kMagic);
        for (std::size_t i = 0; i < kFiles; ++i) {
            putWord64(header + sizeof kMagic + 16 * i, m_header.lengths[i]);
            putWord64(header + sizeof kMagic + 16 * i + 8, m_header.savedFrom[i]);
        }
        m_file.write(header, kHeaderSize);
        for (std::size_t i = 0; i < kFiles; ++i) {
            const std::uint64_t saved = m_header.lengths[i] - m_header.savedFrom[i];
            if (saved > 0) {
                files[i]->seek(m_header.savedFrom[i]);
                copyExactly(m_file, *files[i], saved);
            }
        }
        // The trailer vouches for the saved bytes, so they reach the disk before it does.
        if (savedSize(m_header) > 0) {
            m_file.flush();
        }
        std::uint8_t trailer[kCrcSize];
        const std::uint32_t crc = crcOf(header);
        for (std::size_t i = 0; i < kCrcSize; ++i) {
            trailer[i] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        m_file.write(trailer, kCrcSize);
        m_file.flush();
        File::syncDirectoryOf(path);
    } catch (const File::Failure&) {
        m_file.close();
        try {
            File::remove(path);
        } catch (const File::Failure&) {
        }
        throw;
    }
}

std::uint64_t Journal::savedOffset(std::size_t i) const
{
    std::uint64_t offset = kHeaderSize;
    for (std::size_t j = 0; j < i; ++j) {
        offset += m_header.lengths[j] - m_header.savedFrom[j];
    }
    return offset;
}

void Journal::commit()
{
    // Until the name is gone the journal is still open, so a failure here can still roll the edit back.
    File::remove(m_path);
    m_file.close();
    // The edit is complete on disk either way: should the removal not last, a crash only brings back a
    // journal that puts the whole edit back, never half of it.
    try {
        File::syncDirectoryOf(m_path);
    } catch (const File::Failure&) {
    }
}

void Journal::rollBack(const Files& files)
{
    restore(m_file, m_header, files);
    commit();
}

void Journal::close() noexcept
{
    m_file.close();
}

bool Journal::read(File& file, Header& header)
{
    const std::uint64_t size = file.length();
    if (size < kHeaderSize + kCrcSize) {
        return false;
    }
    std::uint8_t bytes[kHeaderSize];
    if (file.readAt(bytes, kHeaderSize, 0) != kHeaderSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        return false;
    }
    Header read;
    for (std::size_t i = 0; i < kFiles; ++i) {
        read.lengths[i] = word64(bytes + sizeof kMagic + 16 * i);
        read.savedFrom[i] = word64(bytes + sizeof kMagic + 16 * i + 8);
        // Book files have 32-bit positions; nothing larger was ever saved.
        if (read.lengths[i] > UINT32_MAX || read.savedFrom[i] > read.lengths[i]) {
            return false;
        }
    }
    if (size != kHeaderSize + savedSize(read) + kCrcSize) {
        return false;
    }
    std::uint8_t trailer[kCrcSize];
    if (file.readAt(trailer, kCrcSize, size - kCrcSize) != kCrcSize) {
        return false;
    }
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < kCrcSize; ++i) {
        stored |= static_cast<std::uint32_t>(trailer[i]) << (8 * i);
    }
    if (stored != crcOf(bytes)) {
        return false;
    }
    header = read;
    return true;
}

void Journal::restore(File& file, const Header& header, const Files& files)
{
    std::uint64_t offset = kHeaderSize;
    for (std::size_t i = 0; i < kFiles; ++i) {
        const std::uint64_t saved = header.lengths[i] - header.savedFrom[i];
        if (saved > 0) {
            file.seek(offset);
            files[i]->seek(header.savedFrom[i]);
            copyExactly(*files[i], file, saved);
        }
        files[i]->truncate(header.lengths[i]);
        files[i]->flush();
        offset += saved;
    }
}

} // namespace sumire
