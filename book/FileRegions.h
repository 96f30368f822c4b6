#pragma once

#include "platform/posix/File.h"

#include <cstdint>

namespace sumire {

// The file routines with which a change or a deletion rebuilds a data file. They let File::Failure pass
// through; the book turns it into its own error.

// Copies up to `n` bytes from the current position of `source` to the current position of `destination`
// in 16 KiB blocks and returns how many were copied: fewer than `n` when `source` ends first.
std::uint64_t copyBytes(File& destination, File& source, std::uint64_t n);

// Removes `length` bytes at `start` from `file`, moving the tail through a temporary file.
void cutRegion(File& file, std::uint64_t start, std::uint64_t length);

// Replaces the `length` bytes at `start` of `file` with the `size` bytes of `data`.
void replaceRegion(File& file, std::uint64_t start, std::uint64_t length, const void* data, std::uint64_t size);

} // namespace sumire
