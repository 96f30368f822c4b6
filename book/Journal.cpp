#include "book/Journal.h"

#include "storage/Crc32c.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace sumire {

namespace {

constexpr char kMagic[8] = {'S', 'M', 'R', 'J', 'N', 'L', '0', '3'};
constexpr std::uint64_t kFieldsEnd = sizeof kMagic + Journal::kFiles * 16;
constexpr std::uint64_t kIdentityEnd = kFieldsEnd + 4;
constexpr std::uint64_t kHeaderSize = kIdentityEnd + 4;
constexpr std::uint64_t kCrcSize = 4;
// How much of each data file names the book, at most.
constexpr std::uint64_t kIdentityBytes = 4096;
constexpr std::uint64_t kBlockSize = 1 << 20;

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;

void putWord(std::uint8_t* out, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t word(const std::uint8_t* in, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | in[i];
    }
    return value;
}

std::uint32_t crcOf(const std::uint8_t* bytes, std::size_t count)
{
    Crc32c crc;
    crc.update(bytes, count);
    return crc.value();
}

// Reads `count` bytes of `source` from `position` on into `crc`, handing each block to `use`; the bytes
// must all be there.
template <typename Use>
void readBlocks(File& source, std::uint64_t position, std::uint64_t count, Crc32c& crc, Use&& use)
{
    std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min(count, kBlockSize)));
    for (std::uint64_t done = 0; done < count;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, block.size()));
        if (source.readAt(block.data(), n, position + done) != n) {
            throw File::Failure{EIO};
        }
        crc.update(block.data(), n);
        use(block.data(), n);
        done += n;
    }
}

void sum(File& source, std::uint64_t position, std::uint64_t count, Crc32c& crc)
{
    readBlocks(source, position, count, crc, [](const std::uint8_t*, std::size_t) {});
}

// The bytes the edit never touches, summed: see the class comment. The index's, which grow with the book,
// come from `indexBefore` when the caller has them.
std::uint32_t identityOf(const Journal::Files& files, const Journal::Positions& savedFrom,
                         std::optional<std::span<const std::uint8_t>> indexBefore = std::nullopt)
{
    Crc32c crc;
    if (indexBefore) {
        crc.update(indexBefore->data(), indexBefore->size());
    } else {
        sum(*files[0], 0, savedFrom[0], crc);
    }
    for (std::size_t i = 1; i < Journal::kFiles; ++i) {
        sum(*files[i], 0, std::min(savedFrom[i], kIdentityBytes), crc);
    }
    return crc.value();
}

HeaderBytes encode(const Journal::Header& header)
{
    HeaderBytes bytes{};
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    for (std::size_t i = 0; i < Journal::kFiles; ++i) {
        putWord(bytes.data() + sizeof kMagic + 16 * i, header.lengths[i], 8);
        putWord(bytes.data() + sizeof kMagic + 16 * i + 8, header.savedFrom[i], 8);
    }
    putWord(bytes.data() + kFieldsEnd, header.identity, 4);
    putWord(bytes.data() + kIdentityEnd, crcOf(bytes.data(), kIdentityEnd), 4);
    return bytes;
}

// The header in `bytes`, when it is ours, holds together and names book-sized files.
bool decode(const HeaderBytes& bytes, Journal::Header& header)
{
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        word(bytes.data() + kIdentityEnd, 4) != crcOf(bytes.data(), kIdentityEnd)) {
        return false;
    }
    for (std::size_t i = 0; i < Journal::kFiles; ++i) {
        header.lengths[i] = word(bytes.data() + sizeof kMagic + 16 * i, 8);
        header.savedFrom[i] = word(bytes.data() + sizeof kMagic + 16 * i + 8, 8);
        // Book files have 32-bit positions; nothing larger was ever saved.
        if (header.lengths[i] > UINT32_MAX || header.savedFrom[i] > header.lengths[i]) {
            return false;
        }
    }
    header.identity = static_cast<std::uint32_t>(word(bytes.data() + kFieldsEnd, 4));
    return true;
}

// A journal never carries on as if bytes were put back when they were not.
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

void Journal::begin(const std::string& path, const Files& files, const Positions& lengths, const Positions& savedFrom,
                    std::optional<std::span<const std::uint8_t>> indexBefore)
{
    close();
    m_path = path;
    m_leftBehind = false;
    for (std::size_t i = 0; i < kFiles; ++i) {
        m_header.lengths[i] = lengths[i];
        m_header.savedFrom[i] = std::min(savedFrom[i], m_header.lengths[i]);
    }
    try {
        m_header.identity = identityOf(files, m_header.savedFrom, indexBefore);
        m_file.open(path, File::Mode::CreateReadWrite, File::Share::Exclusive);
        const HeaderBytes header = encode(m_header);
        m_file.write(header.data(), header.size());
        // The saved bytes pass through memory once, on their way into the journal, to be summed.
        Crc32c crc;
        crc.update(header.data(), header.size());
        for (std::size_t i = 0; i < kFiles; ++i) {
            readBlocks(*files[i], m_header.savedFrom[i], m_header.lengths[i] - m_header.savedFrom[i], crc,
                       [&](const std::uint8_t* block, std::size_t n) { m_file.write(block, n); });
        }
        // The trailer vouches for the saved bytes, so they reach the disk before it does.
        if (savedSize(m_header) > 0) {
            m_file.flush();
        }
        std::uint8_t trailer[kCrcSize];
        putWord(trailer, crc.value(), kCrcSize);
        m_file.write(trailer, kCrcSize);
        m_file.flush();
        File::syncDirectoryOf(path);
    } catch (const File::Failure&) {
        m_file.close();
        try {
            File::remove(path);
        } catch (const File::Failure& failure) {
            // A journal whose file was never made is not left behind.
            m_leftBehind = failure.error != ENOENT;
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

Journal::State Journal::read(File& file, Header& header)
{
    // The header goes out in one write, so a journal shorter than it was cut off right at the start.
    const std::uint64_t size = file.length();
    HeaderBytes bytes{};
    if (size < kHeaderSize || file.readAt(bytes.data(), kHeaderSize, 0) != kHeaderSize) {
        return State::CutShort;
    }
    Header read;
    if (!decode(bytes, read)) {
        return State::Damaged;
    }
    const std::uint64_t whole = kHeaderSize + savedSize(read) + kCrcSize;
    if (size != whole) {
        return size < whole ? State::CutShort : State::Damaged;
    }
    Crc32c crc;
    sum(file, 0, size - kCrcSize, crc);
    std::uint8_t trailer[kCrcSize];
    if (file.readAt(trailer, kCrcSize, size - kCrcSize) != kCrcSize || word(trailer, kCrcSize) != crc.value()) {
        return State::Damaged;
    }
    header = read;
    return State::Whole;
}

bool Journal::belongsTo(const Header& header, const Files& files)
{
    for (std::size_t i = 0; i < kFiles; ++i) {
        if (files[i]->length() < header.savedFrom[i]) {
            return false;
        }
    }
    return identityOf(files, header.savedFrom) == header.identity;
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
