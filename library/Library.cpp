#include "library/Library.h"

#include "book/CompanionPaths.h"
#include "content/AsciiCase.h"
#include "platform/posix/Directory.h"
#include "platform/posix/File.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "同名のデータが既に存在します。",
    "問題集の作成に失敗しました",
    "問題グループの作成に失敗しました",
};

const std::string kSeparator = "/";
const std::string kIndexExtension = ".IDX";

bool isBookName(const std::string& name)
{
    return endsWithIgnoringAsciiCase(name, kIndexExtension);
}

// Cutting a leftover companion to zero must not reach through a link, or into anything but a plain file.
bool mayCreateOver(const std::string& path)
{
    const auto existing = Directory::status(path);
    return !existing || existing->kind == Directory::Kind::RegularFile;
}

// Letter case is significant here, so "a.idx" is a different file from "A.IDX" but shares its companions
// ("a.Q_A" and the rest): a book of the same name under any spelling of the extension counts as existing.
bool indexExistsInAnyCase(const std::string& parent, const std::string& name)
{
    for (int variant = 0; variant < 8; ++variant) {
        std::string extension = kIndexExtension;
        for (int i = 0; i < 3; ++i) {
            if (variant & (1 << i)) {
                extension[i + 1] = static_cast<char>(extension[i + 1] - 'A' + 'a');
            }
        }
        if (Directory::status(parent + name + extension)) {
            return true;
        }
    }
    return false;
}

void createEmpty(const std::string& path)
{
    File(path, File::Mode::CreateTruncate).close();
}

// What the file system takes as one new name inside a directory.
bool isComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

void removeQuietly(const std::string& path)
{
    try {
        File::remove(path);
    } catch (const File::Failure&) {
        // Whatever resists removal stays; the caller reports nothing.
    }
}

void removeDirectoryQuietly(const std::string& path)
{
    try {
        Directory::remove(path);
    } catch (const File::Failure&) {
        // A directory still holding something that resisted removal stays with it.
    }
}

// Removes everything below `directory` (ending with "/"); links are removed, never followed.
void removeContents(const std::string& directory)
{
    for (const Directory::Entry& entry : Directory::list(directory)) {
        const std::string path = directory + entry.name;
        if (entry.kind == Directory::Kind::Directory) {
            removeContents(path + kSeparator);
            removeDirectoryQuietly(path);
        } else {
            removeQuietly(path);
        }
    }
}

// The journal and what an interrupted edit leaves beside it: a book made later under the same name must not
// find them.
void removeJournals(const std::string& journal)
{
    removeQuietly(journal);
    removeQuietly(journalDraftPath(journal));
    const std::size_t slash = journal.rfind('/');
    const std::string directory = journal.substr(0, slash + 1);
    const std::string name = journal.substr(slash + 1);
    for (const Directory::Entry& entry : Directory::list(directory)) {
        if (entry.kind == Directory::Kind::RegularFile && isKeptJournalName(name, entry.name)) {
            removeQuietly(directory + entry.name);
        }
    }
}

std::string withoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool firstMeeting(MetDirectories& met, const Directory::Entry& directory)
{
    return met.insert({directory.device, directory.inode}).second;
}

LibraryEntry bookEntry(const std::string& directory, const Directory::Entry& file)
{
    LibraryEntry book;
    book.name = file.name.substr(0, file.name.size() - kIndexExtension.size());
    book.path = directory + file.name;
    book.kind = file.size != 0 ? EntryKind::FilledBook : EntryKind::EmptyBook;
    return book;
}

// A link to a directory is a group too (a group kept on another disk), unless its directory was met before.
// The directories themselves are met first, then the links in the order of their names, so that which of
// several links to one directory is shown does not depend on the order of the disk.
bool isGroup(const std::string& path, const Directory::Entry& entry, MetDirectories& met)
{
    if (entry.kind == Directory::Kind::Directory) {
        firstMeeting(met, entry);
        return true;
    }
    if (entry.kind != Directory::Kind::Other) {
        return false;
    }
    const auto linked = Directory::target(path);
    return linked && linked->kind == Directory::Kind::Directory && firstMeeting(met, *linked);
}

} // namespace

const char* messageOf(Library::Code code)
{
    return messageIn(kMessages, code);
}

Library::Library(std::string dataDirectory) : m_root(std::move(dataDirectory))
{
    if (m_root.empty() || m_root.back() != '/') {
        m_root += kSeparator;
    }
}

std::vector<LibraryEntry> Library::list(const std::string& directory, MetDirectories& met) const
{
    if (const auto self = Directory::target(directory)) {
        firstMeeting(met, *self);
    }
    std::vector<Directory::Entry> found = Directory::list(directory);
    std::sort(found.begin(), found.end(), [](const Directory::Entry& a, const Directory::Entry& b) {
        const bool aFirst = a.kind == Directory::Kind::Directory;
        const bool bFirst = b.kind == Directory::Kind::Directory;
        return aFirst != bFirst ? aFirst : a.name < b.name;
    });
    std::vector<LibraryEntry> entries;
    for (const Directory::Entry& entry : found) {
        const std::string path = directory + entry.name;
        if (isGroup(path, entry, met)) {
            entries.push_back({entry.name, path + kSeparator, EntryKind::Group, {}});
        }
    }
    // Links, devices and the like stand for system files; a file its owner may not write for a read-only one.
    for (const Directory::Entry& entry : found) {
        if (entry.kind == Directory::Kind::RegularFile && entry.ownerWritable && isBookName(entry.name)) {
            entries.push_back(bookEntry(directory, entry));
        }
    }
    sortSiblings(entries);
    return entries;
}

std::string Library::createBook(const std::string& parent, const std::string& name) const
{
    if (!isComponent(name) || !holdsDirectory(parent)) {
        throw Error(BookNotCreated);
    }
    const std::string indexPath = parent + name + kIndexExtension;
    if (indexExistsInAnyCase(parent, name)) {
        throw Error(AlreadyExists);
    }
    const std::array<std::string, 4> companions = companionPaths(indexPath);
    if (!std::all_of(companions.begin(), companions.end(), mayCreateOver)) {
        throw Error(BookNotCreated);
    }
    try {
        for (const std::string& path : companions) {
            createEmpty(path);
        }
        createEmpty(indexPath);
        // A journal left by an earlier book of that name would roll the new one back to the old one's files.
        try {
            File::remove(journalPath(indexPath));
        } catch (const File::Failure& failure) {
            if (failure.error != ENOENT) {
                throw;
            }
        }
    } catch (const File::Failure&) {
        removeBook(indexPath);
        throw Error(BookNotCreated);
    }
    return indexPath;
}

std::string Library::createGroup(const std::string& parent, const std::string& name) const
{
    if (!isComponent(name) || !holdsDirectory(parent)) {
        throw Error(GroupNotCreated);
    }
    const std::string path = parent + name;
    try {
        Directory::make(path);
    } catch (const File::Failure& failure) {
        throw Error(failure.error == EEXIST ? AlreadyExists : GroupNotCreated);
    }
    return path + kSeparator;
}

void Library::removeBook(const std::string& indexPath) const
{
    if (!holdsBook(indexPath)) {
        return;
    }
    removeQuietly(indexPath);
    for (const std::string& path : companionPaths(indexPath)) {
        removeQuietly(path);
    }
    removeJournals(journalPath(indexPath));
}

void Library::removeTree(const std::string& directory, bool removeSelf) const
{
    if (!holdsDirectory(directory)) {
        return;
    }
    removeContents(directory);
    if (removeSelf && directory != m_root) {
        removeDirectoryQuietly(withoutTrailingSeparator(directory));
    }
}

// True for the data directory and for every real directory below it named without "." or ".." steps: each
// step is checked on disk, so a link inside the data directory never leads out of it.
bool Library::holdsDirectory(const std::string& directory) const
{
    if (directory.compare(0, m_root.size(), m_root) != 0 || directory.back() != '/') {
        return false;
    }
    std::string path = m_root;
    std::size_t start = m_root.size();
    while (start < directory.size()) {
        const std::size_t end = directory.find('/', start);
        const std::string name = directory.substr(start, end - start);
        path += name;
        const auto status = Directory::status(path);
        if (!isComponent(name) || !status || status->kind != Directory::Kind::Directory) {
            return false;
        }
        path += kSeparator;
        start = end + 1;
    }
    return true;
}

bool Library::holdsBook(const std::string& indexPath) const
{
    const std::size_t slash = indexPath.rfind('/');
    return slash != std::string::npos && isBookName(indexPath.substr(slash + 1)) &&
           holdsDirectory(indexPath.substr(0, slash + 1));
}

} // namespace sumire
