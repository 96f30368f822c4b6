#pragma once

#include "platform/posix/File.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sumire {

// The rollback journal of one edit, a file beside the book (TANGO.JNL beside TANGO.IDX). Before an edit
// touches the book it holds what puts the five files back: each file's old length and its bytes from a
// given position to its end, which the edit is about to overwrite, cut or move. It reaches the disk, with
// the directory entry that names it, before the first file is touched, and it is removed once the edited
// files are on disk. A whole journal found later means an edit stopped part-way: the files go back. A
// journal cut short was still being written, so nothing was touched yet, and it is dropped.
//
// The file: the 8 bytes "SMRJNL03"; per book file (index, texts, images, sounds, supplementary) its old
// length and the position its saved bytes start from, 64 bits each; the identity of the book (below); a
// CRC-32C of all that (the header); the saved bytes of the five files in that order; a CRC-32C of every
// byte before it. All numbers are little-endian. The last CRC is written only once everything before it is
// on disk, so a journal of the right length is whole unless its bytes were damaged since, which the CRC
// tells before anything is written back.
//
// The identity is a CRC-32C over what the edit never touches: the index before the edited record and the
// first bytes (up to 4 KiB) of each data file before the position the edit writes it from. With the rule
// that no file is shorter than that position (a crash leaves each anywhere between its old and its new
// length), it tells the book the journal was written for from another of the same name, or from a backup
// put back beneath it, and it survives the book being copied or moved with its journal.
class Journal {
public:
    static constexpr std::size_t kFiles = 5;
    using Files = std::array<File*, kFiles>;
    using Positions = std::array<std::uint64_t, kFiles>;

    // What a journal's header says.
    struct Header {
        Positions lengths{};
        Positions savedFrom{};
        std::uint32_t identity = 0;
    };

    // What reading a journal found.
    enum class State {
        // Its bytes hold together: it may be applied to the book it belongs to.
        Whole,
        // It stops before its end: the edit had not touched the book yet.
        CutShort,
        // Not one of ours, or damaged: never applied.
        Damaged,
    };

    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Writes the journal at `path` for `files`, whose lengths the caller knows, saving each from
    // savedFrom[i] (at most its length) to its end, and flushes it and its directory. `indexBefore`, when
    // given, holds the index file's bytes before savedFrom[0] exactly as the file holds them: the identity
    // is summed from there instead of read back. On failure the journal is removed again (as far as that
    // works: a journal that stays is cut short or puts back untouched files) and File::Failure passes on.
    void begin(const std::string& path, const Files& files, const Positions& lengths, const Positions& savedFrom,
               std::optional<std::span<const std::uint8_t>> indexBefore = std::nullopt);
    bool active() const { return m_file.isOpen(); }
    // Whether a failed begin could not remove its journal. The next open finds it and judges it by the index
    // as it is now, so the book's files must not change before then, written-back counts included.
    bool leftBehind() const { return m_leftBehind; }

    // The journal's own file and where the saved bytes of file i start in it: an edit reads the bytes it
    // moves back from there instead of from a temporary copy.
    File& file() { return m_file; }
    std::uint64_t savedOffset(std::size_t i) const;
    // The old length of file i and where its saved bytes start in it.
    std::uint64_t length(std::size_t i) const { return m_header.lengths[i]; }
    std::uint64_t savedFrom(std::size_t i) const { return m_header.savedFrom[i]; }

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
    // Whether the whole journal that `header` describes was written for `files`.
    static bool belongsTo(const Header& header, const Files& files);
    // Puts `files` back from the whole journal `file` that `header` describes, and flushes them.
    static void restore(File& file, const Header& header, const Files& files);

private:
    std::string m_path;
    File m_file;
    Header m_header;
    bool m_leftBehind = false;
};

} // namespace sumire
