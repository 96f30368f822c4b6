/*
 * Gives a test a directory of its own and reads and writes whole files in it. The text functions
 * go through the byte ones, which open in binary mode, so line endings stay as they are. A file
 * that cannot be opened reads as empty; fileExists tells it from an empty one.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sumire::test {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR means /tmp. mkdtemp replaces the X's in place, so afterwards the
    // pattern is the path of the new directory.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sumire-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    // Errors are collected here and dropped, since an exception leaving a destructor would end the
    // process.
    std::error_code ignored;
    // Tests take write permission away from files and folders; give it back so that all can go.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // This comes before the increment, which descends into a directory and so needs it
        // readable by then.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::file(const std::string& name) const
{
    return m_path + "/" + name;
}

std::string readText(const std::string& path)
{
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> filesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting lets tests compare against a fixed list.
    std::ranges::sort(names);
    return names;
}

Bytes readFile(const std::string& path)
{
    // Opened at its end, so that tellg gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    Bytes bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Keeps only the bytes really read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const std::string& path, const std::string& text)
{
    writeFile(path, Bytes(text.begin(), text.end()));
}

bool fileExists(const std::string& path)
{
    // symlink_status does not follow links, so a link to nothing counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

} // namespace sumire::test
