#include "interop/ScratchLibrary.h"

#include "book/CompanionPaths.h"
#include "content/AsciiCase.h"
#include "interop/DeckError.h"
#include "platform/posix/Directory.h"
#include "platform/posix/File.h"
#include "platform/posix/ScratchDirectory.h"

namespace sumire {

namespace {

const std::string kIndexExtension = ".IDX";

ScratchDirectory scratchIn(const Library& library)
{
    try {
        return ScratchDirectory(library.dataDirectory().substr(0, library.dataDirectory().size() - 1));
    } catch (const File::Failure& failure) {
        throw DeckError::scratchFailed(failure);
    }
}

} // namespace

ScratchLibrary::ScratchLibrary(const Library& library, std::string group)
    : m_library(library),
      m_group(std::move(group)),
      m_scratch(scratchIn(library))
{
}

std::string ScratchLibrary::newBook(std::vector<std::string> levels)
{
    const Library scratch(m_scratch.path());
    const std::string path = scratch.createBook(scratch.dataDirectory(), std::to_string(m_made.size() + 1));
    m_made.push_back({path, std::move(levels)});
    return path;
}

std::vector<std::string> ScratchLibrary::moveIn()
{
    std::vector<std::string> paths;
    for (const Made& made : m_made) {
        const std::string group = groupFor(made.levels);
        const std::string indexPath = group + freeName(group, made.levels.back()) + kIndexExtension;
        const auto from = companionPaths(made.scratchPath);
        const auto to = companionPaths(indexPath);
        try {
            // The index last: a listing never sees the book before its data files stand beside it.
            for (std::size_t i = 0; i < from.size(); ++i) {
                File::rename(from[i], to[i]);
            }
            File::rename(made.scratchPath, indexPath);
            File::syncDirectoryOf(indexPath);
        } catch (const File::Failure& failure) {
            throw DeckError::scratchFailed(failure);
        }
        paths.push_back(indexPath);
    }
    m_made.clear();
    return paths;
}

// The group of the book's levels under the chosen group, made level by level where it is missing.
std::string ScratchLibrary::groupFor(const std::vector<std::string>& levels)
{
    std::string group = m_group;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const std::string path = group + levels[i] + "/";
        const auto existing = Directory::status(group + levels[i]);
        if (existing && existing->kind == Directory::Kind::Directory) {
            group = path;
            continue;
        }
        // A file of the name, or a group that cannot be made, fails with the library's message.
        group = m_library.createGroup(group, levels[i]);
    }
    return group;
}

// A name is taken by a book of any letter case of its extension; the companions follow the index's name.
std::string ScratchLibrary::freeName(const std::string& group, const std::string& name) const
{
    const std::vector<Directory::Entry> entries = Directory::list(group);
    const auto taken = [&](const std::string& candidate) {
        for (const Directory::Entry& entry : entries) {
            if (equalsIgnoringAsciiCase(entry.name, candidate + kIndexExtension) ||
                entry.name.compare(0, candidate.size() + 1, candidate + ".") == 0) {
                return true;
            }
        }
        return false;
    };
    std::string candidate = name;
    for (int number = 2; taken(candidate); ++number) {
        candidate = name + " (" + std::to_string(number) + ")";
    }
    return candidate;
}

} // namespace sumire
