#include "FuzzFile.h"
#include "book/EditBook.h"
#include "import/ImportJob.h"
#include "import/ImportListener.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

using namespace sumire;

// The names the file may have, which choose how it is read: an export file, CSV, TSV, or the first line.
constexpr const char* kNames[] = {"REVIEW.TXT", "REVIEW.csv", "REVIEW.tsv", "REVIEW"};
constexpr TextDecoder::Encoding kEncodings[] = {TextDecoder::Encoding::Detect, TextDecoder::Encoding::Utf16,
                                                TextDecoder::Encoding::EucJp, TextDecoder::Encoding::Cp932};
// The side files of the first question of an export file named REVIEW.TXT, as it names them.
constexpr const char* kSideFiles[] = {"REVIEW1Q.JPG", "REVIEW1A.WAV"};

void write(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    File file(path, File::Mode::CreateTruncate);
    file.write(data, size);
}

// Answers as a user might: the likely encoding when asked, and no stop.
class Listener : public ImportListener {
public:
    std::optional<TextDecoder::Encoding> chooseEncoding(const EncodingQuestion& question) override
    {
        return question.likely;
    }
    bool progress(std::size_t, std::size_t) override { return true; }
    void warn(const ImportWarning&) override {}
    void tell(const Notice&) override {}
};

// The book the questions go into, empty for each input.
EditBook& emptyBook()
{
    static EditBook book{NoticeSink::unheard()};
    book.close();
    for (std::size_t i = 0; i < fuzz::FuzzFile::instance().bookPaths().size(); ++i) {
        fuzz::FuzzFile::instance().fillBookFile(i, nullptr, 0);
    }
    book.open(fuzz::FuzzFile::instance().bookPaths()[0]);
    return book;
}

} // namespace

// A file brought in as the tool and the windows bring it: one import job into a book, the file's side pictures
// and sounds loaded from beside it. The first byte chooses the file's name and encoding;
// then come two 16-bit little-endian lengths, of the first question's picture and sound, their bytes, and
// the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 5;
    if (size < kHeader) {
        return 0;
    }
    const std::string& directory = fuzz::FuzzFile::instance().directory();
    const std::uint8_t way = data[0];
    std::size_t offset = kHeader;
    for (std::size_t i = 0; i < std::size(kSideFiles); ++i) {
        const std::size_t wanted = std::size_t{data[1 + 2 * i]} | std::size_t{data[2 + 2 * i]} << 8;
        const std::size_t length = std::min(wanted, size - offset);
        write(directory + "/" + kSideFiles[i], data + offset, length);
        offset += length;
    }
    const std::string path = directory + "/" + kNames[way % std::size(kNames)];
    write(path, data + offset, size - offset);
    Listener listener;
    try {
        ImportJob(listener).run(emptyBook(), path, kEncodings[(way / std::size(kNames)) % std::size(kEncodings)]);
    } catch (const Error&) {
    }
    return 0;
}
