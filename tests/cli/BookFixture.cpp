/*
 * Builds small input files byte by byte or through the image classes, and runs the tool to make
 * books from them in a temporary folder. The writers return the full path of what they wrote,
 * ready to be passed as a tool argument. Snapshots of a book's files and a sample-by-sample JPEG
 * comparison let tests judge what a command did.
 */
#include "BookFixture.h"

#include "book/CompanionPaths.h"
#include "content/Image.h"
#include "storage/FileReader.h"
#include "storage/FileWriter.h"
#include "support/Wav.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace sumire::cli::test {

using sumire::test::Bytes;

namespace {

// Appends the low `size` bytes of the value, lowest first, as BMP headers need: 54 in 4 bytes
// becomes 54, 0, 0, 0.
void put(Bytes& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Turns a read or decoding error into false, so the comparison can report it as a result instead
// of throwing.
bool load(const std::string& path, Image& image)
{
    try {
        FileReader reader;
        reader.Open(path);
        image.Load(Image::kFormatJpeg, reader);
        return true;
    } catch (const sumire::Error&) {
        return false;
    }
}

} // namespace

BookFixture::BookFixture() = default;

std::string BookFixture::ok(const std::vector<std::string>& args) const
{
    const ToolResult result = runTool(args);
    // A failed expectation does not stop the test, so the output is returned even then.
    EXPECT_EQ(result.status, 0) << testing::PrintToString(args) << "\n" << result.err;
    return result.out;
}

std::string BookFixture::newBook(const std::string& name) const
{
    const std::string book = path(name + ".IDX");
    ok({"new", book});
    return book;
}

std::string BookFixture::writeBmp(const std::string& name, int width, int height) const
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of colour and a
    // stride of 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    Bytes bytes = {'B', 'M'};
    // The whole file's size: 14 bytes of file header, 40 of picture header, then the rows. For 5 x
    // 3 that is 54 + 16 * 3 = 102.
    put(bytes, 54 + stride * height, 4);
    put(bytes, 0, 4);
    put(bytes, 54, 4);
    for (const std::uint32_t field : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) {
        put(bytes, field, 4);
    }
    put(bytes, 1, 2);
    put(bytes, 24, 2);
    // These six zero fields fill the picture header up to its 40 bytes: 12 + 2 + 2 + 24.
    for (int i = 0; i < 6; ++i) {
        put(bytes, 0, 4);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples go out as blue, green, red: blue grows with x, green with y, and red stays
            // constant. Dividing by the full width keeps the value below 255; at width 5 the last
            // one is 204.
            bytes.push_back(static_cast<std::uint8_t>(x * 255 / width));
            bytes.push_back(static_cast<std::uint8_t>(y * 255 / height));
            bytes.push_back(static_cast<std::uint8_t>(128));
        }
        bytes.resize(bytes.size() + stride - static_cast<std::uint32_t>(width) * 3, 0);
    }
    const std::string file = path(name);
    sumire::test::writeFile(file, bytes);
    return file;
}

std::string BookFixture::writePng(const std::string& name, int width, int height) const
{
    // The intermediate bitmap stays in the folder under the PNG's name with ".bmp" appended, so
    // that name must not be in use for anything else.
    const std::string bmp = writeBmp(name + ".bmp", width, height);
    Image image;
    FileReader reader;
    reader.Open(bmp);
    image.Load(Image::kFormatBmp, reader);
    const std::string file = path(name);
    FileWriter writer;
    writer.Open(file);
    image.Save(Image::kFormatPng, writer);
    return file;
}

std::string BookFixture::writeWav(const std::string& name, std::uint32_t frames) const
{
    const std::string file = path(name);
    sumire::test::writeFile(file, sumire::test::makeWav({}, frames));
    return file;
}

std::vector<Bytes> BookFixture::bookFiles(const std::string& indexPath) const
{
    // The index comes first and the companions follow in the order of companionPaths, so two
    // snapshots of one book compare file by file.
    std::vector<Bytes> files = {sumire::test::readFile(indexPath)};
    for (const std::string& companion : companionPaths(indexPath)) {
        files.push_back(sumire::test::readFile(companion));
    }
    return files;
}

int jpegDifference(const std::string& a, const std::string& b)
{
    Image first;
    Image second;
    // The sizes are compared only once both pictures have loaded. Equal sizes keep the loops below
    // within the rows of both.
    if (!load(a, first) || !load(b, second) || first.width() != second.width() || first.height() != second.height()) {
        return -1;
    }
    int largest = 0;
    for (std::int32_t y = 0; y < first.height(); ++y) {
        // Each pixel has three samples, so a picture 5 wide has 15 to compare in a row.
        for (std::int32_t x = 0; x < first.width() * 3; ++x) {
            largest = std::max(largest, std::abs(first.row(y)[x] - second.row(y)[x]));
        }
    }
    return largest;
}

} // namespace sumire::cli::test
