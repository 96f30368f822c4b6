#include "book/ContentSegments.h"

#include "book/Book.h"
#include "storage/MemoryReader.h"
#include "storage/MemoryWriter.h"

#include <algorithm>

namespace sumire {

namespace {

constexpr std::uint32_t kItemCapacity = 8192;
// The start of a stored JPEG that holds its headers: those the book's own encoder writes take some
// 600 bytes.
constexpr std::uint32_t kPictureHead = 2048;

bool hasFormatWord(DataFile kind)
{
    return kind == DataFile::Images || kind == DataFile::Sounds;
}

std::int32_t formatOf(DataFile kind)
{
    return kind == DataFile::Images ? Image::kFormatJpeg : Sound::kFormatWav;
}

Book::Error readError(DataFile kind)
{
    return Book::Error(Book::invalid(kind));
}

// Assembles the word byte by byte, low byte first, so `bytes` needs no alignment: 10 02 00 00 in
// hex gives 0x210, or 528.
std::uint32_t wordAt(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

std::uint32_t headerSize(DataFile kind)
{
    return hasFormatWord(kind) ? 8 : 4;
}

// Each content is filled before it is moved into `side`, so a read that throws leaves the side's
// pointer as it was and readSegment can try again.
void restore(DataFile kind, std::int32_t format, DataReader& reader, QuestionSide& side, Book::Pictures pictures)
{
    switch (kind) {
    case DataFile::Texts: {
        auto text = std::make_unique<Text>();
        text->Read(reader);
        side.text = std::move(text);
        break;
    }
    case DataFile::Images: {
        auto image = std::make_unique<Image>();
        switch (pictures) {
        case Book::Pictures::Decode:
            image->Load(format, reader);
            break;
        case Book::Pictures::Stored:
            image->LoadStored(format, reader);
            break;
        case Book::Pictures::Measured:
            image->LoadMeasured(format, reader);
            break;
        }
        side.image = std::move(image);
        break;
    }
    case DataFile::Sounds: {
        auto sound = std::make_unique<Sound>();
        sound->Load(format, reader);
        side.sound = std::move(sound);
        break;
    }
    case DataFile::Supple: {
        auto supple = std::make_unique<Supple>();
        supple->Read(reader);
        side.supple = std::move(supple);
        break;
    }
    }
}

// Dereferences the content's pointer unchecked; writeSegment calls this only after
// `side.has(kind)`.
void store(DataFile kind, const QuestionSide& side, DataWriter& writer)
{
    switch (kind) {
    case DataFile::Texts:
        side.text->Write(writer);
        break;
    case DataFile::Images:
        side.image->Save(Image::kFormatJpeg, writer);
        break;
    case DataFile::Sounds:
        side.sound->Save(Sound::kFormatWav, writer);
        break;
    case DataFile::Supple:
        side.supple->Write(writer);
        break;
    }
}

} // namespace

void readSegment(ReadAhead& reader, File& file, std::uint64_t fileLength, DataFile kind, SegmentPlace place,
                 QuestionSide& side, Book::Pictures pictures)
{
    try {
        // The offset is compared first, as the subtraction would wrap for an offset past the end.
        // In a file of 100 bytes, offset 98 leaves 2, too few for a length word.
        if (place.offset > fileLength || fileLength - place.offset < 4) {
            throw readError(kind);
        }
        const std::uint64_t available = fileLength - place.offset;
        const std::uint32_t header = headerSize(kind);
        // A measured picture needs the start of its bytes only, where the headers are.
        const bool headOnly = kind == DataFile::Images && pictures == Book::Pictures::Measured;
        // A damaged index may name any end; the guess is then just the header, and a second read follows.
        std::uint64_t size = place.end >= place.offset + 4 && place.end - place.offset <= available
                                 ? place.end - place.offset
                                 : std::min<std::uint64_t>(header, available);
        // Caps the fetch at 8 + 2048 = 2056 bytes, however long the picture is.
        if (headOnly) {
            size = std::min<std::uint64_t>(size, header + kPictureHead);
        }
        ReadAhead::Fetched fetched = reader.read(file, fileLength, place.offset, size);
        const std::uint32_t length = wordAt(fetched.bytes().data());
        // An absent content leaves `side` untouched, so the caller must pass a side that holds
        // nothing of this kind.
        if (length == 0) {
            return;
        }
        // The segment is checked against the file before anything allocates for it.
        const std::uint64_t whole = std::uint64_t{header} + length;
        // The sum is taken in 64 bits; in 32, a damaged length near the maximum would wrap and
        // pass this test.
        if (whole > available) {
            throw readError(kind);
        }
        const std::uint64_t needed = headOnly ? std::min<std::uint64_t>(whole, header + kPictureHead) : whole;
        // With a guess of 8 bytes and a length of 500, 508 are needed and fetched again. From here
        // `size` covers the whole header, so the format word can be read.
        if (size < needed) {
            size = needed;
            fetched = reader.read(file, fileLength, place.offset, size);
        }
        const auto format = static_cast<std::int32_t>(hasFormatWord(kind) ? wordAt(fetched.bytes().data() + 4) : 0);
        try {
            // Cut at `needed`, not at `size`: a guess that was too long would otherwise hand the
            // parser bytes beyond this content.
            MemoryReader content(fetched.bytes().subspan(header, needed - header));
            restore(kind, format, content, side, pictures);
        } catch (const Error&) {
            // The parser already had the whole content, so a second attempt would see the same
            // bytes.
            if (needed == whole) {
                throw;
            }
            // Headers longer than the start read, or a picture that is not a JPEG: measured from all of it.
            fetched = reader.read(file, fileLength, place.offset, whole);
            MemoryReader content(fetched.bytes().subspan(header, length));
            restore(kind, format, content, side, pictures);
        }
    } catch (const Error&) {
        // Book::Error is an Error too, so those raised above also pass through here and come out
        // with the same code.
        throw readError(kind);
    } catch (const File::Failure&) {
        throw readError(kind);
    }
}

void writeSegment(DataWriter& out, DataFile kind, const QuestionSide& side)
{
    try {
        if (!side.has(kind)) {
            out.WriteLong(0);
            if (hasFormatWord(kind)) {
                out.WriteLong(0);
            }
            return;
        }
        // A sound is stored as its WAV as it is, whose size is known: it goes straight out rather than being gathered
        // first to be measured, which would hold a long sound once more and copy every one twice.
        if (kind == DataFile::Sounds) {
            out.WriteLong(side.sound->size());
            out.WriteLong(static_cast<std::uint32_t>(formatOf(kind)));
            side.sound->Save(Sound::kFormatWav, out);
            return;
        }
        MemoryWriter item;
        item.Open(kItemCapacity);
        store(kind, side, item);
        out.WriteLong(item.GetSize());
        if (hasFormatWord(kind)) {
            out.WriteLong(static_cast<std::uint32_t>(formatOf(kind)));
        }
        out.Write(item.GetBuffer(), item.GetSize());
    } catch (const Error&) {
        throw Book::Error(Book::WriteFailed);
    }
}

} // namespace sumire
