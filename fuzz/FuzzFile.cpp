#include "FuzzFile.h"

#include "book/CompanionPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace sumire::fuzz {

FuzzFile& FuzzFile::instance()
{
    static FuzzFile file;
    return file;
}

FuzzFile::FuzzFile()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sumire-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_directory = pattern;
    m_path = m_directory + "/input";
    m_bookPaths[0] = m_directory + "/BOOK.IDX";
    const std::array<std::string, 4> companions = companionPaths(m_bookPaths[0]);
    std::copy(companions.begin(), companions.end(), m_bookPaths.begin() + 1);
}

FuzzFile::~FuzzFile()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

const std::string& FuzzFile::fill(const std::uint8_t* data, std::size_t size)
{
    File file(m_path, File::Mode::CreateTruncate);
    file.write(data, size);
    return m_path;
}

} // namespace sumire::fuzz
