/*
 * Creates one temporary directory with the input file and the five book files when instance() is
 * first called, and removes it when the static object is destroyed. Each fill rewrites a file
 * through its open descriptor and returns the path, so the code under test can open it by name.
 */
#include "FuzzFile.h"

#include "book/CompanionPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace sumire::fuzz {

namespace {

// A book never replaces its five files, only rewrites and cuts them, so the held descriptor still names
// the file the book opens next.
void refill(File& file, const std::uint8_t* data, std::size_t size)
{
    // Writing alone would keep the tail of a longer earlier input: 3 bytes over 10 would still
    // read as 10.
    file.truncate(0);
    file.writeAt(data, size, 0);
}

} // namespace

FuzzFile& FuzzFile::instance()
{
    static FuzzFile file;
    return file;
}

FuzzFile::FuzzFile()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sumire-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern holds the real directory name from here on.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_directory = pattern;
    m_path = m_directory + "/input";
    m_bookPaths[0] = m_directory + "/BOOK.IDX";
    const std::array<std::string, 4> companions = companionPaths(m_bookPaths[0]);
    std::copy(companions.begin(), companions.end(), m_bookPaths.begin() + 1);
    m_input.open(m_path, File::Mode::CreateReadWrite);
    for (std::size_t i = 0; i < m_book.size(); ++i) {
        m_book[i].open(m_bookPaths[i], File::Mode::CreateReadWrite);
    }
}

FuzzFile::~FuzzFile()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

const std::string& FuzzFile::fill(const std::uint8_t* data, std::size_t size)
{
    refill(m_input, data, size);
    return m_path;
}

const std::string& FuzzFile::fillBookFile(std::size_t file, const std::uint8_t* data, std::size_t size)
{
    refill(m_book.at(file), data, size);
    return m_bookPaths.at(file);
}

} // namespace sumire::fuzz
