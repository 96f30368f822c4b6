#include "FuzzFile.h"
#include "library/Library.h"
#include "library/LibraryListing.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace sumire;

// How each step of the input lays down its name in the folder being made.
enum Step : std::uint8_t { Folder, Up, Book, FilledBook, ReadOnlyBook, LinkUp, LinkToData, Count };

// The next name of the input, up to a zero byte: any bytes the disk takes in a name, at most 64 of them.
std::string nameAt(const std::uint8_t* data, std::size_t size, std::size_t& offset)
{
    std::string name;
    for (; offset < size && data[offset] != 0; ++offset) {
        if (data[offset] != '/' && name.size() < 64) {
            name += static_cast<char>(data[offset]);
        }
    }
    ++offset;
    return name == "." || name == ".." || name.empty() ? "x" : name;
}

void layStep(Step step, const std::string& name, std::string& folder, const std::string& data)
{
    const std::string path = folder + "/" + name;
    std::error_code ignored;
    switch (step) {
    case Folder:
        if (std::filesystem::create_directory(path, ignored) || std::filesystem::is_directory(path, ignored)) {
            folder = path;
        }
        break;
    case Up:
        if (folder != data) {
            folder = folder.substr(0, folder.rfind('/'));
        }
        break;
    case Book:
    case FilledBook:
    case ReadOnlyBook:
        if (File::regularFileExists(path + ".IDX") || !std::filesystem::exists(path + ".IDX", ignored)) {
            File book(path + ".IDX", File::Mode::CreateTruncate);
            if (step == FilledBook) {
                book.write(std::string(40, '\0').data(), 40);
            }
        }
        ::chmod((path + ".IDX").c_str(), step == ReadOnlyBook ? 0444 : 0644);
        break;
    case LinkUp:
        std::filesystem::create_directory_symlink(folder, path, ignored);
        break;
    case LinkToData:
        std::filesystem::create_directory_symlink(data, path, ignored);
        break;
    case Count:
        break;
    }
}

} // namespace

// A data folder made from the input, as a user, a synced disk or another program may leave it: folders and
// books with any names, read-only books and links back up the tree. It is listed as the book selection lists
// it, and every entry found is found again by its path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string root = fuzz::FuzzFile::instance().directory() + "/DATA";
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    std::filesystem::create_directory(root, ignored);
    std::string folder = root;
    try {
        for (std::size_t offset = 0, steps = 0; offset < size && steps < 64; ++steps) {
            const auto step = static_cast<Step>(data[offset++] % Count);
            layStep(step, nameAt(data, size, offset), folder, root);
        }
    } catch (const File::Failure&) {
        // A name the disk refuses leaves the folder as far as it came.
    }
    const Library library(root);
    LibraryListing listing(library);
    std::vector<const LibraryEntry*> pending;
    for (const LibraryEntry& entry : listing.entries()) {
        pending.push_back(&entry);
    }
    while (!pending.empty()) {
        const LibraryEntry* entry = pending.back();
        pending.pop_back();
        if (!listing.find(entry->path)) {
            __builtin_trap();
        }
        if (entry->kind == EntryKind::Group) {
            for (const LibraryEntry& child : listing.childrenOf(entry->path)) {
                pending.push_back(&child);
            }
        }
    }
    return 0;
}
