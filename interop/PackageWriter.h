#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct zip;
struct zip_error;

namespace sumire {

// A zip package being written: its entries are files already on the disk, added by name, and the archive is
// written at finish() from those files one at a time, so that its memory does not grow with its size. An
// archive never finished leaves nothing behind.
class PackageWriter {
public:
    // The errno value behind the failure (EIO where libzip names none); 0 when the writing was cancelled.
    struct Failure {
        int error = 0;
    };

    // Starts the archive `path`, which must not exist; raises Failure.
    explicit PackageWriter(const std::string& path);
    ~PackageWriter();
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    // The entry `name` holds the file `file`, read when the archive is written; `compress` deflates it.
    void add(const std::string& name, const std::string& file, bool compress);
    // Writes the archive; `progress` is told the share done (0 to 1) and returns false to cancel, which raises
    // Failure with the error 0.
    void finish(const std::function<bool(double done)>& progress);

private:
    [[noreturn]] static void fail(const zip_error* error);

    zip* m_archive = nullptr;
    std::function<bool(double)> m_progress;
    bool m_cancelled = false;
};

} // namespace sumire
