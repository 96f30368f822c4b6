/*
 * Wraps a POSIX file descriptor in a movable owner and turns failed system calls into
 * File::Failure carrying an error number and a path. Reads and writes run through one loop,
 * transfer(), which hides interruptions and short counts. Operations that can be made to fail in a
 * test first pass FileFaults::count(), which throws before the system call is made; the writing
 * ones ask tornPrefix() even earlier, so that part of the data can land before that throw. The
 * fault counters are shared by the whole process, not kept per file.
 */
#include "platform/posix/File.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sumire {

namespace {

std::uint64_t g_calls = 0;
// Number of the call that fails, counted from 1 since the last failCall(); 0 means no fault is
// armed.
std::uint64_t g_failAt = 0;
bool g_failAfter = false;
int g_failError = EIO;
bool g_tearWrites = false;
constexpr std::uint64_t kSectorSize = 512;

// The default argument reads errno at the place of the call, so nothing that may change errno can
// stand between the failed system call and this one. Where a descriptor has to be closed first,
// callers save the error and pass it in.
[[noreturn]] void fail(const std::string& path, int error = errno)
{
    throw File::Failure{error, path};
}

int flagsFor(File::Mode mode)
{
    switch (mode) {
    case File::Mode::Read:
        return O_RDONLY;
    case File::Mode::ReadWrite:
        return O_RDWR;
    case File::Mode::CreateTruncate:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::CreateReadWrite:
        return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

} // namespace

// Restarts the count, so `n` is relative to this moment: with 3, the next two calls pass and the
// third throws. The tearing setting is left as it was.
void FileFaults::failCall(std::uint64_t n, int error)
{
    g_calls = 0;
    g_failAt = n;
    g_failAfter = false;
    g_failError = error;
}

void FileFaults::failFrom(std::uint64_t n, int error)
{
    failCall(n, error);
    // Set after failCall(), which clears it.
    g_failAfter = true;
}

void FileFaults::tearWrites(bool tear)
{
    g_tearWrites = tear;
}

void FileFaults::reset()
{
    g_tearWrites = false;
    g_calls = 0;
    g_failAt = 0;
    g_failAfter = false;
    g_failError = EIO;
}

std::uint64_t FileFaults::calls()
{
    return g_calls;
}

void FileFaults::count(const std::string& path)
{
    ++g_calls;
    // Without g_failAfter a single call fails and the later ones pass again, so a test can watch
    // the clean-up succeed.
    if (g_failAt != 0 && (g_calls == g_failAt || (g_failAfter && g_calls > g_failAt))) {
        fail(path, g_failError);
    }
}

std::uint64_t FileFaults::tornPrefix(std::uint64_t position, std::uint64_t count)
{
    // Looks ahead to the number that the coming count() will give, without using it up. A writer
    // therefore has to call this directly before count(), with no counted call between them.
    const std::uint64_t next = g_calls + 1;
    if (!g_tearWrites || g_failAt == 0 || !(next == g_failAt || (g_failAfter && next > g_failAt))) {
        return 0;
    }
    // Rounds the middle of the write down to a sector boundary. For 2,000 bytes at 1,000 the
    // middle is 2,000 and the boundary 1,536, so 536 bytes land. For 200 bytes at 100 the boundary
    // is 0, before the start, so none do.
    const std::uint64_t boundary = (position + count / 2) / kSectorSize * kSectorSize;
    return boundary > position ? boundary - position : 0;
}

File::File(const std::string& path, Mode mode, Share share)
{
    open(path, mode, share);
}

File::~File()
{
    close();
}

File::File(File&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void File::open(const std::string& path, Mode mode, Share share)
{
    // The old file goes first, so an open that fails leaves the object closed rather than still on
    // the previous file.
    close();
    FileFaults::count(path);
    // An exclusive opener empties the file only once it holds the lock, so that it never cuts a file that
    // someone else holds.
    const int flags = flagsFor(mode);
    const bool truncate = (flags & O_TRUNC) != 0 && share == Share::Exclusive;
    // Opened without blocking, so that a FIFO named as a file cannot stop the program waiting for a writer;
    // only a regular file is taken, which never blocks anyway.
    const int fd = ::open(path.c_str(), (truncate ? flags & ~O_TRUNC : flags) | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        // ENXIO is what a FIFO without a reader gives a non-blocking writer; it is reported as
        // ENODEV, like the other things that are not regular files.
        fail(path, errno == ENXIO ? ENODEV : errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        ::close(fd);
        fail(path, error);
    }
    // A book's files are held by one opener at a time, in this process or any other.
    if ((share == Share::Readers && ::flock(fd, LOCK_SH | LOCK_NB) != 0) ||
        (share == Share::Exclusive && (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (truncate && ::ftruncate(fd, 0) != 0)))) {
        // Saved because close() may overwrite errno. LOCK_NB makes a lock held elsewhere an
        // immediate error instead of a wait.
        const int error = errno;
        ::close(fd);
        fail(path, error);
    }
    // Taken over only once the type check and the lock have succeeded; until then each failing
    // path closes the local descriptor itself. The lock lasts as long as the opened file and goes
    // when it is closed.
    m_fd = fd;
    m_path = path;
}

void File::close() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

namespace {

// Repeats `call(bytes, left, done)` until `count` bytes are through or, when reading, the file ends;
// returns the bytes done.
template <typename Byte, typename Call>
std::size_t transfer(const std::string& path, Byte* bytes, std::size_t count, Call&& call)
{
    std::size_t done = 0;
    while (done < count) {
        // `done` is handed on for the positioned calls, which add it to their start; the others
        // rely on the file's own position moving.
        const ssize_t n = call(bytes + done, count - done, done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path);
        }
        // Not an error here: a reader has met the end of the file, while a writer compares the
        // returned count with what it asked for.
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace

std::size_t File::read(void* buffer, std::size_t count)
{
    // One call for the injector, however many system calls the loop needs.
    FileFaults::count(m_path);
    return transfer(m_path, static_cast<char*>(buffer), count,
                    [&](char* out, std::size_t left, std::size_t) { return ::read(m_fd, out, left); });
}

std::size_t File::readStandardInput(void* buffer, std::size_t count)
{
    FileFaults::count();
    return transfer(std::string(), static_cast<char*>(buffer), count,
                    [](char* out, std::size_t left, std::size_t) { return ::read(STDIN_FILENO, out, left); });
}

std::size_t File::readAt(void* buffer, std::size_t count, std::uint64_t position)
{
    FileFaults::count(m_path);
    return transfer(m_path, static_cast<char*>(buffer), count, [&](char* out, std::size_t left, std::size_t before) {
        return ::pread(m_fd, out, left, static_cast<off_t>(position + before));
    });
}

void File::write(const void* buffer, std::size_t count)
{
    // The torn part is really written, then count() throws at the same call number, so the full
    // write below is not reached.
    if (const std::uint64_t torn = FileFaults::tornPrefix(position(), count)) {
        transfer(m_path, static_cast<const char*>(buffer), static_cast<std::size_t>(torn),
                 [&](const char* in, std::size_t left, std::size_t) { return ::write(m_fd, in, left); });
    }
    FileFaults::count(m_path);
    const std::size_t done =
        transfer(m_path, static_cast<const char*>(buffer), count,
                 [&](const char* in, std::size_t left, std::size_t) { return ::write(m_fd, in, left); });
    if (done < count) {
        fail(m_path, EIO);
    }
}

void File::writeAt(const void* buffer, std::size_t count, std::uint64_t position)
{
    // Here the given position decides the boundary, since pwrite() neither uses nor moves the
    // file's own.
    if (const std::uint64_t torn = FileFaults::tornPrefix(position, count)) {
        transfer(m_path, static_cast<const char*>(buffer), static_cast<std::size_t>(torn),
                 [&](const char* in, std::size_t left, std::size_t before) {
                     return ::pwrite(m_fd, in, left, static_cast<off_t>(position + before));
                 });
    }
    FileFaults::count(m_path);
    const std::size_t done = transfer(m_path, static_cast<const char*>(buffer), count,
                                      [&](const char* in, std::size_t left, std::size_t before) {
                                          return ::pwrite(m_fd, in, left, static_cast<off_t>(position + before));
                                      });
    if (done < count) {
        fail(m_path, EIO);
    }
}

std::uint64_t File::copyFrom(File& source, std::uint64_t count)
{
    if (const std::uint64_t torn = FileFaults::tornPrefix(position(), count)) {
        copyThroughMemory(source, torn);
    }
    FileFaults::count(m_path);
    std::uint64_t done = 0;
    while (done < count) {
        // Null offsets make the kernel use and advance both files' own positions, so a later
        // round, or the fallback, carries on where this one stopped.
        const ssize_t n = ::copy_file_range(source.m_fd, nullptr, m_fd, nullptr, count - done, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Some file systems cannot copy inside the kernel; the bytes then come through memory.
            if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) {
                // Only the remainder is copied: if 1 MiB of 3 went through the kernel, 2 MiB come
                // through memory and the sum is returned.
                return done + copyThroughMemory(source, count - done);
            }
            fail(m_path);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::uint64_t>(n);
    }
    return done;
}

// Does not count as a call, since copyFrom() has its own count and also uses this for the torn
// part.
std::uint64_t File::copyThroughMemory(File& source, std::uint64_t count)
{
    constexpr std::size_t kBlockSize = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlockSize);
    std::uint64_t done = 0;
    while (done < count) {
        // Compared in 64 bits before narrowing. A copy of 2.5 MiB takes chunks of 1, 1 and 0.5
        // MiB.
        const std::size_t chunk = count - done < kBlockSize ? static_cast<std::size_t>(count - done) : kBlockSize;
        const std::size_t got =
            transfer(source.m_path, buffer.get(), chunk,
                     [&](char* out, std::size_t left, std::size_t) { return ::read(source.m_fd, out, left); });
        if (transfer(m_path, buffer.get(), got,
                     [&](const char* in, std::size_t left, std::size_t) { return ::write(m_fd, in, left); }) < got) {
            fail(m_path, EIO);
        }
        done += got;
        // transfer() stops short only at the end of the source, so another read would bring
        // nothing.
        if (got < chunk) {
            break;
        }
    }
    return done;
}

std::uint64_t File::seek(std::uint64_t position)
{
    FileFaults::count(m_path);
    const off_t result = ::lseek(m_fd, static_cast<off_t>(position), SEEK_SET);
    if (result < 0) {
        fail(m_path);
    }
    return static_cast<std::uint64_t>(result);
}

std::uint64_t File::seekToEnd()
{
    FileFaults::count(m_path);
    const off_t result = ::lseek(m_fd, 0, SEEK_END);
    if (result < 0) {
        fail(m_path);
    }
    return static_cast<std::uint64_t>(result);
}

// Left out of the count: write() and copyFrom() ask for it before tornPrefix(), and a counted call
// there could take the fault meant for the write.
std::uint64_t File::position() const
{
    const off_t result = ::lseek(m_fd, 0, SEEK_CUR);
    if (result < 0) {
        fail(m_path);
    }
    return static_cast<std::uint64_t>(result);
}

std::uint64_t File::length() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        fail(m_path);
    }
    return static_cast<std::uint64_t>(st.st_size);
}

void File::truncate(std::uint64_t length)
{
    FileFaults::count(m_path);
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) {
        fail(m_path);
    }
}

void File::flush()
{
    FileFaults::count(m_path);
    // EINVAL means that this kind of file cannot be synchronised, which is accepted as done.
    if (::fsync(m_fd) != 0 && errno != EINVAL) {
        fail(m_path);
    }
}

bool File::writable(const std::string& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

bool File::exists(const std::string& path)
{
    FileFaults::count(path);
    struct stat st {};
    // stat() follows links, so a dangling link counts as absent here, whereas entryAt() reports it
    // as Other.
    if (::stat(path.c_str(), &st) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        fail(path);
    }
    return false;
}

bool File::regularFileExists(const std::string& path)
{
    FileFaults::count(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            fail(path);
        }
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(path, S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    }
    return true;
}

File::Entry File::entryAt(const std::string& path)
{
    FileFaults::count(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        return S_ISREG(st.st_mode) ? Entry::Regular : Entry::Other;
    }
    if (errno != ENOENT) {
        fail(path);
    }
    return Entry::None;
}

void File::remove(const std::string& path)
{
    FileFaults::count(path);
    // A file that is already gone is a failure too, with ENOENT.
    if (::unlink(path.c_str()) != 0) {
        fail(path);
    }
}

// An existing file at `to` is replaced in one step. A failure names `from`, whichever side caused
// it.
void File::rename(const std::string& from, const std::string& to)
{
    FileFaults::count(from);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        fail(from);
    }
}

void File::syncDirectoryOf(const std::string& path)
{
    FileFaults::count(path);
    const std::size_t slash = path.rfind('/');
    // "book" gives ".", "/book" gives "/" and "/a/book" gives "/a"; the root needs its own case
    // because the part before its slash is empty.
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(directory);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        fail(directory, error);
    }
    ::close(fd);
}

File File::createTemporary(std::string& path, const std::string& directory)
{
    FileFaults::count(directory);
    const char* dir = std::getenv("TMPDIR");
    const std::string base = !directory.empty() ? directory : dir && *dir ? dir : "/tmp";
    std::string pattern = base + "/tmpXXXXXX";
    // mkostemp() writes the chosen name over the X's, so it needs a modifiable, null-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(base);
    }
    File file;
    // Owned by `file` before the strings are assigned, so an exception there still closes the
    // descriptor.
    file.m_fd = fd;
    path.assign(name.data());
    file.m_path = path;
    return file;
}

} // namespace sumire
