#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sumire {

// Directory listing, creation and removal, next to File for everything else. Links are not followed but by
// target(): a symbolic link shows up as `Other`, whatever it points to.
class Directory {
public:
    enum class Kind { Directory, RegularFile, Other };

    struct Entry {
        std::string name;
        Kind kind = Kind::Other;
        std::uint64_t size = 0;
        // The owner's write bit, our stand-in for a file that is not marked read-only.
        bool ownerWritable = false;
        // What tells one directory from another, whatever the paths that lead to it.
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };

    // The entries of `path` other than "." and "..", in no particular order; empty when it cannot be read.
    static std::vector<Entry> list(const std::string& path);
    // What `path` itself is, without following a final link; nothing when it does not exist.
    static std::optional<Entry> status(const std::string& path);
    // What `path` leads to, following links; nothing when it does not exist or a link leads nowhere.
    static std::optional<Entry> target(const std::string& path);

    // These count towards FileFaults and throw File::Failure with the system's error number.
    static void make(const std::string& path);
    // A new folder of its own, ".tmp…" in `parent`, that only its owner may enter; returns its path.
    static std::string makeTemporary(const std::string& parent);
    static void remove(const std::string& path);
};

} // namespace sumire
