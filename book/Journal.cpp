#include "book/Journal.h"

#include "book/CompanionPaths.h"
#include "storage/Crc32c.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sumire {

namespace {

constexpr char kMagic[8] = {'S', 'M', 'R', 'J', 'N', 'L', '0', '4'};
// The journals of earlier builds share this much of the magic.
constexpr std::size_t kFamily = 6;
constexpr std::uint64_t kExtentSize = 32;
constexpr std::uint64_t kBordersAt = sizeof kMagic + Journal::kFiles * kExtentSize;
constexpr std::uint64_t kHeaderCrcAt = kBordersAt + Journal::kFiles * 4;
constexpr std::uint64_t kHeaderSize = kHeaderCrcAt + 4;
constexpr std::uint64_t kCrcSize = 4;
constexpr std::uint64_t kChunkSize = 1 << 20;
constexpr std::uint64_t kBlock = Journal::kBlockSize;
// How far before its position a data file is summed as the edit found it: the rest of that block and the
// whole block before.
constexpr std::uint64_t kBorderBytes = kBlock;

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;
using Sums = std::vector<std::uint32_t>;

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

// The pieces of a file's bytes that the journal sums: its 512-byte blocks, cut once more where the edit's
// old and new ends fall inside one, so that every piece is either left alone or written whole by one call,
// and a torn write leaves it old or new.
struct Cuts {
    std::uint64_t before;
    std::uint64_t after;

    // Where the piece that holds `position` ends, at most at `end`.
    std::uint64_t pieceEnd(std::uint64_t position, std::uint64_t end) const
    {
        std::uint64_t next = (position / kBlock + 1) * kBlock;
        for (const std::uint64_t cut : {before, after}) {
            if (cut > position && cut < next) {
                next = cut;
            }
        }
        return std::min(next, end);
    }
    // How many pieces the bytes from `start` to `end` are.
    std::uint64_t count(std::uint64_t start, std::uint64_t end) const
    {
        if (start >= end) {
            return 0;
        }
        std::uint64_t pieces = (end - 1) / kBlock - start / kBlock + 1;
        for (const std::uint64_t cut : {before, after}) {
            pieces += cut > start && cut < end && cut % kBlock != 0 && (cut == before || after != before);
        }
        return pieces;
    }
};

// The CRC-32Cs of the pieces of the bytes from `start` to `end`, fed in any portions.
class BlockSums {
public:
    BlockSums(std::uint64_t start, std::uint64_t end, Cuts cuts) : m_position(start), m_end(end), m_cuts(cuts) {}

    void feed(const std::uint8_t* bytes, std::size_t count)
    {
        while (count > 0 && m_position < m_end) {
            const std::uint64_t pieceEnd = m_cuts.pieceEnd(m_position, m_end);
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, pieceEnd - m_position));
            m_crc.update(bytes, n);
            bytes += n;
            count -= n;
            m_position += n;
            if (m_position == pieceEnd) {
                m_sums.push_back(m_crc.value());
                m_crc = Crc32c();
            }
        }
    }
    Sums take() { return std::move(m_sums); }

private:
    std::uint64_t m_position;
    std::uint64_t m_end;
    Cuts m_cuts;
    Crc32c m_crc;
    Sums m_sums;
};

// Hands an edit's parts, in order, to the sums of what it writes: the bytes in memory as they come, the old
// bytes as the saved bytes stream past, which they lie among in order.
class PartFeeder {
public:
    PartFeeder(const std::vector<Journal::Part>& parts, BlockSums& sums) : m_parts(parts), m_sums(sums) {}

    // The saved bytes from `position` on, `n` of them.
    void chunk(const std::uint8_t* bytes, std::uint64_t position, std::size_t n)
    {
        const std::uint64_t end = position + n;
        for (; m_next < m_parts.size(); ++m_next) {
            const Journal::Part& part = m_parts[m_next];
            if (part.oldTo == part.oldFrom) {
                m_sums.feed(part.bytes.data(), part.bytes.size());
                continue;
            }
            const std::uint64_t from = std::max({part.oldFrom, m_done, position});
            const std::uint64_t to = std::min(part.oldTo, end);
            if (from < to) {
                m_sums.feed(bytes + (from - position), static_cast<std::size_t>(to - from));
                m_done = to;
            }
            if (m_done < part.oldTo) {
                return;
            }
        }
    }
    // Every old part lay among the saved bytes.
    void finish()
    {
        chunk(nullptr, 0, 0);
        if (m_next < m_parts.size()) {
            throw std::logic_error("an edit moves bytes that its journal did not save");
        }
    }

private:
    const std::vector<Journal::Part>& m_parts;
    BlockSums& m_sums;
    std::size_t m_next = 0;
    std::uint64_t m_done = 0;
};

// Reads `count` bytes of `source` from `position` on, handing each chunk to `use`; the bytes must all be
// there.
template <typename Use> void readChunks(File& source, std::uint64_t position, std::uint64_t count, Use&& use)
{
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(count, kChunkSize)));
    for (std::uint64_t done = 0; done < count;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, chunk.size()));
        if (source.readAt(chunk.data(), n, position + done) != n) {
            throw File::Failure{EIO};
        }
        use(chunk.data(), n);
        done += n;
    }
}

Sums blockSums(File& source, std::uint64_t position, std::uint64_t start, std::uint64_t end, Cuts cuts)
{
    BlockSums sums(start, end, cuts);
    readChunks(source, position, end - start, [&](const std::uint8_t* bytes, std::size_t n) { sums.feed(bytes, n); });
    return sums.take();
}

std::uint64_t borderStart(std::size_t file, std::uint64_t from)
{
    // The whole index before its position: its records are what an edit's offsets rest on.
    if (file == 0) {
        return 0;
    }
    const std::uint64_t block = from / kBlock * kBlock;
    return block >= kBorderBytes ? block - kBorderBytes : 0;
}

std::uint32_t borderOf(File& file, std::size_t i, std::uint64_t from)
{
    Crc32c crc;
    const std::uint64_t start = borderStart(i, from);
    readChunks(file, start, from - start, [&](const std::uint8_t* bytes, std::size_t n) { crc.update(bytes, n); });
    return crc.value();
}

HeaderBytes encode(const Journal::Header& header)
{
    HeaderBytes bytes{};
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    for (std::size_t i = 0; i < Journal::kFiles; ++i) {
        const Journal::Extent& extent = header[i];
        std::uint8_t* out = bytes.data() + sizeof kMagic + kExtentSize * i;
        putWord(out, extent.before, 8);
        putWord(out + 8, extent.after, 8);
        putWord(out + 16, extent.from, 8);
        putWord(out + 24, extent.settled, 8);
        putWord(bytes.data() + kBordersAt + 4 * i, extent.border, 4);
    }
    putWord(bytes.data() + kHeaderCrcAt, crcOf(bytes.data(), kHeaderCrcAt), 4);
    return bytes;
}

// Whether the extent of file `i` is one an edit writes: book files have 32-bit positions, an index holds
// whole records, and the positions follow each other.
bool plausible(const Journal::Extent& e, std::size_t i)
{
    if (e.before > UINT32_MAX || e.from > e.before || e.settled < e.from) {
        return false;
    }
    if (e.after == Journal::kOpen) {
        return e.settled == e.from && e.from == e.before;
    }
    // Appends already on disk come only after all the file's old bytes.
    return e.after <= UINT32_MAX && e.settled <= e.after && (e.settled == e.from || e.from == e.before) &&
           (i != 0 || (e.before % 40 == 0 && e.after % 40 == 0 && e.from % 40 == 0 && e.settled % 40 == 0));
}

bool decode(const HeaderBytes& bytes, Journal::Header& header)
{
    if (word(bytes.data() + kHeaderCrcAt, 4) != crcOf(bytes.data(), kHeaderCrcAt)) {
        return false;
    }
    for (std::size_t i = 0; i < Journal::kFiles; ++i) {
        Journal::Extent& extent = header[i];
        const std::uint8_t* in = bytes.data() + sizeof kMagic + kExtentSize * i;
        extent.before = word(in, 8);
        extent.after = word(in + 8, 8);
        extent.from = word(in + 16, 8);
        extent.settled = word(in + 24, 8);
        extent.border = static_cast<std::uint32_t>(word(bytes.data() + kBordersAt + 4 * i, 4));
        if (!plausible(extent, i)) {
            return false;
        }
    }
    return true;
}

std::uint64_t savedSize(const Journal::Extent& extent)
{
    return extent.before - extent.from;
}

Cuts cutsOf(const Journal::Extent& extent)
{
    return {extent.before, extent.after};
}

std::uint64_t newPieces(const Journal::Extent& extent)
{
    return extent.after == Journal::kOpen ? 0 : cutsOf(extent).count(extent.settled, extent.after);
}

std::uint64_t totalSaved(const Journal::Header& header)
{
    std::uint64_t total = 0;
    for (const Journal::Extent& extent : header) {
        total += savedSize(extent);
    }
    return total;
}

std::uint64_t totalPieces(const Journal::Header& header)
{
    std::uint64_t total = 0;
    for (const Journal::Extent& extent : header) {
        total += newPieces(extent);
    }
    return total;
}

// Where the block sums of file `i` start in the journal.
std::uint64_t sumsOffset(const Journal::Header& header, std::size_t i)
{
    std::uint64_t offset = kHeaderSize + totalSaved(header);
    for (std::size_t j = 0; j < i; ++j) {
        offset += 4 * newPieces(header[j]);
    }
    return offset;
}

std::uint64_t savedOffsetIn(const Journal::Header& header, std::size_t i)
{
    std::uint64_t offset = kHeaderSize;
    for (std::size_t j = 0; j < i; ++j) {
        offset += savedSize(header[j]);
    }
    return offset;
}

// Whether a file the edit of `e` rewrites may be `length` bytes long: the old length, the old one with the
// appends already on disk, the new one, or a block boundary between where a write or its undo stopped.
bool possibleLength(const Journal::Extent& e, std::uint64_t length)
{
    if (e.after == Journal::kOpen) {
        return length >= e.before;
    }
    const std::uint64_t start = std::max(e.before, e.settled);
    return length == e.before || length == start || length == e.after ||
           (std::min(start, e.after) < length && length < std::max(start, e.after) && length % kBlock == 0);
}

// The proof for one file; `asBefore` tells whether it is exactly as the edit found it.
bool proveFile(File& journal, const Journal::Header& header, std::size_t i, File& file, bool& asBefore)
{
    const Journal::Extent& e = header[i];
    const std::uint64_t length = file.length();
    if (!possibleLength(e, length) || borderOf(file, i, e.from) != e.border) {
        return false;
    }
    asBefore = length == e.before;
    if (e.after == Journal::kOpen) {
        return true;
    }
    const Cuts cuts = cutsOf(e);
    // A run's file cut back to before its appends holds no new bytes.
    const Sums found = blockSums(file, e.settled, e.settled, std::max(length, e.settled), cuts);
    Sums written(static_cast<std::size_t>(newPieces(e)));
    std::vector<std::uint8_t> bytes(written.size() * 4);
    if (journal.readAt(bytes.data(), bytes.size(), sumsOffset(header, i)) != bytes.size()) {
        throw File::Failure{EIO};
    }
    for (std::size_t k = 0; k < written.size(); ++k) {
        written[k] = static_cast<std::uint32_t>(word(bytes.data() + 4 * k, 4));
    }
    // Old bytes only where nothing was settled first; then all three start at `from`, cut alike, and piece k
    // of each is the same bytes of the file.
    const Sums old =
        e.settled == e.from ? blockSums(journal, savedOffsetIn(header, i), e.from, e.before, cuts) : Sums();
    // A file is cut only once its new bytes are on disk.
    const bool cut = e.after < e.before && length == e.after;
    for (std::size_t k = 0; k < found.size(); ++k) {
        const bool isNew = k < written.size() && found[k] == written[k];
        const bool isOld = k < old.size() && found[k] == old[k];
        if (!(isNew || (isOld && !cut))) {
            return false;
        }
        asBefore = asBefore && isOld;
    }
    return true;
}

} // namespace

// Through memory, not inside the kernel: a copy there goes in pieces that end wherever the source's pages do,
// and a process killed between two of them would leave a block half old, half new.
void Journal::copyBlocks(File& source, std::uint64_t at, File& destination, std::uint64_t position, std::uint64_t count)
{
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(count, kChunkSize)));
    for (std::uint64_t done = 0; done < count;) {
        const std::uint64_t to = position + done;
        const auto n = static_cast<std::size_t>(std::min(count - done, kChunkSize - to % kChunkSize));
        if (source.readAt(chunk.data(), n, at + done) != n) {
            throw File::Failure{EIO};
        }
        destination.writeAt(chunk.data(), n, to);
        done += n;
    }
}

Journal::Region Journal::untouched(std::uint64_t length)
{
    return {length, length, length, length, {}};
}

void Journal::writeParts(File& journal, std::uint64_t savedAt, const Region& region, File& destination)
{
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kChunkSize));
    std::uint64_t position = region.settled;
    std::size_t filled = 0;
    const auto flush = [&] {
        destination.writeAt(chunk.data(), filled, position);
        position += filled;
        filled = 0;
    };
    for (const Part& part : region.parts) {
        const bool old = part.oldTo != part.oldFrom;
        const std::uint64_t size = old ? part.oldTo - part.oldFrom : part.bytes.size();
        for (std::uint64_t done = 0; done < size;) {
            const std::uint64_t room = kChunkSize - (position + filled) % kChunkSize;
            const auto n = static_cast<std::size_t>(std::min(size - done, room));
            if (old) {
                if (journal.readAt(chunk.data() + filled, n, savedAt + (part.oldFrom - region.from) + done) != n) {
                    throw File::Failure{EIO};
                }
            } else {
                std::memcpy(chunk.data() + filled, part.bytes.data() + done, n);
            }
            filled += n;
            done += n;
            if (n == room) {
                flush();
            }
        }
    }
    if (filled > 0) {
        flush();
    }
}

Journal::~Journal()
{
    close();
}

void Journal::begin(const std::string& path, const Files& files, const Regions& regions,
                    std::optional<std::span<const std::uint8_t>> indexBefore)
{
    m_path = path;
    m_leftBehind = false;
    Header header;
    const std::string temporary = journalDraftPath(path);
    File journal;
    bool placed = false;
    try {
        for (std::size_t i = 0; i < kFiles; ++i) {
            const Region& r = regions[i];
            header[i] = {r.before, r.after, r.from, r.settled, 0};
            if (i == 0 && indexBefore) {
                header[i].border = crcOf(indexBefore->data(), indexBefore->size());
            } else {
                header[i].border = borderOf(*files[i], i, r.from);
            }
        }
        journal.open(temporary, File::Mode::CreateReadWrite, File::Share::Exclusive);
        const HeaderBytes headerBytes = encode(header);
        journal.write(headerBytes.data(), headerBytes.size());
        Crc32c crc;
        crc.update(headerBytes.data(), headerBytes.size());
        // The saved bytes pass through memory once, on their way into the journal: summed there, and the parts
        // the edit moves summed again where they go.
        std::array<Sums, kFiles> written;
        for (std::size_t i = 0; i < kFiles; ++i) {
            const Region& r = regions[i];
            BlockSums sums(r.settled, r.after == kOpen ? r.settled : r.after, {r.before, r.after});
            PartFeeder feeder(r.parts, sums);
            readChunks(*files[i], r.from, r.before - r.from,
                       [&, position = r.from](const std::uint8_t* bytes, std::size_t n) mutable {
                           journal.write(bytes, n);
                           crc.update(bytes, n);
                           feeder.chunk(bytes, position, n);
                           position += n;
                       });
            feeder.finish();
            written[i] = sums.take();
        }
        for (const Sums& sums : written) {
            std::vector<std::uint8_t> bytes(sums.size() * 4);
            for (std::size_t k = 0; k < sums.size(); ++k) {
                putWord(bytes.data() + 4 * k, sums[k], 4);
            }
            journal.write(bytes.data(), bytes.size());
            crc.update(bytes.data(), bytes.size());
        }
        std::uint8_t trailer[kCrcSize];
        putWord(trailer, crc.value(), kCrcSize);
        journal.write(trailer, kCrcSize);
        journal.flush();
        try {
            File::rename(temporary, path);
        } catch (const File::Failure&) {
            // Without a journal before, one under the name now could only be this one.
            if (!active()) {
                try {
                    m_leftBehind = File::entryAt(path) != File::Entry::None;
                } catch (const File::Failure&) {
                    m_leftBehind = true;
                }
            }
            throw;
        }
        placed = true;
        m_file = std::move(journal);
        m_header = header;
        File::syncDirectoryOf(path);
    } catch (const File::Failure&) {
        if (!placed) {
            journal.close();
            try {
                File::remove(temporary);
            } catch (const File::Failure&) {
                // A journal under that name is never read: the next edit writes over it.
            }
        }
        throw;
    }
}

std::uint64_t Journal::savedOffset(std::size_t i) const
{
    return savedOffsetIn(m_header, i);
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
    const std::uint64_t size = file.length();
    HeaderBytes bytes{};
    const std::size_t got = file.readAt(bytes.data(), static_cast<std::size_t>(std::min(size, kHeaderSize)), 0);
    if (got >= kFamily && std::memcmp(bytes.data(), kMagic, kFamily) == 0 &&
        (got < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)) {
        return got < sizeof kMagic ? State::CutShort : State::OldForm;
    }
    if (got < kHeaderSize) {
        return got >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0 ? State::CutShort
                                                                                             : State::Damaged;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return State::Damaged;
    }
    Header read;
    if (!decode(bytes, read)) {
        return State::Damaged;
    }
    const std::uint64_t whole = kHeaderSize + totalSaved(read) + 4 * totalPieces(read) + kCrcSize;
    if (size != whole) {
        return size < whole ? State::CutShort : State::Damaged;
    }
    Crc32c crc;
    readChunks(file, 0, size - kCrcSize, [&](const std::uint8_t* chunk, std::size_t n) { crc.update(chunk, n); });
    std::uint8_t trailer[kCrcSize];
    if (file.readAt(trailer, kCrcSize, size - kCrcSize) != kCrcSize || word(trailer, kCrcSize) != crc.value()) {
        return State::Damaged;
    }
    header = read;
    return State::Whole;
}

std::optional<Journal::AsBefore> Journal::prove(File& file, const Header& header, const Files& files)
{
    AsBefore asBefore{};
    for (std::size_t i = 0; i < kFiles; ++i) {
        if (!proveFile(file, header, i, *files[i], asBefore[i])) {
            return std::nullopt;
        }
    }
    return asBefore;
}

// A file the edit cut gets its old end back first, in one call from the new end on, and that reaches the
// disk before its beginning is put back: so the file never shows its new length with old bytes, which the
// proof takes for a backup put back, not for this edit.
void Journal::restore(File& file, const Header& header, const Files& files, const AsBefore& asBefore)
{
    for (std::size_t i = 0; i < kFiles; ++i) {
        if (asBefore[i]) {
            continue;
        }
        const Extent& e = header[i];
        const std::uint64_t offset = savedOffsetIn(header, i);
        const bool cut = e.after != kOpen && e.after < e.before && e.after > e.from;
        const std::uint64_t middle = cut ? e.after : e.before;
        if (cut) {
            copyBlocks(file, offset + (middle - e.from), *files[i], middle, e.before - middle);
            files[i]->flush();
        }
        copyBlocks(file, offset, *files[i], e.from, middle - e.from);
        files[i]->truncate(e.before);
        files[i]->flush();
    }
}

} // namespace sumire
