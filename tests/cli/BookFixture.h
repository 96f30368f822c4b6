#pragma once

#include "ToolRunner.h"
#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sumire::cli::test {

// The first line of `list`.
inline const std::string kListHeader = "番号\t正解\t出題\t問題文\n";

// A temporary folder to build books in through the tool, with the small files a user would hand it.
class BookFixture {
public:
    BookFixture();

    std::string path(const std::string& name) const { return m_dir.file(name); }
    // Runs the tool and fails the test unless it succeeds; returns its standard output.
    std::string ok(const std::vector<std::string>& args) const;
    // A new empty book `name`.IDX; returns its index path.
    std::string newBook(const std::string& name) const;

    // A 24-bit BMP of `width` x `height` with smooth colours, which JPEG keeps closely.
    std::string writeBmp(const std::string& name, int width, int height) const;
    // The same picture as a PNG, written by the core.
    std::string writePng(const std::string& name, int width, int height) const;
    std::string writeWav(const std::string& name, std::uint32_t frames) const;

    // The bytes of the book's five files, to show that a refused command changed nothing.
    std::vector<sumire::test::Bytes> bookFiles(const std::string& indexPath) const;

private:
    sumire::test::TempDir m_dir;
};

// The largest difference of one colour sample between two JPEG files of the same size; -1 when they
// differ in size or cannot be read.
int jpegDifference(const std::string& a, const std::string& b);

} // namespace sumire::cli::test
