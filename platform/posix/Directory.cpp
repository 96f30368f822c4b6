/*
 * Wraps the POSIX directory calls. The lookups list(), status() and target() answer a failure with
 * an empty result, while make(), makeTemporary() and remove() throw File::Failure with the errno
 * of the call. All three lookups fill their entries through entryFrom(); only list() gives them
 * names.
 */
#include "platform/posix/Directory.h"

#include "platform/posix/File.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace sumire {

namespace {

Directory::Entry entryFrom(std::string name, const struct stat& st)
{
    Directory::Entry entry;
    entry.name = std::move(name);
    // A symbolic link counts as Other when the data comes from lstat or a no-follow fstatat, as in
    // status() and list(); target() follows it and gets the kind of what it points to.
    entry.kind = S_ISDIR(st.st_mode)   ? Directory::Kind::Directory
                 : S_ISREG(st.st_mode) ? Directory::Kind::RegularFile
                                       : Directory::Kind::Other;
    entry.size = static_cast<std::uint64_t>(st.st_size);
    // Only the owner's mode bit, which does not tell whether this process may write.
    entry.ownerWritable = (st.st_mode & S_IWUSR) != 0;
    entry.device = static_cast<std::uint64_t>(st.st_dev);
    entry.inode = static_cast<std::uint64_t>(st.st_ino);
    return entry;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

// A directory that cannot be opened gives the same empty list as one with nothing in it. Entries
// come in the order of readdir, which is not sorted.
std::vector<Directory::Entry> Directory::list(const std::string& path)
{
    std::vector<Entry> entries;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) {
        return entries;
    }
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string name = item->d_name;
        struct stat st {};
        // Looked up relative to the open directory, so no path has to be joined. An entry deleted
        // since readdir returned it fails here and is skipped.
        if (name == "." || name == ".." || ::fstatat(::dirfd(dir.get()), item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        entries.push_back(entryFrom(name, st));
    }
    return entries;
}

std::optional<Directory::Entry> Directory::status(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return entryFrom({}, st);
}

std::optional<Directory::Entry> Directory::target(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return entryFrom({}, st);
}

void Directory::make(const std::string& path)
{
    FileFaults::count();
    // The umask takes its bits off 0777. A directory that already exists is a failure too, with
    // EEXIST.
    if (::mkdir(path.c_str(), 0777) != 0) {
        throw File::Failure{errno};
    }
}

std::string Directory::makeTemporary(const std::string& parent)
{
    FileFaults::count();
    std::string pattern = parent + "/.tmpXXXXXX";
    // mkdtemp overwrites the six X's in the string's own buffer, so `pattern` holds the real name
    // afterwards. The new directory is open to its owner only.
    if (!::mkdtemp(pattern.data())) {
        throw File::Failure{errno};
    }
    return pattern;
}

void Directory::remove(const std::string& path)
{
    FileFaults::count();
    // rmdir takes only an empty directory, so the contents must be removed first.
    if (::rmdir(path.c_str()) != 0) {
        throw File::Failure{errno};
    }
}

} // namespace sumire
