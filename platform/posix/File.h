#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace sumire {

// The one door through which the core touches the file system. Every call counts towards the fault
// injector, so a test can make the N-th open, read, write, seek, truncate, flush, rename or remove fail.
class File {
public:
    enum class Mode { Read, ReadWrite, CreateTruncate, CreateReadWrite };
    // Shared: no lock. Readers: held together with other readers, refused while anyone holds the file
    // exclusively (and refusing an exclusive opener meanwhile). Exclusive: held by one opener only.
    enum class Share { Shared, Readers, Exclusive };

    // What a failing call throws; the streams and the book turn it into their own errors.
    struct Failure {
        Failure(int error, std::string path = {}) : error(error), path(std::move(path)) {}

        int error = 0;
        // The file the call failed on, as it was opened or named; empty where no single file is to blame.
        std::string path;
    };

    File() = default;
    File(const std::string& path, Mode mode, Share share = Share::Shared);
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Takes regular files only: a folder fails with EISDIR, a FIFO, device or socket with ENODEV, and none
    // of them is waited on.
    void open(const std::string& path, Mode mode, Share share = Share::Shared);
    // Closing never fails visibly: there is nothing left to do with a file that will not close.
    void close() noexcept;
    bool isOpen() const { return m_fd >= 0; }

    // Reads until `count` bytes are in or the file ends; returns the bytes read.
    std::size_t read(void* buffer, std::size_t count);
    // The same at `position`, leaving the file's own position where it was.
    std::size_t readAt(void* buffer, std::size_t count, std::uint64_t position);
    // Reads standard input until `count` bytes are in or it ends; returns the bytes read.
    static std::size_t readStandardInput(void* buffer, std::size_t count);
    void write(const void* buffer, std::size_t count);
    void writeAt(const void* buffer, std::size_t count, std::uint64_t position);
    // Copies up to `count` bytes from the position of `source` to this file's position, inside the kernel
    // where the file system allows; returns the bytes copied, fewer when `source` ends first.
    std::uint64_t copyFrom(File& source, std::uint64_t count);
    std::uint64_t seek(std::uint64_t position);
    std::uint64_t seekToEnd();
    std::uint64_t position() const;
    std::uint64_t length() const;
    void truncate(std::uint64_t length);
    void flush();

    // Whether this process may write to the file at `path` (false on read-only media too).
    static bool writable(const std::string& path);
    // Whether anything is at `path`; a failure other than its absence passes on.
    static bool exists(const std::string& path);
    // Whether a regular file is at `path`, without opening it: false when nothing is there; anything else there
    // fails as open() refuses it (EISDIR, ENODEV), and a failure other than its absence passes on.
    static bool regularFileExists(const std::string& path);
    // What the name `path` itself is, a link not followed: nothing, a regular file, or anything else (a folder,
    // FIFO, socket, device or symbolic link, a dangling or looping one too). A failure other than its absence
    // passes on.
    enum class Entry { None, Regular, Other };
    static Entry entryAt(const std::string& path);
    static void remove(const std::string& path);
    static void rename(const std::string& from, const std::string& to);
    // Flushes the directory that holds `path` (a file's path), so that a file created or removed there
    // stays created or removed after a crash.
    static void syncDirectoryOf(const std::string& path);
    // A new, empty, uniquely named file "tmp…" in `directory` (the temporary directory when empty), opened
    // for reading and writing; its path is returned through `path`.
    static File createTemporary(std::string& path, const std::string& directory = {});

private:
    std::uint64_t copyThroughMemory(File& source, std::uint64_t count);

    int m_fd = -1;
    std::string m_path;
};

// Makes the N-th following call through File fail (1 = the next one), for tests of failure paths.
class FileFaults {
public:
    // The failure carries `error`, so that a test can make the disk full or the file busy.
    static void failCall(std::uint64_t n, int error = EIO);
    // Makes the N-th following call and every one after it fail, as if the machine stopped there: what
    // an operation wrote before stays, and nothing it tries afterwards, its own clean-up included, works.
    static void failFrom(std::uint64_t n, int error = EIO);
    // Makes a failing write tear as a crash tears it on a disk that writes whole 512-byte sectors: the
    // sectors before the boundary nearest its middle reach the file, the rest do not.
    static void tearWrites(bool tear);
    static void reset();
    // Calls made through File since the last reset; lets a test find how many a whole operation makes.
    static std::uint64_t calls();
    // Counts one call on the file at `path` and throws File::Failure when it is the chosen one.
    static void count(const std::string& path = {});
    // How many of the `count` bytes a write at `position` puts down before it fails: 0 unless it is the
    // chosen call and writes tear.
    static std::uint64_t tornPrefix(std::uint64_t position, std::uint64_t count);
};

} // namespace sumire
