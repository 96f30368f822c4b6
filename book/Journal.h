#pragma once

#include "platform/posix/File.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sumire {

// The rollback journal of one edit, a file beside the book (TANGO.JNL beside TANGO.IDX). Before an edit
// touches the book it holds what puts the five files back, and what tells them, as an edit may leave them
// part-way, from any other files that lie under the book's name. It is written under another name, put on
// disk and only then renamed into place, so a journal under the book's name is always whole unless it was
// damaged since; it is removed once the edited files are on disk.
//
// Per file (index, texts, images, sounds, supplementary) the journal says how long the file is before the
// edit and after it, and that the edit rewrites it from a position on: it saves the bytes from there to the
// old end, and for every 512-byte block (aligned in the file) the edit writes, the CRC-32C of the bytes it
// writes there. A disk writes whole sectors, so each block the edit touched holds either its old bytes or
// its new ones; the blocks before the position, which the edit leaves alone, are summed too (the whole index
// before its position, up to two blocks of a data file). A run of appends writes its data before it knows
// it, so its journal says only where the data files started, and is replaced, once that data is on disk,
// by one that knows the new records.
//
// Recovery applies a journal only when every file is what the edit found, what it leaves, or something in
// between that the edit can leave: its length the old one, the new one or (while it grows) a block boundary
// between, the blocks before its position as they were, every block from there on its old bytes or its new
// ones, and a file the edit cuts either not yet cut or cut with all its new bytes (they reach the disk
// before the cut does). A file that is already as before is not written at all.
//
// The file: the 8 bytes "SMRJNL04"; per book file its length before, its length after (all ones for a run
// of appends still under way), the position it is rewritten from and the position from which the new bytes
// are summed (the appends of a run before that lie on disk already), 64 bits each; per file the CRC-32C of
// the blocks before its position; a CRC-32C of all that (the header); the saved bytes of the five files in
// order; the CRC-32Cs of the new bytes' blocks of the five files in order; a CRC-32C of every byte before it.
// All numbers are little-endian.
class Journal {
public:
    static constexpr std::size_t kFiles = 5;
    using Files = std::array<File*, kFiles>;
    // The length after of a run of appends that has not ended.
    static constexpr std::uint64_t kOpen = UINT64_MAX;
    // The unit a disk writes whole, and the edits write whole, each in one call.
    static constexpr std::uint64_t kBlockSize = 512;

    // A part of what an edit writes into a file: bytes in memory, or the file's old bytes from `oldFrom` to
    // `oldTo` (which the journal saves).
    struct Part {
        std::span<const std::uint8_t> bytes;
        std::uint64_t oldFrom = 0;
        std::uint64_t oldTo = 0;
    };
    // What an edit does to one file. It rewrites the file from `from`, leaving it `after` bytes long: from
    // `settled` on (at or past `from`) it holds `parts`, one after the other, their old bytes in their order
    // in the file; what lies between `from` and `settled` a run of appends has put on disk already.
    struct Region {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        std::uint64_t from = 0;
        std::uint64_t settled = 0;
        std::vector<Part> parts;
    };
    using Regions = std::array<Region, kFiles>;
    // A file of `length` bytes that the edit leaves alone.
    static Region untouched(std::uint64_t length);
    // Copies `count` bytes of `source` from `at` on into `destination` at `position`, in writes that end on
    // block boundaries but for the last, so that a copy cut off leaves each block old or new. Lets
    // File::Failure through.
    static void copyBlocks(File& source, std::uint64_t at, File& destination, std::uint64_t position,
                           std::uint64_t count);
    // Writes the parts of `region` into `destination` from its `settled` on, the old bytes from the journal
    // `journal` that saved them from `savedAt` on, in writes that end on block boundaries but for the last.
    static void writeParts(File& journal, std::uint64_t savedAt, const Region& region, File& destination);

    // What a journal's header says of one file.
    struct Extent {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        std::uint64_t from = 0;
        std::uint64_t settled = 0;
        std::uint32_t border = 0;
    };
    using Header = std::array<Extent, kFiles>;

    // What reading a journal found.
    enum class State {
        // Its bytes hold together: it may be applied to the book it proves it belongs to.
        Whole,
        // Shorter than its header says.
        CutShort,
        // Not one of ours, or damaged.
        Damaged,
        // Written by an earlier build, in a form that cannot prove whose it is.
        OldForm,
    };

    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Writes the journal at `path` for `files`, whose regions the caller gives (each `from` at most its
    // `before`), replacing any journal there, and puts it and its name on disk. `indexBefore`, when given,
    // holds the index file's bytes before its region's `from` exactly as the file holds them: they are summed
    // from there instead of read back. On failure the journal is as it was before the call (none, or the one
    // it was to replace) as far as removing the new one works, and File::Failure passes on.
    void begin(const std::string& path, const Files& files, const Regions& regions,
               std::optional<std::span<const std::uint8_t>> indexBefore = std::nullopt);
    bool active() const { return m_file.isOpen(); }
    // Whether a failed begin could not remove its journal. The next open finds it and judges it by the index
    // as it is now, so the book's files must not change before then, written-back counts included.
    bool leftBehind() const { return m_leftBehind; }

    // The journal's own file and where the saved bytes of file i start in it: an edit reads the bytes it
    // moves back from there instead of from a temporary copy.
    File& file() { return m_file; }
    std::uint64_t savedOffset(std::size_t i) const;
    const Extent& extent(std::size_t i) const { return m_header[i]; }

    // The edit stands and its files are on disk: removes the journal and flushes its directory. When the
    // removal fails, File::Failure passes on and the journal is still there to roll back with.
    void commit();
    // Puts the files back as they were at begin, flushes them and removes the journal. On failure the
    // journal stays on disk for the next open and File::Failure passes on.
    void rollBack(const Files& files);
    // Forgets the journal; its file stays as it is.
    void close() noexcept;

    // Reads the journal in `file`, checking every byte of a whole one, and fills `header` when it is.
    // Lets File::Failure through.
    static State read(File& file, Header& header);
    // Which files the whole journal `file` that `header` describes finds as before its edit, when it proves
    // that `files` are its edit's files, before, after or part-way; nothing when it does not.
    using AsBefore = std::array<bool, kFiles>;
    static std::optional<AsBefore> prove(File& file, const Header& header, const Files& files);
    // Puts back the files not `asBefore` from the whole journal `file` that `header` describes, and flushes
    // them.
    static void restore(File& file, const Header& header, const Files& files, const AsBefore& asBefore = {});

private:
    std::string m_path;
    File m_file;
    Header m_header;
    bool m_leftBehind = false;
};

} // namespace sumire
