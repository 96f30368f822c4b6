/*
 * Opens a zip file and hands out its entries by index. The constructor checks the name of every
 * entry, so an archive that exists holds only names that isSafeName() accepts. find() turns a name
 * into the index that read(), packedSize() and name() take. read() passes an entry on in chunks,
 * so that a large one is never held whole.
 */
#include "interop/ZipArchive.h"

#include "interop/DeckError.h"
#include "platform/posix/File.h"

#include <zip.h>

#include <memory>

namespace sumire {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

ZipArchive::ZipArchive(const std::string& path)
{
    // Opened once by us first, so that a file that cannot be read says why in the system's words.
    try {
        File(path, File::Mode::Read).close();
    } catch (const File::Failure& failure) {
        throw DeckError(DeckError::Unreadable, ErrorCause{.reason = failure.error});
    }
    int error = 0;
    m_zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        throw DeckError(DeckError::NotZip);
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), 0);
        if (!entry || !isSafeName(entry)) {
            // The error is built while `entry` still points into the open archive. The archive is
            // discarded by hand, since the destructor does not run when the constructor throws.
            DeckError error(DeckError::UnsafeName, ErrorCause{.file = entry ? entry : ""});
            zip_discard(m_zip);
            throw error;
        }
    }
}

ZipArchive::~ZipArchive()
{
    zip_discard(m_zip);
}

std::optional<std::uint64_t> ZipArchive::find(const std::string& name) const
{
    const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), 0);
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(index);
}

// The pointer belongs to libzip and must not outlive the archive.
const char* ZipArchive::name(std::uint64_t index) const
{
    const char* entry = zip_get_name(m_zip, index, 0);
    return entry ? entry : "";
}

std::uint64_t ZipArchive::packedSize(std::uint64_t index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks in `valid` which fields it filled in, so a size without its bit means nothing.
    if (zip_stat_index(m_zip, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
        throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = name(index)});
    }
    return stat.comp_size;
}

void ZipArchive::read(std::uint64_t index, ByteBudget& budget, const Sink& sink) const
{
    ByteBudget::Stream stream = budget.stream(packedSize(index), name(index));
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_zip, index, 0));
    if (!file) {
        throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = name(index)});
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
    // Reading goes on to the 0 at the end, because libzip compares the checksum there. A mismatch
    // thus shows only after the sink has had the bytes, and the caller must drop them if this
    // throws.
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), buffer.get(), kChunk);
        if (got < 0) {
            throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = name(index)});
        }
        if (got == 0) {
            return;
        }
        // Counted before it is passed on, so a piece that the budget refuses does not reach the
        // sink.
        stream.take(static_cast<std::uint64_t>(got));
        sink(buffer.get(), static_cast<std::size_t>(got));
    }
}

bool ZipArchive::isSafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || (name.size() >= 2 && name[1] == ':')) {
        return false;
    }
    std::size_t start = 0;
    // Looks at whole steps between slashes: "a/../b" fails at its second step, while "a..b" is one
    // step and passes.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace sumire
