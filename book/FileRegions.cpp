#include "book/FileRegions.h"

#include <array>
#include <cerrno>
#include <string>

namespace sumire {

namespace {

constexpr std::uint64_t kBlockSize = 16384;

// A temporary file that is gone from the directory as soon as it exists: the name is removed right after
// creation, so the bytes live only as long as the open descriptor and nothing is left behind on any path,
// not even when the process dies part-way.
class AnonymousFile {
public:
    AnonymousFile() : m_file(File::createTemporary(m_path))
    {
        try {
            File::remove(m_path);
        } catch (const File::Failure&) {
            // One more try so that the name does not stay behind; the rewrite fails either way.
            try {
                File::remove(m_path);
            } catch (const File::Failure&) {
            }
            throw;
        }
    }
    AnonymousFile(const AnonymousFile&) = delete;
    AnonymousFile& operator=(const AnonymousFile&) = delete;

    File& file() { return m_file; }

private:
    std::string m_path;
    File m_file;
};

// A region rewrite must never carry on as if a tail was moved when it was not.
void copyExactly(File& destination, File& source, std::uint64_t n)
{
    if (copyBytes(destination, source, n) != n) {
        throw File::Failure{EIO};
    }
}

std::uint64_t checkedEnd(const File& file, std::uint64_t start, std::uint64_t length)
{
    const std::uint64_t size = file.length();
    if (start > size || length > size - start) {
        throw File::Failure{EINVAL};
    }
    return size;
}

// Cuts `file` to `start`, appends `data` and puts back what followed the `length` bytes at `start`.
void rewriteRegion(File& file, std::uint64_t start, std::uint64_t length, const void* data, std::uint64_t size)
{
    const std::uint64_t fileSize = checkedEnd(file, start, length);
    const std::uint64_t tailLength = fileSize - start - length;
    if (tailLength == 0) {
        file.truncate(start);
        if (size != 0) {
            file.seekToEnd();
            file.write(data, size);
        }
        return;
    }
    AnonymousFile tail;
    file.seek(start + length);
    copyExactly(tail.file(), file, tailLength);
    file.truncate(start);
    file.seekToEnd();
    if (size != 0) {
        file.write(data, size);
    }
    tail.file().seek(0);
    copyExactly(file, tail.file(), tailLength);
}

} // namespace

std::uint64_t copyBytes(File& destination, File& source, std::uint64_t n)
{
    std::array<char, kBlockSize> buffer;
    std::uint64_t copied = 0;
    while (n > 0) {
        const std::uint64_t chunk = n < kBlockSize ? n : kBlockSize;
        const std::size_t got = source.read(buffer.data(), chunk);
        if (got > 0) {
            destination.write(buffer.data(), got);
        }
        copied += got;
        n -= got;
        if (got < chunk) {
            break;
        }
    }
    return copied;
}

void cutRegion(File& file, std::uint64_t start, std::uint64_t length)
{
    rewriteRegion(file, start, length, nullptr, 0);
}

void replaceRegion(File& file, std::uint64_t start, std::uint64_t length, const void* data, std::uint64_t size)
{
    rewriteRegion(file, start, length, data, size);
}

} // namespace sumire
