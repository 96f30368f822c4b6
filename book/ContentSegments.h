#pragma once

#include "book/Book.h"
#include "book/IndexRecord.h"
#include "book/QuestionSide.h"
#include "book/ReadAhead.h"
#include "platform/posix/File.h"
#include "storage/DataWriter.h"

#include <cstdint>

namespace sumire {

// The segments of the data files: the word L, for images and sounds the format word, then the L bytes
// of the stored content; a side without that content has L = 0 (and a format word 0).

// Where a segment of a data file is: it starts at `offset`, and `end` is where the index says the next
// one starts. The end only lets the segment be read in one call; its own length word decides.
struct SegmentPlace {
    std::uint32_t offset = 0;
    std::uint32_t end = 0;
};

// Reads the segment of `kind` at `place` of `file`, which is `fileLength` bytes long, through `reader`
// into `side`, which gets the content only when it was read whole, a picture as `pictures` says. Raises
// the book's read code of the kind (TextsInvalid, ImagesInvalid, SoundsInvalid or SuppleInvalid) for
// anything that goes wrong.
void readSegment(ReadAhead& reader, File& file, std::uint64_t fileLength, DataFile kind, SegmentPlace place,
                 QuestionSide& side, Book::Pictures pictures = Book::Pictures::Decode);

// Writes the segment of `side`'s content of `kind` to `out`; raises the book's WriteFailed on any failure.
void writeSegment(DataWriter& out, DataFile kind, const QuestionSide& side);

} // namespace sumire
