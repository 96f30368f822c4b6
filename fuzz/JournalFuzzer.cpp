#include "FuzzFile.h"
#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/Question.h"
#include "storage/Crc32c.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using namespace sumire;
using Bytes = std::vector<std::uint8_t>;

// The book every journal lies beside, three questions added through the editor, made once: a run lays its
// five files down again from these bytes.
const std::array<Bytes, 5>& bookBytes()
{
    static const std::array<Bytes, 5> bytes = [] {
        const std::array<std::string, 5>& paths = fuzz::FuzzFile::instance().bookPaths();
        for (const std::string& path : paths) {
            File(path, File::Mode::CreateTruncate);
        }
        {
            EditBook book{NoticeSink::unheard()};
            book.open(paths[0]);
            Question question;
            question.questionSide.text = std::make_unique<Text>();
            question.questionSide.text->Set("question");
            for (int i = 0; i < 3; ++i) {
                book.add(question);
            }
        }
        std::array<Bytes, 5> made;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            File file(paths[i], File::Mode::Read);
            made[i].resize(file.length());
            file.readAt(made[i].data(), made[i].size(), 0);
        }
        return made;
    }();
    return bytes;
}

// The journal's layout, as far as the input's fix-ups need it.
constexpr std::size_t kExtentsAt = 8;
constexpr std::size_t kBordersAt = kExtentsAt + 5 * 32;
constexpr std::size_t kHeaderCrcAt = kBordersAt + 5 * 4;
constexpr std::size_t kHeaderSize = kHeaderCrcAt + 4;
constexpr std::uint64_t kBlock = 512;

std::uint64_t word(const Bytes& bytes, std::size_t at, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

void putWord(Bytes& bytes, std::size_t at, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

bool hasRoom(const Bytes& bytes, std::uint64_t at, std::uint64_t size)
{
    return at <= bytes.size() && bytes.size() - at >= size;
}

std::uint32_t crcOf(const std::uint8_t* bytes, std::size_t count)
{
    Crc32c crc;
    crc.update(bytes, count);
    return crc.value();
}

// The sums the journal's proof compares, made to hold for the book as it lies: those of the bytes before each
// file's position and of the pieces from its settled position on, where the journal has room for them. So the
// fuzzer reaches the proof's later steps and the restore with any lengths, positions and saved bytes.
void fitToBook(Bytes& journal, const std::array<Bytes, 5>& book)
{
    std::uint64_t saved = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        saved += word(journal, kExtentsAt + 32 * i, 8) -
                 std::min(word(journal, kExtentsAt + 32 * i, 8), word(journal, kExtentsAt + 32 * i + 16, 8));
    }
    std::uint64_t sumsAt = kHeaderSize + saved;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::uint64_t before = word(journal, kExtentsAt + 32 * i, 8);
        const std::uint64_t after = word(journal, kExtentsAt + 32 * i + 8, 8);
        const std::uint64_t from = word(journal, kExtentsAt + 32 * i + 16, 8);
        const std::uint64_t settled = word(journal, kExtentsAt + 32 * i + 24, 8);
        const Bytes& file = book[i];
        if (from <= file.size()) {
            const std::uint64_t start =
                i == 0 ? 0 : (from / kBlock * kBlock >= kBlock ? from / kBlock * kBlock - kBlock : 0);
            putWord(journal, kBordersAt + 4 * i, crcOf(file.data() + start, static_cast<std::size_t>(from - start)), 4);
        }
        if (after == UINT64_MAX || settled >= after) {
            continue;
        }
        // Pieces end at block boundaries and where the old or new end falls inside a block.
        // The journal's own lengths may be anything, so the room left is measured without adding to them.
        for (std::uint64_t position = settled; position < after && hasRoom(journal, sumsAt, 4); sumsAt += 4) {
            std::uint64_t end = std::min(after, (position / kBlock + 1) * kBlock);
            if (before > position && before < end) {
                end = before;
            }
            if (end <= file.size()) {
                putWord(journal, static_cast<std::size_t>(sumsAt),
                        crcOf(file.data() + position, static_cast<std::size_t>(end - position)), 4);
            }
            position = end;
        }
    }
}

// The input's first byte says what to make hold before the rest is laid beside the book as its journal:
// bit 0 the header's and the whole journal's checksums, bit 1 the sums of the book's bytes (then the
// checksums too).
Bytes journalOf(const std::uint8_t* data, std::size_t size, const std::array<Bytes, 5>& book)
{
    if (size == 0) {
        return {};
    }
    Bytes journal(data + 1, data + size);
    const std::uint8_t fixes = data[0];
    if ((fixes & 3) == 0 || journal.size() < kHeaderSize + 4 || std::memcmp(journal.data(), "SMRJNL04", 8) != 0) {
        return journal;
    }
    if (fixes & 2) {
        fitToBook(journal, book);
    }
    putWord(journal, kHeaderCrcAt, crcOf(journal.data(), kHeaderCrcAt), 4);
    putWord(journal, journal.size() - 4, crcOf(journal.data(), journal.size() - 4), 4);
    return journal;
}

std::array<Bytes, 5> filesNow(const std::array<std::string, 5>& paths)
{
    std::array<Bytes, 5> now;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        File file(paths[i], File::Mode::Read);
        now[i].resize(file.length());
        file.readAt(now[i].data(), now[i].size(), 0);
    }
    return now;
}

} // namespace

// A journal left beside a small book: the input is the journal file (see journalOf). Opening the book rolls
// it back or keeps it aside; either way the book must open and every question must read, or the open must be
// refused with the book's error. A journal kept aside never changes a byte of the book, and it is removed
// again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::array<std::string, 5>& paths = fuzz::FuzzFile::instance().bookPaths();
    const std::array<Bytes, 5>& book = bookBytes();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        fuzz::FuzzFile::instance().fillBookFile(i, book[i].data(), book[i].size());
    }
    const Bytes journal = journalOf(data, size, book);
    File(journalPath(paths[0]), File::Mode::CreateTruncate).write(journal.data(), journal.size());
    const std::string kept = journalPath(paths[0]) + ".kept";
    EditBook opened{NoticeSink::unheard()};
    try {
        opened.open(paths[0]);
        for (std::int32_t i = 0; i < opened.count(); ++i) {
            try {
                opened.select(i);
            } catch (const Error&) {
            }
        }
        opened.close();
    } catch (const Error&) {
    }
    if (File::exists(kept)) {
        if (filesNow(paths) != book) {
            std::abort();
        }
        std::filesystem::remove(kept);
    }
    return 0;
}
